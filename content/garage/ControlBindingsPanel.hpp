#pragma once
// The controls panel of the garage ("controlsmenu", menu state 2010), opened from the
// settings dialog.
namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content::garage {

// Builds the panel on `canvas` and its opener in "settingsmenu" (when there is one).
void buildControlsPanel(engine::Scene& scene, engine::SceneObject* canvas);

} // namespace content::garage
