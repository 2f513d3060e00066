// survival and the roadside spawner in fixture scenes: the four starting places in turn, one car
// a second from the queue, more per wreck the longer the ride, the record; the spawner's draw
// and its minute of rest.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Templates.hpp"
#include "game/modes/enemyspawner.hpp"
#include "game/modes/survival.hpp"
#include "game/world/normalcar.hpp"
#include "tests/game/modes/ModeFixture.hpp"

using namespace engine;

namespace {

// Registers the paths that the fixtures below put into their car fields. Each of these strings
// must match one there exactly, so change both together.
void carTemplates(TemplateRegistry& t) {
    for (int i = 1; i <= 4; ++i)
        t.add("test/car" + std::to_string(i), [i](Scene& s) {
            // The number is captured by value because the template is built long after the loop
            // has ended. The root is called "car1" to "car4", yet the tests look for "tyhmaauto",
            // so they also rely on survival renaming what it makes.
            SceneObject* c = s.createObject("car" + std::to_string(i));
            return c;
        });
    t.add("test/normalcar", [](Scene& s) {
        SceneObject* c = s.createObject("city car");
        c->addComponent<game::normalcar>();
        return c;
    });
}

// A survival scene without a bike, with `queue` cars already waiting when the behaviour starts.
struct Ride {
    explicit Ride(int queue)
        : h([queue](Scene& s) {
              modetest::rideObjects(s, false);
              // Place i stands at x = 10 * i, so a car's x alone tells which place it came from:
              // 30 means place 3.
              for (int i = 1; i <= 4; ++i)
                  s.createObject("enemyplace" + std::to_string(i))->transform().setPosition({10.0f * i, 0, 0});
              auto* v = s.createObject("survival")->addComponent<game::survival>();
              v->tyhmaauto1 = "test/car1";
              v->tyhmaauto2 = "test/car2";
              v->tyhmaauto3 = "test/car3";
              v->tyhmaauto4 = "test/car4";
              v->autotjonos = queue;
          }) {
        // The registry belongs to the harness, so it can be filled only once the scene is built.
        // No step may run before this, or a waiting car would have no template.
        carTemplates(h.runtime.templates());
    }
    Harness h;
    game::survival& s() { return *h.component<game::survival>("survival"); }
    int cars() {
        int n = 0;
        // The bool adds 0 or 1; a car already marked destroyed but still listed is not counted.
        for (auto& o : h.scene().objects()) n += o->name == "tyhmaauto" && !o->destroyed();
        return n;
    }
};

} // namespace

TEST(Survival, NoQueueAndNoWreckSendsNoCar) {
    Ride r(0);
    // 3000 frames of 0.02 s make the 60 seconds shown: the clock runs on even when no car is sent.
    r.h.frames(3000);
    EXPECT_EQ(r.cars(), 0);
    EXPECT_EQ(r.s().moneskoauto, 0);
    EXPECT_EQ(modetest::textIn(r.h, "timetogold"), "60 S.");
}

TEST(Survival, WaitingCarsLeaveOneEvery51StepsFromTheFourPlacesInTurn) {
    Ride r(5);
    // Runs the starts by hand, without a frame, so the steps below are counted from exactly zero.
    r.h.scene().runStarts();
    r.h.fixedSteps(50);
    EXPECT_EQ(r.cars(), 0);
    r.h.fixedSteps(1);
    EXPECT_EQ(r.s().moneskoauto, 1);
    // Four more cars at 51 steps each, 204 steps, which empties the queue of five.
    r.h.fixedSteps(51 * 4);
    r.h.frames(1);
    EXPECT_EQ(r.s().moneskoauto, 5);
    EXPECT_EQ(r.s().autotjonos, 0);
    // Car 1 at place 4, car 2 at place 3, car 3 at place 2, car 4 at place 1, then car 1 again.
    std::vector<float> xs;
    // The positions are compared in order, so this relies on the scene listing objects in the
    // order they were made.
    for (auto& o : r.h.scene().objects())
        if (o->name == "tyhmaauto") xs.push_back(o->transform().position().x);
    EXPECT_EQ(xs, (std::vector<float>{40, 30, 20, 10, 40}));
    // Five cars are one full round of the four places and one step into the next.
    EXPECT_EQ(r.s().randomm, 1);
}

