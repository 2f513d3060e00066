// draglogic in a fixture with the ride's texts and a bike whose throttle the test holds: the
// lights' times, the launch and the jump start, the reaction and run times and their records,
// the result texts and the pay for every finished run.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Image.hpp"
#include "game/modes/draglogic.hpp"
#include "game/progress/EndScreen.hpp"
#include "tests/game/modes/ModeFixture.hpp"

using namespace engine;
using game::draglogic;

namespace {

struct Drag {
    explicit Drag(float storedBest = 0, float storedReaction = 1)
        : h([](Scene& s) {
              modetest::rideObjects(s);
              auto* d = s.createObject("draglogic")->addComponent<draglogic>();
              d->valo0 = std::make_shared<Image>(1, 1, Color::red());
              d->valo1 = std::make_shared<Image>(1, 1, Color::black());
              d->valo2 = std::make_shared<Image>(1, 1, Color::green());
          }) {
        // The stored records are read when the behaviour starts, in the first frame.
        h.prefs().setFloat("besttime1", storedBest);
        h.prefs().setFloat("reaction", storedReaction);
        h.prefs().setInt("coins", 100);
    }
    Harness h;
    draglogic& d() { return *h.component<draglogic>("draglogic"); }
    game::BikeControl& bike() { return *h.component<game::BikeControl>("mopo"); }
    std::string message() { return modetest::textIn(h, "current wheelie"); }
    std::shared_ptr<Image> light(const char* n) { return h.component<UiImage>(n)->sprite; }
    // Steps until the race clock passes `clock`.
    void until(float clock) {
        for (int i = 0; i < 5000 && d().mytimer < clock; ++i) h.frames(1);
    }
};

} // namespace

TEST(DragLogic, LightsComeFourSixAndEightSecondsAfterTheStart) {
    Drag r;
    r.h.frames(1);
    EXPECT_FLOAT_EQ(r.d().besttime1, 666) << "a stored best below 1 counts as none";
    EXPECT_EQ(r.d().playing, 1);
    r.until(1.95f);
    EXPECT_EQ(r.message(), "");
    r.until(2.01f);
    EXPECT_EQ(r.message(), "Ready");
    EXPECT_EQ(r.light("startlights"), r.d().valo0);
    EXPECT_EQ(r.light("startlights2"), nullptr);
    r.until(4.01f);
    EXPECT_EQ(r.message(), "Set");
    EXPECT_EQ(r.light("startlights2"), r.d().valo0);
    r.until(5.97f);
    EXPECT_EQ(r.message(), "Set");
    r.until(6.01f);
    EXPECT_EQ(r.message(), "Go!");
    for (const char* n : {"startlights", "startlights2", "startlights3"}) EXPECT_EQ(r.light(n), r.d().valo2);
    r.until(8.01f);
    for (const char* n : {"startlights", "startlights2", "startlights3"}) EXPECT_EQ(r.light(n), r.d().valo1);
    // 400 steps after the start: -2 + 8 on the clock, 2 s of run time on the text.
    EXPECT_EQ(modetest::textIn(r.h, "timetogold").substr(0, 2), "2.");
}

TEST(DragLogic, ALaunchAfterGoMeasuresTheReactionAndKeepsTheBest) {
    Drag r(0, 1);
    r.h.frames(1);
    r.bike().input.accelFwd = 0;
    r.until(6.01f);
    EXPECT_EQ(r.d().liikkuuko, 1);
    // Held at the line: no pitching.
    auto c = r.h.component<RigidBody>("mopo")->constraints();
    EXPECT_EQ(c & BodyLocks::FreezeRotationZ, BodyLocks::FreezeRotationZ);
    r.until(6.3f);
    r.bike().input.accelFwd = 1;
    r.h.fixedSteps(1);
    EXPECT_EQ(r.d().liikkuuko, 2);
    EXPECT_NEAR(r.d().myreaction, 0.32f, 0.021f);
    EXPECT_NEAR(r.h.prefs().getFloat("reaction"), r.d().myreaction, 1e-5f);
    EXPECT_FLOAT_EQ(r.d().bestreaction, r.h.prefs().getFloat("reaction"));
}

TEST(DragLogic, AJumpStartMeasuresNoReactionButTheTimeStillRunsFromGo) {
    Drag r(20, 1);
    r.h.frames(1);
    r.bike().input.accelFwd = 1;
    r.until(9.0f);
    EXPECT_EQ(r.d().liikkuuko, 0);
    EXPECT_FLOAT_EQ(r.d().myreaction, 4);
    EXPECT_FLOAT_EQ(r.h.prefs().getFloat("reaction"), 1);
    r.d().itsemaaliin();
    EXPECT_NEAR(r.d().mylaptime, 3.0f, 0.03f);
    EXPECT_EQ(r.h.prefs().getFloat("besttime1"), r.d().mylaptime);
}

TEST(DragLogic, AReactionBelowOneHundredthIsKeptAsOneButStoredAsItWas) {
    Drag r(0, 1);
    r.h.frames(60);
    r.d().liikkuuko = 1;
    r.d().mytimer = 5.984f;
    r.bike().input.accelFwd = 1;
    r.h.fixedSteps(1);
    EXPECT_FLOAT_EQ(r.d().myreaction, 0.01f);
    EXPECT_NEAR(r.h.prefs().getFloat("reaction"), 0.004f, 1e-4f);
}

