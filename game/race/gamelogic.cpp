/*
 * Runs the countdown of a race and keeps its clock, which the finish of the bicycle reads. The
 * step soi lets each word come once and in order.
 */
#include "game/race/gamelogic.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

void gamelogic::starttii() {
    playing = 1;
    mytimer = 0;
    soi = 0;
}

void gamelogic::fixedUpdate() {
    if (playing != 1) return;
    // Counts a fixed 0.02 s per call, so the physics step has to match for the clock to show real
    // seconds.
    mytimer += 0.02f;
    auto say = [&](const char* t, engine::AudioSource* sound) {
        if (textt) textt->text = t;
        if (sound) sound->play();
    };
    if (mytimer > 1.99f && mytimer < 2.02f && soi == 0) {
        say("Ready", startsound1);
        soi = 1;
    } else if (mytimer > 3.99f && soi == 1) {
        say("Set", startsound1);
        soi = 2;
    } else if (mytimer > 5.99f && soi == 2) {
        say("Go!", startsound2);
        soi = 3;
    }
    // The release is repeated for about 36 steps, and the same window wipes "Go!" off the screen.
    if (mytimer > 6.5f && mytimer < 7.22f) {
        if (mopo) mopo->sendMessage("alko1");
        if (textt) textt->text.clear();
    }
}

const engine::MessageTable* gamelogic::messages() const {
    static const engine::MessageTable t = engine::Messages<gamelogic>().on("starttii", &gamelogic::starttii).table;
    return &t;
}

} // namespace game
