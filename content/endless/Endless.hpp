#pragma once
// The endless run: a road built ahead of the rider as it goes (roadGenerate), with hills, props,
// lane traffic and, when asked for, obstacles; the distance counter and its record; the ghost of
// the fastest run to the finish gate 1000 along, which later rides race beside.
#include "content/common/Scenes.hpp"

namespace engine {
class Runtime;
class Scene;
class SceneObject;
} // namespace engine

namespace content::endless {

// The finish of the timed run, along the road from the start.
inline constexpr int kFinishDistance = 1000;

void registerEndless(engine::Runtime& runtime);

// A pale see-through rider on a bike, the figure a ghost rides: its child 0 is the model.
engine::SceneObject* ghostFigure(engine::Scene& scene, const char* name);

} // namespace content::endless
