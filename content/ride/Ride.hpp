#pragma once
// The ride scenes (index 1 and the further ride scenes 2 to 5), the track sections the ride
// start creates, the ride's small templates and the level time table.
#include <vector>

namespace engine {
class Runtime;
class Scene;
} // namespace engine

namespace content {

// Template paths the ride start is given.
namespace ridepaths {
inline constexpr const char* coinprefab = "ride/coinprefab";
inline constexpr const char* coinprefab2 = "ride/coinprefab2";
inline constexpr const char* loadingicon = "ride/loading";
inline constexpr const char* explosion = "ride/explosion";
inline constexpr const char* maatutorial1 = "ride/tutorial1";
inline constexpr const char* maatutorial2 = "ride/tutorial2";
inline constexpr const char* maatutorial3 = "ride/tutorial3";
inline constexpr const char* maatutorial4 = "ride/tutorial4";
inline constexpr const char* maatutorial4b = "ride/tutorial4b";
inline constexpr const char* maatutorial5 = "ride/tutorial5";
} // namespace ridepaths

inline constexpr int kOtherModeSeconds = 900;

// Scenes 1 "ride" to 5 "ride5" and every template they create.
void registerRideScenes(engine::Runtime& runtime);

// The scene itself, for tests that build it into their own world.
void buildRideScene(engine::Scene& scene);

// Time limit in seconds for levels 1 to 999 (entry maa - 1).
std::vector<int> haasterataajat();

} // namespace content
