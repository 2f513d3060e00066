// The challenges in fixture scenes: the block course's record keys, texts and lava order, the
// wheelie challenge's markers, pay and record, the time-challenge countdown, the challenge cube
// and the challenge cars' steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.hpp"
#include "engine/scene/Templates.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/modes/challenge.hpp"
#include "game/modes/challengecar.hpp"
#include "game/modes/challengecube.hpp"
#include "game/modes/timechallengetimer.hpp"
#include "game/modes/wheeliechallenge.hpp"
#include "tests/game/modes/ModeFixture.hpp"

using namespace engine;

namespace {

// Blocks 10 long, each with its attach marker at its end; the name says which block it is.
void blockTemplates(TemplateRegistry& t) {
    // The builders run later, when a block is placed, so i is captured by value.
    for (int i = 1; i <= 10; ++i)
        t.add("test/block" + std::to_string(i), [i](Scene& s) {
            SceneObject* b = s.createObject("block" + std::to_string(i));
            s.createObject("uudenpaikkaa", b)->transform().setLocalPosition({10, 0, 0});
            return b;
        });
}

// A scene with the ten block templates and a first marker at x 5. A storedRecord of -1 leaves the
// record key out of the store, which differs from storing 0 for tests that check the key.
struct Course {
    explicit Course(int maa, bool lava, int storedRecord = -1)
        : h([lava](Scene& s) {
              modetest::rideObjects(s, false);
              s.createObject("uudenpaikka")->transform().setPosition({5, 0, 0});
              auto* c = s.createObject("challenge")->addComponent<game::challenge>();
              std::string* blocks[] = {&c->palikka1, &c->palikka2, &c->palikka3, &c->palikka4, &c->palikka5,
                                       &c->palikka6, &c->palikka7, &c->palikka8, &c->palikka9, &c->palikka10};
              for (int i = 0; i < 10; ++i) *blocks[i] = "test/block" + std::to_string(i + 1);
              c->islava = lava ? 1 : 0;
          }) {
        blockTemplates(h.runtime.templates());
        // Level and record go into the store before the first frame, because the course reads them
        // when it starts and shows the record at once.
        h.prefs().setInt("maa", maa);
        if (storedRecord >= 0) h.prefs().setInt(game::challenge::recordKey(maa), storedRecord);
        h.frames(1);
    }
    Harness h;
    game::challenge& c() { return *h.component<game::challenge>("challenge"); }
    std::string text() { return modetest::textIn(h, "timetogold"); }
};

} // namespace

TEST(BlockCourse, AFreshStoreShowsRecordZeroAndTheFirstBlockIsARecordAtOnce) {
    Course r(0, false);
    EXPECT_EQ(r.text(), "Record: 0");
    r.c().teepalikka();
    EXPECT_EQ(r.text(), "Record: 1\n current: 1");
    EXPECT_EQ(r.h.prefs().getInt("challengerecord"), 1);
    // The new block starts at the old marker; its end is now the marker, the old one renamed.
    EXPECT_NE(r.h.find("uudenpaikkavanha"), nullptr);
    // The first marker is at x 5 and a block is 10 long, so the new end is at 15. Renaming the old
    // marker matters, since the next block is placed at whichever object is called uudenpaikka.
    EXPECT_EQ(r.h.scene().find("uudenpaikka")->transform().position(), (Vector3{15, 0, 0}));
}

// The key depends on the level number and not on the lava flag, which is off in all four cases:
// level 0 uses one key, and 101, 150 and 999 the other.
TEST(BlockCourse, TheRecordKeyFollowsTheLevelNumber) {
    for (int maa : {0, 101, 150, 999}) {
        Course r(maa, false, 4);
        EXPECT_EQ(r.text(), "Record: 4") << maa;
        // The stored record is 4, so the fifth block is the first to beat it.
        for (int i = 0; i < 5; ++i) r.c().teepalikka();
        EXPECT_EQ(r.text(), "Record: 5\n current: 5") << maa;
        const char* key = maa == 0 ? "challengerecord" : "lavachallengerecord";
        const char* other = maa == 0 ? "lavachallengerecord" : "challengerecord";
        EXPECT_EQ(r.h.prefs().getInt(key), 5) << maa;
        EXPECT_FALSE(r.h.prefs().hasKey(other)) << maa;
    }
}

TEST(BlockCourse, TheLavaFormStartsStraightAndAlternates) {
    Course r(101, true);
    std::string order;
    for (int i = 0; i < 8; ++i) {
        r.c().teepalikka();
        // The block just placed is the one whose end is the current marker.
        SceneObject* marker = r.h.scene().find("uudenpaikka");
        // The marker's parent is the block it belongs to, and placed copies carry "(Clone)" after
        // the template's name. S marks the straight block1, r one of the others.
        order += marker->transform().parent()->object().name == "block1(Clone)" ? 'S' : 'r';
    }
    // Every second block is drawn at random, and a random draw may be the straight one too.
    for (int i = 0; i < 8; i += 2) EXPECT_EQ(order[i], 'S') << order;
    // At least one of the four random places has to hold another block, or the draw would not be
    // seen to work.
    EXPECT_NE(order, "SSSSSSSS");
}

