/*
 * Shows the drift level's number, key and metres, rewriting the text only when the rounded metres
 * change.
 */
#include "game/modes/DriftLevel.hpp"

#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/ModeTexts.hpp"

namespace game {

using namespace engine;

void DriftLevel::start() {
    const int maa = prefs().getInt("maa");
    if (maa < kFirst || maa > kLast) {
        // Outside levels 301 to 335 the behaviour switches itself off, so update leaves the target
        // line to others.
        setEnabled(false);
        return;
    }
    // Levels count from 1: "maa" 303 gives 303 - 300 = 3.
    level_ = maa - (kFirst - 1);
    const Binding& b = input().bindings[Action::LeanForward];
    keys_ = std::string(keyName(b.key));
    if (b.alt != Key::None) keys_ += " or " + std::string(keyName(b.alt));
}

std::string DriftLevel::line(int level, const std::string& keys, float metres) {
    return "Drift level " + std::to_string(level) + ": drift with " + (keys.empty() ? "(unbound)" : keys) + "    " +
           formatNumber(metres, "0") + "m";
}

void DriftLevel::update() {
    SceneObject* mopo = scene().find("mopo");
    auto* b = mopo ? mopo->getComponent<BikeControl>() : nullptr;
    // A drift under way counts as it goes, not only once it is paid.
    const float metres =
        b ? b->stunts().rounddrifting + (b->drive().suttaa == 1 ? b->stunts().suttauslaskuri2 : 0.0f) : 0.0f;
    const long long key = std::llround(metres);
    // shown_ starts at -1, so the first update writes the line even at 0 metres; 41.6 and 42.3
    // both round to 42 and cause one write.
    if (key == shown_) return;
    shown_ = key;
    modes::setText(scene().find("tracktarget"), line(level_, keys_, metres));
}

} // namespace game
