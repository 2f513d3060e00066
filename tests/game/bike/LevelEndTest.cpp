// The level's end: time limit and time left, the target line and its check in the frame, and
// the win with its experience, next level and menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BikeControlFixture.hpp"
#include "engine/core/Log.hpp"
#include "game/progress/EndScreen.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

using namespace bikefixture;

namespace {

// Level number and optional experience multiplier. With 0 no multiplier is stored, and the win
// then pays plain level x 3, for example 9 for level 3.
Options level(int maa, int multiplier = 0) {
    Options o;
    o.withRideHud = true;
    o.maa = maa;
    if (multiplier != 0) {
        o.storeMultipliers = true;
        o.coinskerroin = multiplier;
    }
    return o;
}

// Tells whether a panel is on screen: a shown panel sits at the local origin, while the crash
// panel is parked at x 9990.
engine::Vector3 local(Ride& ride, const char* name) { return ride.harness.find(name)->transform().localPosition(); }

} // namespace

TEST(LevelEndTest, TheTimeLimitComesFromTheRideStartsTable) {
    struct Case {
        int maa;
        float limit;
    };
    // Level 5 has no entry in this table: the ride gets the untimed 900 s.
    for (Case c : {Case{1, 70}, Case{3, 90}, Case{5, 900}}) {
        Options o = level(c.maa);
        // Level 1 reads the first entry and level 3 the third, so three entries leave level 5
        // without one.
        o.timeTable = {70, 80, 90};
        Ride ride(o);
        ride.steps(1);
        // The one step has already taken 0.02 s off, so level 1 reads 69.98. The tolerance is
        // small enough to notice if that step were missing.
        EXPECT_NEAR(ride.bike().level.haastetimer, c.limit - 0.02f, 1e-3f) << "level " << c.maa;
        int warnings = 0;
        // Counts only warnings that name this level, so an unrelated warning does not disturb the
        // result.
        for (const engine::LogEntry& e : ride.harness.log().entries())
            if (e.level == engine::LogLevel::Warning &&
                e.text.find("level " + std::to_string(c.maa)) != std::string::npos)
                ++warnings;
        EXPECT_EQ(warnings, c.limit == 900 ? 1 : 0) << "level " << c.maa;
    }
}

TEST(LevelEndTest, TimeLeftIsShownInWholeSecondsAndRunningOutMakesTheRiderFall) {
    Options o = level(1);
    o.timeTable = {60};
    Ride ride(o);
    ride.steps(1);
    // The shown time is rounded to the nearest second: 59.98 reads 60, and 12.6 less one step is
    // 12.58 and reads 13.
    EXPECT_EQ(ride.text("tracktarget2"), "Time left: 60");
    game::BikeControl& b = ride.bike();
    b.level.haastetimer = 12.6f;
    ride.steps(1);
    EXPECT_EQ(ride.text("tracktarget2"), "Time left: 13");
    // The first step leaves 1.01 s and no fall, the second leaves 0.99 s and the rider falls. The
    // limit is one whole second, not zero.
    b.level.haastetimer = 1.03f;
    ride.steps(1);
    EXPECT_EQ(ride.rider()->falls, 0);
    EXPECT_EQ(ride.text("tracktarget2"), "Time left: 1");
    ride.steps(1);
    EXPECT_EQ(ride.rider()->falls, 1);
    ride.steps(2);
    EXPECT_EQ(ride.rider()->falls, 3); // every frame while the time is below one second
    EXPECT_TRUE(b.live.crash);
}

