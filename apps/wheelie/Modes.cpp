#include "apps/wheelie/Modes.hpp"

#include "content/bicycle/Bicycle.hpp"
#include "engine/store/Store.hpp"

namespace wheelie {

namespace {

// One row per mode button.
const ModeDef kModes[] = {
    {"bicycle", content::kBicycleScene, -1, -1, -1, true},
    {"bicycle2", content::kBicycleScene2, -1, -1, -1, true},
    // The new-player test drive: bike 14 on "maa" 3000, where the trick training runs.
    {"training", 1, 3000, content::bicyclepaths::testDriveNumber, -1, false},
    {"daily", 1, 0, -1, 1, false},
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
