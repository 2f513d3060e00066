#pragma once
// The mode rides: the city free ride, the drag strip, the block course and its lava form, the
// wheelie challenge and survival. Each is a ride scene of its own, started like every ride from
// "maa" and "mopo" (the garage's mode buttons load them by their indices in common/Scenes.hpp).
#include "content/common/Scenes.hpp"

namespace engine {
class Runtime;
class Scene;
class SceneObject;
} // namespace engine

namespace content::modes {

void registerModeScenes(engine::Runtime& runtime);

// What every mode ride shares: camera, light, "bikespawn" with "spawnplace" at `spawnX` on the
// street, sounds, the in-ride menus (whose restart rides this scene again) and the extra texts
// and lights the modes show. The street itself is the scene's.
void buildModeBase(engine::Scene& scene, float spawnX);

// A straight street along +X at height 0 from `fromX` over `length`, the bike's line at z = 0.
engine::SceneObject* street(engine::Scene& scene, const char* name, float fromX, float length, float width = 30,
                            engine::SceneObject* parent = nullptr);

} // namespace content::modes
