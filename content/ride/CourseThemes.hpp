#pragma once
// What stands beside each course: the land, the props at three depths and the far layers.
#include <functional>

#include "content/ride/Course.hpp"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content::ride {

// The land height beside the course at `s` (section coordinates), where the scenery stands.
using LandFn = std::function<float(float)>;

// Scenery from `from` to `to` along the section, under `parent`, in the course's own look:
// near ground and props just behind the road, mid props, far buildings, and the distant layers
// (hills, skylines, the sea) far enough back that the camera's perspective moves them slowly.
// `block` and `seaLevel` keep every block's hashes and the water at one height.
void buildThemeScenery(engine::Scene& scene, engine::SceneObject* parent, CourseTheme theme, const LandFn& land,
                       float from, float to, int block, float lowLand);

} // namespace content::ride
