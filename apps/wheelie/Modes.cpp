#include "apps/wheelie/Modes.hpp"

#include "content/bicycle/Bicycle.hpp"
#include "content/endless/Endless.hpp"
#include "content/modes/ModeScenes.hpp"
#include "engine/store/Store.hpp"

namespace wheelie {

namespace {

namespace m = content::modes;

// One row per mode button. "maa" 0 is the free ride in the city (the block course keeps the city
// record on it), 101 the first lava level, 999 a free ride chosen in the garage.
const ModeDef kModes[] = {
    {"city", m::kCityScene, 0, -1, -1, false},
    {"drag", m::kDragScene, 999, -1, -1, false},
    {"blocks", m::kBlocksScene, 0, -1, -1, false},
    {"lava", m::kLavaScene, 101, -1, -1, false},
    {"wheeliechallenge", m::kWheelieChallengeScene, 0, -1, -1, false},
    {"survival", m::kSurvivalScene, 999, -1, -1, false},
    {"bicycle", content::kBicycleScene, -1, -1, -1, true},
    {"bicycle2", content::kBicycleScene2, -1, -1, -1, true},
    // The new-player test drive: bike 14 on "maa" 3000, where the trick training runs.
    {"training", 1, 3000, content::bicyclepaths::testDriveNumber, -1, false},
    {"daily", 1, 0, -1, 1, false},
    {"endless", content::endless::kEndlessScene, 999, -1, -1, false},
};

} // namespace

const ModeDef* findMode(const std::string& name) {
    for (const ModeDef& m : kModes)
        if (name == m.name) return &m;
    return nullptr;
}

std::vector<std::string> modeNames() {
    std::vector<std::string> out;
    for (const ModeDef& m : kModes) out.push_back(m.name);
    return out;
}

int prepareMode(engine::Store& p, const ModeDef& m, long bike) {
    if (m.maa >= 0) p.setInt("maa", m.maa);
    if (m.mopo >= 0) p.setInt("mopo", m.mopo);
    else if (bike >= 0) p.setInt("mopo", static_cast<int>(bike));
    if (m.dailyevent >= 0) p.setInt("dailyevent", m.dailyevent);
    return m.scene;
}

} // namespace wheelie
