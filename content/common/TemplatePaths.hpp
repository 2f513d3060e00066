#pragma once
// The asset paths of the templates one content folder registers and another places, so that
// neither needs the other's builders to name them.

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

namespace bicyclepaths {
// "bicycles/mopo" + number: 0 the hardtail, 1 the full suspension with its swing arm.
inline constexpr const char* bicyclePrefix = "bicycles/mopo";
inline constexpr int bicycleCount = 2;
inline constexpr const char* ragdoll = "bicycles/char_ragDoll";
// The test-drive motorbike the garage's test-drive button rides.
inline constexpr const char* testDriveBike = "freestylemopot/mopo14";
inline constexpr const char* testDrivePrefix = "freestylemopot/mopo";
inline constexpr int testDriveNumber = 14;
inline constexpr const char* dailyEvent = "modes/dailyevent";
// The first-start hints of the bicycle scenes: two lines, wide and short, above the rider.
inline constexpr const char* hint = "bicycles/hint";
} // namespace bicyclepaths

} // namespace content
