// `wheelie --headless --mode NAME [--autopilot PLAN] --seconds S --report`: the rides the mode
// buttons start, run as the real program on a temp profile.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/apps/ReportLine.hpp"
#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace wheelie {
namespace {

using engine::testing::TempDir;
using testing::runWheelie;

// Shortens the calls below; `home` holds the temp profile, so rides given the same home share
// their progress.
nlohmann::json ride(const TempDir& home, std::vector<std::string> args) {
    return testing::reportOf(home, std::move(args));
}

// Thirty seconds is short enough for this plan to stay clear of the crash that the 120-second ride
// below ends in.
TEST(ModeReport, ThePedalPlanRidesTheBicycleSceneAndReportsItsFigures) {
    TempDir home;
    auto j = ride(home, {"--mode", "bicycle", "--autopilot", "pedal", "--seconds", "30"});
    ASSERT_TRUE(j.is_object());
    // The common fields first, the mode's own after them.
    for (const char* k : {"level", "bike", "plan", "game_seconds", "physics_steps", "max_speed", "max_wheelie", "coins",
                          "crashed", "allocations_per_step", "mode", "distance_m", "coins_earned", "hidden_found",
                          "wheelie_record_m", "stunt_pushes", "game_over"})
        EXPECT_TRUE(j.contains(k)) << k;
    EXPECT_EQ(j["mode"], "bicycle");
    EXPECT_EQ(j["plan"], "pedal");
    // Thirty seconds at 50 physics steps a second make 1500 steps; two either way are allowed for
    // the ends of the run.
    EXPECT_NEAR(j["physics_steps"].get<int>(), 1500, 2);
    EXPECT_GT(j["max_speed"].get<double>(), 30.0);
    EXPECT_GT(j["distance_m"].get<double>(), 200.0);
    EXPECT_GE(j["hidden_found"].get<int>(), 1) << "the first item lies on the path";
    EXPECT_FALSE(j["crashed"].get<bool>());
    EXPECT_FALSE(j["game_over"].get<bool>());
}

TEST(ModeReport, TheWheeliePlanHoldsWheeliesAndIsPaidForThem) {
    TempDir home;
    auto j = ride(home, {"--mode", "bicycle", "--autopilot", "bikewheelie", "--seconds", "30"});
    // The wheelie has to be a real one, above 30, yet stay below 80.
    EXPECT_GT(j["max_wheelie"].get<double>(), 30.0);
    EXPECT_LT(j["max_wheelie"].get<double>(), 80.0);
    EXPECT_GT(j["coins_earned"].get<int>(), 100);
    EXPECT_GT(j["wheelie_record_m"].get<double>(), 5.0);
    EXPECT_FALSE(j["crashed"].get<bool>());
}

TEST(ModeReport, ARideIntoTheLogsEndsInAGameOverThatStopsTheRun) {
    TempDir home;
    // Flat out without hopping, the pedal plan meets the first log across the path.
    auto j = ride(home, {"--mode", "bicycle", "--autopilot", "pedal", "--seconds", "120"});
    EXPECT_TRUE(j["crashed"].get<bool>());
    EXPECT_TRUE(j["game_over"].get<bool>());
    // The run asked for 120 seconds, so a figure under 100 shows that the game over cut it short.
    EXPECT_LT(j["game_seconds"].get<double>(), 100.0) << "the run ends with the ride";
}

TEST(ModeReport, TheDailyEventCrashesTheRiderAfterItsThirtySeconds) {
    TempDir home;
    // At 28 seconds the event's thirty are not over yet, so it must still be running.
    auto j = ride(home, {"--mode", "daily", "--bike", "0", "--seconds", "28"});
    EXPECT_EQ(j["mode"], "daily");
    EXPECT_EQ(j["level"], 0);
    EXPECT_TRUE(j["daily_running"].get<bool>());
    // There are four variants, 0 to 3. The ride is given no seed, so each of them is accepted.
    EXPECT_GE(j["daily_variant"].get<int>(), 0);
    EXPECT_LT(j["daily_variant"].get<int>(), 4);
    // Five seconds past the limit the event must have ended by itself. The throttle plan keeps the
    // bike going until then.
    auto late =
        ride(home, {"--mode", "daily", "--bike", "0", "--autopilot", "throttle", "--seconds", "35", "--seed", "2"});
    EXPECT_FALSE(late["daily_running"].get<bool>());
    EXPECT_EQ(late["daily_result"], "Time is up!");
    EXPECT_TRUE(late["crashed"].get<bool>());
}

TEST(ModeReport, TrainingIsTheTestDriveOnBikeFourteen) {
    TempDir home;
    auto j = ride(home, {"--mode", "training", "--seconds", "6"});
    EXPECT_EQ(j["mode"], "training");
    // The mode picks level and bike itself. Both lie outside what --level (0 to 1000) and --bike
    // (0 to 13) accept, so they can't be asked for that way.
    EXPECT_EQ(j["level"], 3000);
    EXPECT_EQ(j["bike"], 14);
    // Each of the four targets will do, as the test doesn't fix which one is set.
    const std::string target = j["training_target"].get<std::string>();
    EXPECT_TRUE(target == "Target: Legs wide open" || target == "Target: Back foot rest" ||
                target == "Target: Flamingo" || target == "Target: Superman")
        << target;
}

TEST(ModeReport, UnknownModesAndMismatchedPlansAreRefused) {
    TempDir home;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Two cases pair a plan with the wrong kind of bike, one names no known mode, and two add an
    // option that would pick the scene or level a second time.
    for (const Case& c : {Case{{"--mode", "tandem"}, "unknown mode 'tandem'"},
                          Case{{"--mode", "bicycle", "--autopilot", "throttle"}, "not one for the bicycle"},
                          Case{{"--mode", "daily", "--autopilot", "pedal"}, "not one for a motorbike"},
                          Case{{"--mode", "bicycle", "--scene", "0"}, "cannot be combined"},
                          Case{{"--mode", "training", "--level", "3"}, "drop --level"}}) {
        std::vector<std::string> args = c.args;
        // The shared options go in front of the case's own. One second keeps the test short should
        // a case be accepted by mistake.
        args.insert(args.begin(), {"--headless", "--profile", home.file("p"), "--seconds", "1"});
        auto r = runWheelie(args, home.path().string());
        // Exit code 2 is the one for a refused command line, as opposed to a ride that failed.
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace wheelie
