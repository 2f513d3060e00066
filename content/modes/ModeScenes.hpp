#pragma once
// The mode rides: the city free ride, the drag strip, the block course and its lava form, the
// wheelie challenge and survival. Each is a ride scene of its own, started like every ride from
// "maa" and "mopo" (the garage's mode buttons load them by these indices).
namespace engine {
class Runtime;
class Scene;
class SceneObject;
} // namespace engine

namespace content::modes {

inline constexpr int kCityScene = 9;
inline constexpr int kDragScene = 10;
inline constexpr int kBlocksScene = 11;
inline constexpr int kLavaScene = 12;
inline constexpr int kWheelieChallengeScene = 13;
inline constexpr int kSurvivalScene = 14;
inline constexpr int kTimeChallengeScene = 17;

// What a mode's button stores and loads: its scene and the level number "maa" it is ridden with.
// "maa" 0 is the free ride in the city (the block course keeps the city record on it), 101 the
// first lava level (a lava level n is 100 + n), 999 a free ride chosen in the garage; the time
// challenge is ridden as a challenge button stores it.
struct ModeRide {
    const char* name;
    int scene;
    int maa;
};
inline constexpr ModeRide kModeRides[] = {
    {"city", kCityScene, 0},
    {"drag", kDragScene, 999},
    {"blocks", kBlocksScene, 0},
    {"lava", kLavaScene, 101},
    {"wheeliechallenge", kWheelieChallengeScene, 0},
    {"survival", kSurvivalScene, 999},
    // A challenge button's "maa" (challenge number + 101): from 416 on the clock is 4 s shorter.
    {"timechallenge", kTimeChallengeScene, 416},
};

void registerModeScenes(engine::Runtime& runtime);

// What every mode ride shares: camera, light, "bikespawn" with "spawnplace" at `spawnX` on the
// street, sounds, the in-ride menus (whose restart rides this scene again) and the extra texts
// and lights the modes show. The street itself is the scene's.
void buildModeBase(engine::Scene& scene, float spawnX);

// A straight street along +X at height 0 from `fromX` over `length`, the bike's line at z = 0.
engine::SceneObject* street(engine::Scene& scene, const char* name, float fromX, float length, float width = 30,
                            engine::SceneObject* parent = nullptr);

} // namespace content::modes

namespace content::city {
// The city: streets with traffic of every kind, buildings and parked cars.
void buildCityScene(engine::Scene& scene);
// The city's street furniture and traffic, for the mode scenes that ride through it.
void buildCityTraffic(engine::Scene& scene, float fromX, float toX);
} // namespace content::city