TEST(BlockCourse, ACourseForTrafficOnlyBuildsBlocks) {
    Harness h([](Scene& s) {
        modetest::rideObjects(s, false);
        s.createObject("uudenpaikka");
        auto* c = s.createObject("challenge")->addComponent<game::challenge>();
        c->istraffic = 1;
        // All ten slots name the same template, so the block's name is known whichever slot is
        // used.
        c->palikka1 = c->palikka2 = c->palikka3 = c->palikka4 = c->palikka5 = "test/block1";
        c->palikka6 = c->palikka7 = c->palikka8 = c->palikka9 = c->palikka10 = "test/block1";
    });
    blockTemplates(h.runtime.templates());
    h.frames(1);
    h.component<game::challenge>("challenge")->teepalikka();
    EXPECT_EQ(modetest::textIn(h, "timetogold"), "");
    EXPECT_FALSE(h.prefs().hasKey("challengerecord"));
    EXPECT_NE(h.find("block1(Clone)"), nullptr);
}

namespace {

// A wheelie challenge with its start at x 20, its first goal at 100 and five further points at x
// 200, 300, 400, 500 and 600. The arrow begins inactive under the camera, so a test can see it
// switched on.
struct Marker {
    explicit Marker(int storedRecord = 0)
        : h([](Scene& s) {
              modetest::rideObjects(s);
              SceneObject* cam = s.createObject("Main Camera");
              s.createObject("arrow", cam)->setActive(false);
              s.createObject("challengepoint1")->transform().setPosition({100, 0, 0});
              SceneObject* m = s.createObject("marker");
              m->transform().setPosition({20, 0, 0});
              auto* w = m->addComponent<game::wheeliechallenge>();
              for (int i = 0; i < 5; ++i) w->points[i] = {200.0f + 100 * i, 0, 0};
          }) {
        // This is the same key that the block course uses on level 0.
        h.prefs().setInt("challengerecord", storedRecord);
        h.prefs().setInt("coins", 1000);
        h.frames(1);
    }
    Harness h;
    game::wheeliechallenge& w() { return *h.component<game::wheeliechallenge>("marker"); }
    Vector3 at() { return h.find("marker")->transform().position(); }
    std::string text() { return modetest::textIn(h, "timeattacktext"); }
};

} // namespace

TEST(WheelieChallenge, TheFirstTouchStartsTheSecondPaysAndSetsTheRecord) {
    Marker r(1);
    EXPECT_EQ(r.w().startposition, (Vector3{20, 0, 0}));
    r.w().hitnow();
    EXPECT_EQ(r.w().isgoal, 1);
    EXPECT_EQ(r.at(), (Vector3{100, 0, 0}));
    EXPECT_TRUE(r.h.find("arrow")->activeSelf());
    EXPECT_EQ(r.h.prefs().getInt("coins"), 1000) << "starting pays nothing";
    r.h.fixedSteps(10);
    EXPECT_EQ(r.text(), "Wheelie to the next point.");

    // The second touch is the first to reach a goal: it pays 200 coins, raises the record from 1
    // to 2 and sets the clock to 60.
    r.w().hitnow();
    EXPECT_EQ(r.w().isgoal, 2);
    EXPECT_EQ(r.h.prefs().getInt("coins"), 1200);
    EXPECT_EQ(modetest::textIn(r.h, "coins"), "1200");
    EXPECT_EQ(r.h.prefs().getInt("challengerecord"), 2);
    EXPECT_FLOAT_EQ(r.w().mytime, 60);
    // The next point is drawn at random, so the position is compared with the point whose index
    // the component kept in vanhapoint.
    EXPECT_EQ(r.at(), r.w().points[r.w().vanhapoint]);
    // Fifty steps are one second, which takes the clock from 60 to 59.
    r.h.fixedSteps(50);
    EXPECT_EQ(r.text(), "Time left: 59 S.");
}

