/*
 * Steps the stored music percentage down by 20 at each press, relabels the button and tells the
 * object "musat" to set its loudness again. The store carries the value between the two, so it is
 * written before the message goes out.
 */
#include "game/settings/MusicVolume.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/settings/SettingsText.hpp"

namespace game {

using namespace engine;

namespace {

constexpr int kStep = 20, kLowest = 20, kHighest = 100;

} // namespace

int MusicVolume::storedPercent(Store& store) {
    if (!store.hasKey("musicvolume")) return kHighest;
    int p = store.getInt("musicvolume");
    p = std::clamp(p, kLowest, kHighest);
    // Rounds to a whole step, halves upward: 50 / 20 = 2.5 gives 3, so 60. The clamp before it
    // keeps the result within 20 to 100.
    return static_cast<int>(std::lround(static_cast<double>(p) / kStep)) * kStep;
}

// From 20 the next would be 0, below kLowest, so it wraps to 100.
int MusicVolume::nextPercent(int percent) { return percent - kStep < kLowest ? kHighest : percent - kStep; }

void MusicVolume::start() {
    percent = storedPercent(prefs());
    showLabel();
}

void MusicVolume::changemusicvolume() {
    percent = nextPercent(storedPercent(prefs()));
    prefs().setInt("musicvolume", percent);
    showLabel();
    if (SceneObject* m = scene().find("musat")) m->sendMessage("applyvolume");
}

void MusicVolume::showLabel() {
    Transform& t = object().transform();
    if (t.childCount() > 0)
        settingstext::set(&t.getChild(0)->object(), "Music volume:\n" + std::to_string(percent) + " %");
}

const MessageTable* MusicVolume::messages() const {
    static const MessageTable t =
        Messages<MusicVolume>().on("changemusicvolume", &MusicVolume::changemusicvolume).table;
    return &t;
}

} // namespace game
