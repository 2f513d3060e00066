/*
 * Runs a timed chain of markers: hits move this object from point to point while a countdown runs.
 * isgoal is 0 when idle, 1 once started and one more for each paid marker, and iscounting gates
 * the countdown. The "hitnow" and "crash" messages drive it, and running out of time takes the
 * same path as a crash. start has to run first, since it stores the position that crash sends the
 * marker back to.
 */
#include "game/modes/wheeliechallenge.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/modes/ModeTexts.hpp"
#include "game/progress/bikespawn.hpp"

namespace game {

using namespace engine;

void wheeliechallenge::start() {
    timerobject.reset(scene().find("timeattacktext"));
    mopo.reset(scene().find("mopo"));
    if (SceneObject* cam = scene().find("Main Camera"))
        if (Transform* a = cam->transform().getChild(0)) arrow.reset(&a->object());
    challengerecord = prefs().getInt("challengerecord");
    startposition = transform().position();
    if (SceneObject* first = scene().find("challengepoint1")) randompoint1 = first->transform().position();
}

void wheeliechallenge::hitnow() {
    if (isgoal == 0) {
        if (SceneObject* a = arrow.get()) a->setActive(true);
        isgoal = 1;
        iscounting = 1;
        transform().setPosition(randompoint1);
        return;
    }
    coins = modes::payCoins(prefs(), kMarkerCoins);
    modes::showCoins(scene(), coins);
    if (SceneObject* spawn = scene().find("bikespawn"))
        if (auto* b = spawn->getComponent<bikespawn>()) {
            b->coins = kMarkerCoins;
            b->spawncoins();
        }
    ++isgoal;
    mytime = 60;
    uuspoint = random().range(0, 5);
    // With marker 2 current, a draw of 2 gives 3 and a draw of 4 gives 4, so the index changes on
    // each hit.
    vanhapoint = nextPoint(uuspoint, vanhapoint);
    transform().setPosition(points[vanhapoint]);
    // isgoal counts the starting touch too, so the first paid marker already makes it 2.
    if (challengerecord < isgoal) {
        prefs().setInt("challengerecord", isgoal);
        challengerecord = isgoal;
    }
}

void wheeliechallenge::fixedUpdate() {
    if (iscounting != 1) return;
    mytime -= 0.02f;
    // During the first three seconds of the first leg, 60 down to 57, the hint stands in place of
    // the time.
    if (isgoal == 1 && mytime > 57) modes::setText(timerobject.get(), "Wheelie to the next point.");
    else {
        char line[32];
        const int n = std::snprintf(line, sizeof line, "Time left: %d S.", static_cast<int>(std::nearbyint(mytime)));
        modes::setText(timerobject.get(), std::string_view(line, static_cast<size_t>(std::max(n, 0))));
    }
    if (mytime < 0) crash();
    if (SceneObject* a = arrow.get()) a->transform().lookAt(transform().position());
}

void wheeliechallenge::crash() {
    iscounting = 0;
    // Read before it is cleared below: 1 means the run ended before a marker was paid.
    if (isgoal == 1) {
        modes::setText(timerobject.get(), "Wheelie starting point");
        startRoutine(cleartext());
    } else {
        modes::setText(timerobject.get(), "");
    }
    isgoal = 0;
    mytime = 60;
    transform().setPosition(startposition);
    if (SceneObject* a = arrow.get()) a->setActive(false);
}

Routine wheeliechallenge::cleartext() {
    co_await WaitSeconds{1.0f};
    modes::setText(timerobject.get(), "");
}

const MessageTable* wheeliechallenge::messages() const {
    static const MessageTable table = Messages<wheeliechallenge>()
                                          .on("hitnow", &wheeliechallenge::hitnow)
                                          .on("crash", &wheeliechallenge::crash)
                                          .table;
    return &table;
}

} // namespace game