TEST(LevelEndTest, OnlyLevelNumbersOneToNineHundredNinetyNineAreTimed) {
    struct Case {
        int maa;
        bool falls;
        bool targetLine;
    };
    // 0 and 1000 lie just outside the timed range. Level 500 is timed but has no target line while
    // level 100 has both, so the clock and the line follow separate rules.
    for (Case c : {Case{0, false, false}, Case{1000, false, false}, Case{500, true, false}, Case{100, true, true}}) {
        Ride ride(level(c.maa));
        ride.steps(1);
        // Already under one second, so a timed level makes the rider fall in the very next step.
        ride.bike().level.haastetimer = 0.5f;
        ride.steps(1);
        // The fall repeats while time is out, so the test asks whether there was one and not how
        // many.
        EXPECT_EQ(ride.rider()->falls > 0, c.falls) << "level " << c.maa;
        EXPECT_EQ(!ride.text("tracktarget").empty(), c.targetLine) << "level " << c.maa;
    }
}

TEST(LevelEndTest, TheFrameShowsTheTargetLineAndWinsOnlyPastTheTarget) {
    struct Case {
        int maa;
        // The first callback brings the ride as close to the target as it can get without winning,
        // and the second takes it over the edge.
        std::function<void(game::BikeControl&)> before, after;
        const char* lineBefore;
    };
    // Points and metres must exceed the target: 500 points or 50 m do not win, 501 or 50.2 m do.
    // Trick counts win on reaching it, so 2 of 2 is enough. The held pose wins with mytime4 at 91
    // but not at 90, and its line shows no count.
    const Case cases[] = {
        {6, [](game::BikeControl& b) { writableStunts(b).roundcoins = 500; },
         [](game::BikeControl& b) { writableStunts(b).roundcoins = 501; }, "Target: 500 points     500/500"},
        {5, [](game::BikeControl& b) { b.score.howmanytrick = 1; },
         [](game::BikeControl& b) { b.score.howmanytrick = 2; }, "Target: 2x combo    1/2"},
        {1, [](game::BikeControl& b) { writableStunts(b).roundwheelie = 50; },
         [](game::BikeControl& b) { writableStunts(b).roundwheelie = 50.2f; }, "Target: Wheelie 50m    50/50"},
        {4, [](game::BikeControl&) {}, [](game::BikeControl& b) { b.score.howmanytrick = 1; },
         "Target: Simple trick    0/1"},
        {9,
         [](game::BikeControl& b) {
             writableStunts(b).randomstunt = 8;
             writableStunts(b).mytime4 = 90;
         },
         [](game::BikeControl& b) {
             writableStunts(b).randomstunt = 8;
             writableStunts(b).mytime4 = 91;
         },
         "Target: Flamingo trick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maa);
        // A win ends the ride, so each case needs a fresh one.
        Ride ride(level(c.maa));
        ride.untilReady();
        game::BikeControl& b = ride.bike();
        c.before(b);
        ride.steps(1);
        EXPECT_EQ(ride.text("tracktarget"), c.lineBefore);
        // A bike that is still live and unchanged experience together show that the frame checked
        // the target and did not win.
        EXPECT_EQ(b.live.ready, 1);
        EXPECT_EQ(ride.harness.prefs().getInt("exp"), 0);
        c.after(b);
        ride.steps(1);
        EXPECT_EQ(b.live.ready, 0);
        // The award grows with the level number: level 6 gives 18, level 1 gives 3.
        EXPECT_EQ(ride.harness.prefs().getInt("exp"), c.maa * 3);
        EXPECT_EQ(local(ride, "gamemenu"), (engine::Vector3{0, 0, 0}));
    }
}

TEST(LevelEndTest, TheTargetLineFollowsTheRide) {
    Ride ride(level(1));
    ride.untilReady();
    // Before anything has been ridden the count is left blank instead of showing 0.
    EXPECT_EQ(ride.text("tracktarget"), "Target: Wheelie 50m    /50");
    // Metres are shown without decimals, so 12.4 reads 12.
    writableStunts(ride.bike()).roundwheelie = 12.4f;
    ride.steps(1);
    EXPECT_EQ(ride.text("tracktarget"), "Target: Wheelie 50m    12/50");
}

// The stunt under way counts on the line as it is ridden, not only once it has ended.
TEST(LevelEndTest, TheTargetLineCountsTheStuntUnderWay) {
    struct Case {
        int maa;
        // Puts the ride in the middle of a stunt: metres already banked, metres of the current
        // stunt, and the flag that says it is under way.
        std::function<void(game::BikeControl&)> riding;
        const char* line;
    };
    const Case cases[] = {
        {1,
         [](game::BikeControl& b) {
             // The banked 5 m and the current 7.4 m are added before rounding: 12.4 reads 12.
             writableStunts(b).roundwheelie = 5;
             writableStunts(b).mytime = 7.4f;
             writableStunts(b).eturengasoliylhaal = 1;
             writableDrive(b).Wheelie = 40;
         },
         "Target: Wheelie 50m    12/50"},
        {2,
         [](game::BikeControl& b) {
             // The endo adds up in the same way from its own fields: 3 + 6 = 9.
             writableStunts(b).roundendo = 3;
             writableStunts(b).mytime2 = 6;
             writableStunts(b).takaengasoliylhaal = 1;
         },
         "Target: Endo 20m    9/20"},
        {3,
         [](game::BikeControl& b) {
             // For the drift a single counter is set, and the line shows it as it stands.
             writableStunts(b).suttauslaskuri2 = 11;
             writableStunts(b).suttas = 1;
         },
         "Target: Drift 20m    11/20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maa);
        Ride ride(level(c.maa));
        ride.untilReady();
        game::BikeControl& b = ride.bike();
        c.riding(b);
        b.update(); // the frame's line, before the step ends the stunt the fixture cannot ride
        EXPECT_EQ(ride.text("tracktarget"), c.line);
        EXPECT_EQ(b.live.ready, 1) << "a stunt under way does not win before it has ended";
    }
}

// Out of time during a stunt: a win when what is ridden so far meets the target, else the fall.
TEST(LevelEndTest, TimeRunningOutDuringAStuntThatMeetsTheTargetWins) {
    // Level 1 asks for a 50 m wheelie. Nothing is banked here, so the stunt under way decides
    // alone: 811 m meets the target, 30 m does not.
    for (auto [metres, wins] : {std::pair{811.0f, true}, {30.0f, false}}) {
        SCOPED_TRACE(metres);
        Ride ride(level(1));
        ride.untilReady();
        game::BikeControl& b = ride.bike();
        writableStunts(b).mytime = metres;
        writableStunts(b).eturengasoliylhaal = 1;
        writableDrive(b).Wheelie = 40;
        // Below one second, so the next update finds the time run out while the wheelie is still
        // up.
        b.level.haastetimer = 0.5f;
        // Calls the frame directly, because a full step would end a wheelie that the fixture is
        // not really riding.
        b.update();
        EXPECT_EQ(b.stunts().levelComplete, wins);
        // Level 1 without a multiplier pays 1 x 3.
        EXPECT_EQ(ride.harness.prefs().getInt("exp"), wins ? 3 : 0);
        EXPECT_EQ(game::endScreenTitle(ride.harness.scene()), wins ? "Level complete!" : "");
        EXPECT_EQ(ride.rider()->falls, 1) << "the clock still ends the ride, behind the window";
    }
}

// A ride with the level clock off (the modes without a time limit): no count down, no line, no fall.
TEST(LevelEndTest, TheLevelClockCanBeTurnedOffAndReadsZeroAtItsEnd) {
    Ride ride(level(1));
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    // Rounds down to 0, the lowest value the line should reach before the ride ends.
    b.level.haastetimer = 0.3f;
    b.update();
    EXPECT_EQ(ride.text("tracktarget2"), "Time left: 0");
    // A second ride on the same level, so the clock switch is the difference being tested.
    Ride off(level(1));
    off.untilReady();
    game::BikeControl& o = off.bike();
    o.level.levelClock = false;
    // With the clock running, this value would make the rider fall in the first step. Ten steps
    // must leave it untouched.
    o.level.haastetimer = 0.5f;
    off.steps(10);
    EXPECT_FLOAT_EQ(o.level.haastetimer, 0.5f);
    EXPECT_EQ(off.text("tracktarget2"), "");
    EXPECT_EQ(off.rider()->falls, 0);
}

TEST(LevelEndTest, WinningShowsTheLevelCompletePanelWithExperienceAndCoins) {
    Ride ride(level(10, 2));
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    // Experience and highest level are stored after the bike is ready, so the win has to read them
    // at the moment it happens. The highest level equals the current one, which lets the win raise
    // it to 11.
    ride.harness.prefs().setInt("exp", 100);
    ride.harness.prefs().setInt("maxlevel", 10);
    writableStunts(b).roundcoins = 123;
    b.object().sendMessage("voittiradan");

    EXPECT_EQ(ride.harness.prefs().getInt("exp"), 160); // 10 x 2 x 3 on top
    EXPECT_EQ(ride.text("endtitle"), "Level complete!");
    // The panel shows what this win added, 60, and not the new total of 160. The coins are those
    // collected during the ride.
    EXPECT_EQ(ride.text("menuinfoa"), "+60 exp\n+ 123 coins");
    EXPECT_EQ(game::endScreenTitle(ride.harness.scene()), "Level complete!");
    EXPECT_EQ(local(ride, "gamemenu"), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(local(ride, "crashpanel").x, 9990);
    EXPECT_EQ(local(ride, "levelcompletepanel"), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(ride.text("menurestarttext"), "Next level");
    EXPECT_EQ(ride.harness.prefs().getInt("maa"), 11);
    EXPECT_EQ(ride.harness.prefs().getInt("maxlevel"), 11);
    EXPECT_EQ(b.live.ready, 0);
    EXPECT_EQ(ride.harness.prefs().getInt("coins"), 1234); // the coins were paid in the ride
}

TEST(LevelEndTest, WinningRunsOncePerRide) {
    Ride ride(level(3));
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    b.voittiradan();
    // If the second call counted, the ride would end with 18 experience and level 5.
    b.voittiradan();
    EXPECT_EQ(ride.harness.prefs().getInt("exp"), 9);
    EXPECT_EQ(ride.harness.prefs().getInt("maa"), 4);
    // Not before the bike is live either.
    Ride early(level(3));
    // One step is not enough to make the bike live, so the win that follows must award nothing.
    early.steps(1);
    early.bike().voittiradan();
    EXPECT_EQ(early.harness.prefs().getInt("exp"), 0);
}

TEST(LevelEndTest, NextLevelAndMaxLevelRules) {
    struct Case {
        int maa, maxlevel;
        int maaAfter, maxlevelAfter;
        const char* label;
    };
    // Level 100 is the last one: its number stays, the button restarts it, and the highest level
    // is left alone even when it is lower, as in the row with 0. Below 100 the level goes up by
    // one, and the highest level follows only when the new level passes it: 20 of 20 gives 21,
    // while 5 of 20 leaves 20.
    for (Case c :
         {Case{100, 100, 100, 100, "Restart"}, Case{100, 0, 100, 0, "Restart"}, Case{5, 20, 6, 20, "Next level"},
          Case{20, 20, 21, 21, "Next level"}, Case{99, 99, 100, 100, "Next level"}}) {
        SCOPED_TRACE("level " + std::to_string(c.maa) + " maxlevel " + std::to_string(c.maxlevel));
        Ride ride(level(c.maa));
        ride.untilReady();
        engine::Store& store = ride.harness.prefs();
        store.setInt("maxlevel", c.maxlevel);
        ride.bike().voittiradan();
        EXPECT_EQ(store.getInt("maa"), c.maaAfter);
        EXPECT_EQ(store.getInt("maxlevel"), c.maxlevelAfter);
        EXPECT_EQ(ride.text("menurestarttext"), c.label);
        // A replayed old level still awards its experience.
        EXPECT_EQ(store.getInt("exp"), c.maa * 3);
    }
}
