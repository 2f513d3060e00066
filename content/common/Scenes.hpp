#pragma once
// The indices of the scenes one content folder loads or starts and another builds: the garage's
// mode buttons, the option `--mode` and the scenes themselves agree on them here.

namespace content {

// The two bicycle maps: the park and the hills.
inline constexpr int kBicycleScene = 15;
inline constexpr int kBicycleScene2 = 16;

inline constexpr int kLobbyScene = 22; // 1 to 5 are the ride scenes

} // namespace content

namespace content::endless {
inline constexpr int kEndlessScene = 21;
} // namespace content::endless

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

} // namespace content::modes
