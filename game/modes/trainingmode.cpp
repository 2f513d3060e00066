/*
 * Runs a session as a loop of pause, target and verdict. lookForBike starts jatkuu, which draws a
 * target and sets ready to 1; from then update judges the trick the bike reports and fixedUpdate
 * runs the clock down. Either one clears ready, counts the outcome and hands a pause routine to
 * next, which starts it for another target or calls finish. While ready is 0 no trick is judged
 * and the verdict texts stay up; finished keeps the loop from starting again.
 */
#include "game/modes/trainingmode.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/progress/EndScreen.hpp"

namespace game {

using namespace engine;

namespace {
constexpr const char* kTargets[] = {"Target: Legs wide open", "Target: Hand up",         "Target: Superman",
                                    "Target: Legs on bar",    "Target: One knee",        "Target: Sit on knees",
                                    "Target: Back foot rest", "Target: Passenger stand", "Target: Flamingo"};
constexpr int kEasy[] = {0, 6, 8, 2};
constexpr const char* kPraise[] = {"Good!", "Nice!", "Yea!", "Cool!", "Wow!"};
} // namespace

const char* trainingmode::targetText(int trick) { return trick >= 0 && trick < 9 ? kTargets[trick] : ""; }

void trainingmode::say(Text* t, const char* s) {
    if (t) t->text = s;
}

void trainingmode::start() {
    auto text = [this](const char* n) -> Text* {
        SceneObject* o = scene().find(n);
        return o ? o->getComponent<Text>() : nullptr;
    };
    tracktargettext1 = text("tracktarget2");
    tracktargettext2 = text("tracktarget");
    maa = prefs().getInt("maa");
    startRoutine(lookForBike());
}

// Without a bike the loop still starts: no trick can be judged, and each target runs out of time.
Routine trainingmode::lookForBike() {
    co_await WaitSeconds{1.0f};
    if (SceneObject* o = scene().find("mopo")) bikescriptt.reset(o->getComponent<BikeControl>());
    startRoutine(jatkuu());
    if (BikeControl* b = bikescriptt.get()) moponrandomstunt = b->stunts().randomstunt;
}

void trainingmode::arpootempun() {
    timeria = 15;
    Random& r = Component::random();
    // Below a streak of four the draw is from kEasy, after that from all nine; a miss sets the
    // streak to 0 and so brings the easy ones back.
    targettricknumber = howmanytrick < 4 ? kEasy[r.range(0, 4)] : r.range(0, 9);
    say(tracktargettext2, targetText(targettricknumber));
}

void trainingmode::update() {
    if (ready != 1 || finished) return;
    if (tracktargettext1) tracktargettext1->text = "Time left: " + formatNumber(timeria, "0");
    BikeControl* b = bikescriptt.get();
    if (!b) return;
    moponrandomstunt = b->stunts().randomstunt;
    moponmytime4 = static_cast<float>(b->stunts().mytime4);
    if (moponmytime4 <= 90) return;
    if (moponrandomstunt != targettricknumber) {
        vaaratemppu();
        return;
    }
    // arpootempun writes the target text, so the praise has to come after it. The target the rider
    // gets next is drawn by jatkuuoikein, by then with the raised streak.
    arpootempun();
    ready = 0;
    ++howmanytrick;
    ++targetsMet;
    bestStreak = std::max(bestStreak, howmanytrick);
    say(tracktargettext2, kPraise[Component::random().range(0, 5)]);
    say(tracktargettext1, "");
    next(jatkuuoikein());
}

// Callers add to a counter first, since targetsDone has to include the target just ended: with 5
// rounds the fifth outcome finishes the session.
void trainingmode::next(Routine pause) {
    if (targetsDone() < rounds) {
        startRoutine(std::move(pause));
        return;
    }
    finish("Training complete", nullptr);
}

std::string trainingmode::figures() const {
    const auto n = [](int v) { return std::to_string(v); };
    return "Tricks held: " + n(targetsMet) + " of " + n(targetsDone()) + "\n" + "Wrong trick: " + n(targetsFailed) +
           ", out of time: " + n(targetsTimedOut) + "\n" + "Best streak: " + n(bestStreak) + "\n" +
           "Time: " + formatNumber(seconds, "0.0") + " s";
}

void trainingmode::finish(const char* title, const char* why) {
    // Keeps a later call from showing a second end screen.
    if (finished) return;
    finished = true;
    ready = 0;
    say(tracktargettext1, "");
    say(tracktargettext2, "");
    if (BikeControl* b = bikescriptt.get()) b->live.ready = 0;
    showEndScreen(scene(), title, why ? std::string(why) + "\n" + figures() : figures());
}

void trainingmode::vaaratemppu() {
    if (finished) return;
    ready = 0;
    howmanytrick = 0;
    ++targetsFailed;
    if (BikeControl* b = bikescriptt.get()) b->score.howmanytrick = 0;
    say(tracktargettext2, "Fail!");
    say(tracktargettext1, "");
    next(jatkuu());
}

// Success told by message: ready is left as it is, so the next target follows at once, with no
// pause or praise.
void trainingmode::oikeatemppu() {
    if (finished) return;
    arpootempun();
    timeria = 15;
    ++howmanytrick;
    ++targetsMet;
    bestStreak = std::max(bestStreak, howmanytrick);
    if (targetsDone() >= rounds) finish("Training complete", nullptr);
}

void trainingmode::fixedUpdate() {
    if (finished) return;
    BikeControl* b = bikescriptt.get();
    // Looked at before ready, so a fall during a pause ends the session as well.
    if (b && b->live.crash) {
        finish("Training over", "You crashed");
        return;
    }
    if (b) seconds += 0.02f;
    if (ready != 1) return;
    // 15 seconds at 0.02 a step last about 750 steps.
    timeria -= 0.02f;
    if (timeria < 0) {
        ready = 0;
        howmanytrick = 0;
        ++targetsTimedOut;
        if (b) b->score.howmanytrick = 0;
        say(tracktargettext2, "");
        say(tracktargettext1, "Time is up!");
        next(jatkuu());
    }
}

Routine trainingmode::jatkuu() {
    co_await WaitSeconds{3.0f};
    // The session can end during the wait, by a crash for one; ready must then stay 0.
    if (finished) co_return;
    arpootempun();
    timeria = 15;
    ready = 1;
}

Routine trainingmode::jatkuuoikein() {
    co_await WaitSeconds{2.0f};
    if (finished) co_return;
    arpootempun();
    timeria = 15;
    ready = 1;
}

const MessageTable* trainingmode::messages() const {
    static const MessageTable t = Messages<trainingmode>()
                                      .on("arpootempun", &trainingmode::arpootempun)
                                      .on("vaaratemppu", &trainingmode::vaaratemppu)
                                      .on("oikeatemppu", &trainingmode::oikeatemppu)
                                      .table;
    return &t;
}

} // namespace game