// A draw equal to the previous point moves on by one, modulo five, so the marker never stays where
// it is: 2 after 2 gives 3, and 4 after 4 gives 0. Any other draw is used unchanged.
TEST(WheelieChallenge, ARepeatedDrawTakesTheNextMarkerAndFourWrapsToZero) {
    struct Case {
        int drawn, previous, next;
    } cases[] = {{2, 2, 3}, {4, 4, 0}, {0, 4, 0}, {3, 1, 3}, {0, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(game::wheeliechallenge::nextPoint(c.drawn, c.previous), c.next);
}

TEST(WheelieChallenge, RunningOutOfTimeEndsTheAttemptAtTheStart) {
    Marker r;
    r.w().hitnow();
    // 60 seconds at 50 steps each are 3000 steps; one more carries the clock past its end.
    r.h.fixedSteps(3001);
    EXPECT_EQ(r.w().iscounting, 0);
    EXPECT_EQ(r.w().isgoal, 0);
    EXPECT_EQ(r.at(), (Vector3{20, 0, 0}));
    EXPECT_FALSE(r.h.find("arrow")->activeSelf());
    // No marker reached after the start: the hint to go back, cleared a second later.
    EXPECT_EQ(r.text(), "Wheelie starting point");
    // 55 frames are a little over the second after which the hint is cleared.
    r.h.frames(55);
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.h.prefs().getInt("challengerecord"), 0);
}

TEST(TimeChallenge, TheCountdownStartsByLevelAndCrashesTheRiderAtZero) {
    struct Case {
        int maa, start;
    } cases[] = {{102, 20}, {415, 20}, {416, 16}, {430, 16}, {431, 14}};
    for (const Case& c : cases) {
        Harness h([](Scene& s) {
            modetest::rideObjects(s, false);
            s.createObject("Player")->addComponent<game::BikeAnimation>();
            s.createObject("timer")->addComponent<game::timechallengetimer>();
        });
        h.prefs().setInt("maa", c.maa);
        h.frames(1);
        auto* t = h.component<game::timechallengetimer>("timer");
        EXPECT_EQ(t->timer, c.start) << c.maa;
        // One second and a frame, so exactly one tick has passed and the text shows one less than
        // the start.
        h.frames(51);
        EXPECT_EQ(modetest::textIn(h, "timeattacktext"), std::to_string(c.start - 1) + " S.") << c.maa;
        EXPECT_FALSE((h.component<game::BikeAnimation>("Player")->time == 1)) << c.maa;
        // After the tick above this is a second more than the countdown needs, so the check also
        // shows that it stops at 0 and does not go negative.
        h.frames(50 * c.start);
        EXPECT_EQ(t->timer, 0) << c.maa;
        EXPECT_EQ(modetest::textIn(h, "timeattacktext"), "0 S.") << c.maa;
        EXPECT_TRUE((h.component<game::BikeAnimation>("Player")->time == 1)) << c.maa;
    }
}

TEST(ChallengeCube, GoesNinetySecondsAfterItIsArmedAndStaysWhenNever) {
    Harness h([](Scene& s) {
        s.createObject("armed")->addComponent<game::challengecube>()->destroynow = 1;
        s.createObject("idle")->addComponent<game::challengecube>();
    });
    // A step runs a whole frame, whose end frees what was destroyed: the life token outlives it.
    std::shared_ptr<bool> armed = h.find("armed")->aliveToken();
    // 90 seconds at 50 steps each are 4500 steps: the cube is still there after the last of them
    // and goes on the next.
    h.fixedSteps(4500);
    EXPECT_TRUE(*armed);
    h.fixedSteps(1);
    EXPECT_FALSE(*armed);
    h.frames(1);
    EXPECT_EQ(h.find("armed"), nullptr);
    // The cube that was never armed outlasts more than twice that time.
    h.fixedSteps(10000);
    EXPECT_NE(h.find("idle"), nullptr);
}

TEST(ChallengeCar, StepsByLaneAndLevelAndGoOnceTheBikeIsPast) {
    EXPECT_FLOAT_EQ(game::challengecar::laneStep(0), -0.7f);
    EXPECT_FLOAT_EQ(game::challengecar::laneStep(1), -0.45f);
    EXPECT_FLOAT_EQ(game::challengecar::laneStep(2), -0.4f);
    // Level 8 adds 0.2 to each step and level 7 adds nothing, so lane 0 moves -0.7 on level 7 and
    // -0.5 on level 8.
    for (int maa : {7, 8}) {
        Harness h([](Scene& s) {
            modetest::rideObjects(s);
            SceneObject* road = s.createObject("road");
            for (int lane = 0; lane < 3; ++lane) {
                SceneObject* car = s.createObject("car" + std::to_string(lane), road);
                // The cars stand at Z 50, 51 and 52, one per lane, so that a single bike position
                // can later be past them all.
                car->transform().setPosition({0, 0, 50.0f + lane});
                SceneObject* model = s.createObject("model", car);
                for (int w = 0; w < 5; ++w) s.createObject("w" + std::to_string(w), model);
                car->addComponent<game::challengecar>()->kaista = lane;
            }
        });
        h.prefs().setInt("maa", maa);
        // 60 frames are more than a second, which gives the cars time to start and leave the road
        // object.
        h.frames(60);
        // Loose from the road, in world space, and driving along its own left.
        for (int lane = 0; lane < 3; ++lane) {
            SceneObject* car = h.find("car" + std::to_string(lane));
            EXPECT_EQ(car->transform().parent(), nullptr);
            // The position is taken just before a single step, so the difference is one step's
            // movement and does not depend on how far the car has already driven.
            float x0 = car->transform().position().x;
            h.fixedSteps(1);
            const float minus = maa == 8 ? 0.2f : 0.0f;
            EXPECT_NEAR(car->transform().position().x - x0, game::challengecar::laneStep(lane) + minus, 1e-4f)
                << maa << " lane " << lane;
        }
        // The bike goes more than 10 past them along Z: they go at the next check.
        h.find("mopo")->transform().setPosition({0, 0, 70});
        // The check does not run on every frame, so more than a second is allowed for it.
        h.frames(60);
        EXPECT_EQ(h.find("car0"), nullptr) << maa;
    }
}