TEST(DragLogic, EveryFinishedRunPaysAndOnlyABetterTimeIsARecord) {
    Drag r(10, 1);
    r.h.frames(60);
    EXPECT_FLOAT_EQ(r.d().besttime1, 10);
    r.d().mytimer = 15.5f; // 9.5 after "Go!"
    r.d().myreaction = 0.45f;
    r.d().itsemaaliin();
    EXPECT_EQ(r.h.prefs().getInt("coins"), 5100);
    EXPECT_NEAR(r.h.prefs().getFloat("besttime1"), 9.5f, 1e-4f);
    // The end window: the result's first line over the rest.
    EXPECT_EQ(game::endScreenTitle(r.h.scene()), "New record!");
    EXPECT_EQ(modetest::textIn(r.h, "menuinfoa"), "5000 coins\n Reaction: 0.45\n Time:9.5");
    EXPECT_EQ(r.d().playing, 0);
    EXPECT_EQ(r.h.find("gamemenu")->transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(r.h.find("bar")->transform().localPosition().x, 9990);
    EXPECT_EQ(r.bike().input.accelBack, -1);
    // The HUD's counter shows what was paid.
    EXPECT_EQ(r.bike().score.coins, 5100);
    EXPECT_EQ(modetest::textIn(r.h, "coins"), "5100");
    // The finish line touched again in the same run pays nothing more.
    r.d().itsemaaliin();
    EXPECT_EQ(r.h.prefs().getInt("coins"), 5100);

    // Another run, exactly as fast as the record: a good run, paid all the same.
    r.d().resettii();
    EXPECT_EQ(r.h.find("bar")->transform().localPosition().x, 0);
    r.d().mytimer = 6 + r.d().besttime1;
    r.d().myreaction = 1.25f;
    r.d().itsemaaliin();
    EXPECT_EQ(r.h.prefs().getInt("coins"), 10100);
    EXPECT_EQ(game::endScreenTitle(r.h.scene()), "Good run!");
    EXPECT_EQ(modetest::textIn(r.h, "menuinfoa"), "5000 coins\n Reaction: 1.25\n Time:9.5\nRecord: 9.5");
    EXPECT_EQ(r.bike().score.coins, 10100);
}

TEST(DragLogic, TheFinishBeforeGoDoesNotCount) {
    Drag r(10, 1);
    r.h.frames(1);
    r.d().mytimer = 5.0f;
    r.d().itsemaaliin();
    EXPECT_EQ(r.h.prefs().getInt("coins"), 100);
    EXPECT_EQ(r.d().itsemaalissa, 0);
    EXPECT_FLOAT_EQ(r.h.prefs().getFloat("besttime1"), 10);
}

TEST(DragLogic, ABikeThatMovesBeforeGoIsAFalseStartWithNoTimeNoPayAndItsOwnEndWindow) {
    struct Case {
        float clock; // when the bike rolls
        float by;    // how far
        bool falseStart;
    } cases[] = {{1.0f, 2.0f, true}, {3.0f, 1.5f, true}, {5.9f, -1.5f, true}, {3.0f, 0.6f, false}, {6.2f, 5.0f, false}};
    for (const Case& c : cases) {
        Drag r(20, 1);
        r.h.frames(1);
        r.bike().input.accelFwd = 0;
        r.until(0.5f); // the bike is found and stands at the line
        r.until(c.clock);
        r.h.find("mopo")->transform().setPosition({c.by, 0, 0});
        r.until(6.5f);
        EXPECT_EQ(r.d().falseStart, c.falseStart) << c.clock << " " << c.by;
        r.until(12.0f);
        r.d().itsemaaliin();
        if (c.falseStart) {
            EXPECT_EQ(game::endScreenTitle(r.h.scene()), "False start") << c.clock;
            EXPECT_NE(modetest::textIn(r.h, "menuinfoa").find("Record: 20 S."), std::string::npos);
            EXPECT_EQ(r.d().itsemaalissa, 0) << "the finish after a false start does not count";
            EXPECT_FLOAT_EQ(r.h.prefs().getFloat("besttime1"), 20) << "no time stored";
            EXPECT_EQ(r.h.prefs().getInt("coins"), 100) << "no pay";
        } else {
            EXPECT_EQ(r.d().itsemaalissa, 1) << c.clock;
            EXPECT_NEAR(r.h.prefs().getFloat("besttime1"), 6.0f, 0.03f);
            EXPECT_EQ(r.h.prefs().getInt("coins"), 5100);
        }
    }
}

TEST(DragLogic, ResultTexts) {
    EXPECT_EQ(draglogic::resultText(true, 0.01f, 12.3456f, 13),
              "New record!\n5000 coins\n\n Reaction: 0.01\n Time:12.346");
    EXPECT_EQ(draglogic::resultText(false, 0.5f, 12, 11.5f),
              "Good run!\n5000 coins\n\nReaction: 0.5\n Time:12\n\nRecord: 11.5");
    EXPECT_EQ(draglogic::resultText(false, 4, 12, 666),
              "Good run!\n5000 coins\n\n Reaction: 4\n Time:12\n\nRecord: 666");
}
