#pragma once
// What every scene with the player's settings carries: the music player "musat", the graphics
// quality applier, the window switches, the frame-rate read-out and the fade from black.
namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content {

// `ownTrack` (1..3) is the scene's own music, played on the first start of all.
// `withButtons`: the scene's settings buttons carry the graphics and window behaviours.
void addSceneSettings(engine::Scene& scene, int ownTrack, bool withButtons = false);

namespace garage {
// The switch buttons of the settings panel `menu`.
void buildSettingsButtons(engine::Scene& scene, engine::SceneObject* menu);
} // namespace garage

} // namespace content