TEST(Survival, AWreckAddsMoreCarsTheMoreHaveBeenSent) {
    // The pairs sit on both sides of each limit: 20 and 21, 50 and 51, 100 and 101.
    struct Case {
        int sent, added;
    } cases[] = {{0, 1}, {20, 1}, {21, 2}, {50, 2}, {51, 3}, {100, 3}, {101, 4}, {500, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::survival::carsPerWreck(c.sent), c.added) << c.sent;
        // A new ride for each row starts with an empty queue, so afterwards the queue holds just
        // what this one wreck added.
        Ride r(0);
        r.s().moneskoauto = c.sent;
        r.s().hajoo();
        EXPECT_EQ(r.s().autotjonos, c.added) << c.sent;
    }
}

TEST(Survival, TheRecordIsWrittenWhenTheRiderDiesAndOnlyIfBeaten) {
    Ride r(0);
    r.h.prefs().setFloat("survival", 30);
    r.h.frames(1);
    r.h.fixedSteps(1000); // 20 s
    r.s().kuolee();
    EXPECT_FLOAT_EQ(r.h.prefs().getFloat("survival"), 30);
    // The clock goes on after the first death, so these 20 s bring it to about 40, above the
    // stored 30. The tolerance covers the extra frame at the start.
    r.h.fixedSteps(1000);
    r.s().kuolee();
    EXPECT_NEAR(r.h.prefs().getFloat("survival"), 40, 0.05f);
    EXPECT_FLOAT_EQ(r.s().ennatys, r.h.prefs().getFloat("survival"));
}

TEST(EnemySpawner, ADrawOfTwoStartsNoPauseTheOthersRestAMinute) {
    Harness h([](Scene& s) {
        SceneObject* sp = s.createObject("spawner");
        sp->transform().setPosition({5, 0, 0});
        s.createObject("mark", sp)->transform().setLocalPosition({0, 0, 3});
        auto* e = sp->addComponent<game::enemyspawner>();
        // Both fields name the same template, so whichever one is picked gives the same car.
        e->normalcar = e->normalcar2 = "test/normalcar";
        e->moneskonumero = 7;
        e->tiet2 = 1;
        for (int i = 1; i <= 17; ++i) s.createObject("carpointb" + std::to_string(i));
    });
    carTemplates(h.runtime.templates());
    h.frames(1);
    auto* e = h.component<game::enemyspawner>("spawner");
    int spawned = 0, idle = 0;
    // The draw is random, so the test makes 40 tries and asks only for loose minimums of both
    // outcomes.
    for (int tries = 0; tries < 40; ++tries) {
        // Ends any pause left by the previous try, which would otherwise block this one.
        e->calculate = 0;
        e->mytimer = 0;
        int before = 0;
        for (auto& o : h.scene().objects()) before += o->name == "normalcar";
        e->spawnnow();
        int after = 0;
        for (auto& o : h.scene().objects()) after += o->name == "normalcar";
        if (after > before) {
            ++spawned;
            EXPECT_EQ(e->calculate, 1);
        } else {
            ++idle;
            EXPECT_EQ(e->calculate, 0) << "a draw of 2 starts no pause";
        }
    }
    EXPECT_GT(spawned, 10);
    EXPECT_GT(idle, 3);
    // The car it made takes the spawner's number and route b, at the spawner's mark.
    game::normalcar* car = nullptr;
    for (auto& o : h.scene().objects())
        if (o->name == "normalcar") car = o->getComponent<game::normalcar>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->monesko, 7);
    EXPECT_EQ(car->autoluku, 2);
    // Index 16 is the seventeenth and last point, so the route was filled to its end.
    EXPECT_EQ(car->kohteet[16], &h.find("carpointb17")->transform());
    EXPECT_EQ(car->object().transform().position(), (Vector3{5, 0, 3}));
    // During the pause nothing comes; after 3000 steps it may again.
    e->calculate = 1;
    // The pause is set by hand because the last try may have been idle. 3000 steps of 0.02 s are
    // the minute, and the step after them ends it.
    e->mytimer = 0;
    h.fixedSteps(3000);
    EXPECT_EQ(e->calculate, 1);
    h.fixedSteps(1);
    EXPECT_EQ(e->calculate, 0);
}
