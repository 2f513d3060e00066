/*
 * Copies the content mode table into a list on first use and answers name lookups from it. A ride
 * takes its row from findMode, then prepareMode writes the row's values to the store and returns
 * the scene.
 */
#include "apps/wheelie/Modes.hpp"

#include "content/common/ModeTable.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/StartMode.hpp"

namespace wheelie {

namespace {

// The garage's mode buttons are built from the same table: one row per button.
const std::vector<ModeDef>& modes() {
    static const std::vector<ModeDef> all = [] {
        std::vector<ModeDef> v;
        for (const content::modes::ModeStart& m : content::modes::kModeStarts)
            v.push_back({m.name, m.scene, m.maa, m.mopo, m.dailyevent, m.bicycle});
        return v;
    }();
    // The list is never changed once built, so pointers from findMode stay valid until static
    // destruction.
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
    game::storeModeStart(p, m.maa, m.mopo, m.dailyevent, bike);
    return m.scene;
}

} // namespace wheelie
