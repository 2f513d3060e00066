#include "apps/wheelie/Modes.hpp"

#include "content/bicycle/Bicycle.hpp"
#include "content/endless/Endless.hpp"
#include "content/modes/ModeScenes.hpp"
#include "engine/store/Store.hpp"

namespace wheelie {

namespace {

namespace m = content::modes;

// One row per mode button. The motorbike mode rides come from their scenes' own table (the one the
// garage's buttons use), so a scene or level number is written in one place.
const std::vector<ModeDef>& modes() {
    static const std::vector<ModeDef> all = [] {
        std::vector<ModeDef> v;
        for (const m::ModeRide& r : m::kModeRides) v.push_back({r.name, r.scene, r.maa, -1, -1, false});
        v.push_back({"bicycle", content::kBicycleScene, -1, -1, -1, true});
        v.push_back({"bicycle2", content::kBicycleScene2, -1, -1, -1, true});
        // The new-player test drive: bike 14 on "maa" 3000, where the trick training runs.
        v.push_back({"training", 1, 3000, content::bicyclepaths::testDriveNumber, -1, false});
        v.push_back({"daily", 1, 0, -1, 1, false});
        v.push_back({"endless", content::endless::kEndlessScene, 999, -1, -1, false});
        return v;
    }();
    return all;
}

} // namespace

const ModeDef* findMode(const std::string& name) {
    for (const ModeDef& m : modes())
        if (name == m.name) return &m;
    return nullptr;
}

std::vector<std::string> modeNames() {
    std::vector<std::string> out;
    for (const ModeDef& m : modes()) out.push_back(m.name);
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
