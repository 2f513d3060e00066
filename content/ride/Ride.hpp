#pragma once
// The ride scenes (index 1 and the further ride scenes 2 to 5), the track sections the ride
// start creates, the ride's small templates and the level time table.
#include <vector>

#include "content/common/TemplatePaths.hpp"

namespace engine {
class Runtime;
class Scene;
} // namespace engine

namespace content {

inline constexpr int kOtherModeSeconds = 900;

// Scenes 1 "ride" to 5 "ride5" and every template they create.
void registerRideScenes(engine::Runtime& runtime);

// The scene itself, for tests that build it into their own world.
void buildRideScene(engine::Scene& scene);

// Time limit in seconds for levels 1 to 999 (entry maa - 1).
std::vector<int> haasterataajat();

} // namespace content
