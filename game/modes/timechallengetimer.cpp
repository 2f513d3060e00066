/*
 * Counts down once a second through the repeating "clock" message, shows what is left, and crashes
 * the rider on reaching zero. start() shortens the time for higher levels.
 */
#include "game/modes/timechallengetimer.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/modes/ModeTexts.hpp"

namespace game {

using namespace engine;

void timechallengetimer::start() {
    timetext.reset(scene().find("timeattacktext"));
    repeatEvery("clock", 1.0f, 1.0f);
    int maa = prefs().getInt("maa");
    // The cuts add up: levels 416 to 430 get 16 s, later ones 14 s.
    if (maa >= 416) timer -= 4;
    if (maa > 430) timer -= 2;
}

void timechallengetimer::clock() {
    // The repeat goes on after zero; this keeps the crash from happening twice.
    if (timer <= 0) return;
    --timer;
    modes::setText(timetext.get(), std::to_string(timer) + " S.");
    if (timer == 0)
        if (SceneObject* rider = scene().find("Player"))
            if (auto* a = rider->getComponent<BikeAnimation>()) a->kaatuunytt();
}

const MessageTable* timechallengetimer::messages() const {
    static const MessageTable table = Messages<timechallengetimer>().on("clock", &timechallengetimer::clock).table;
    return &table;
}

} // namespace game
