// `wheelie --headless --level N --bike B --autopilot PLAN --seconds S --report`, run as the real
// program on a temp profile.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/apps/ReportLine.hpp"
#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace wheelie {
namespace {

using engine::testing::TempDir;
using testing::runWheelie;

nlohmann::json ride(const TempDir& home, std::vector<std::string> args) {
    return testing::reportOf(home, std::move(args));
}

TEST(RideReport, FullThrottleRidesTheRealScene) {
    TempDir home;
    auto j = ride(home, {"--level", "1", "--bike", "0", "--autopilot", "throttle", "--seconds", "12"});
    ASSERT_TRUE(j.is_object());
    for (const char* k : {"level", "bike", "plan", "game_seconds", "wall_seconds", "physics_steps", "max_speed",
                          "max_wheelie", "min_endo", "coins", "crashed", "won", "allocations_per_step"})
        EXPECT_TRUE(j.contains(k)) << k;
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["bike"], 0);
    EXPECT_EQ(j["plan"], "throttle");
    EXPECT_NEAR(j["game_seconds"].get<double>(), 12.0, 0.03);
    EXPECT_NEAR(j["physics_steps"].get<int>(), 600, 2);
    EXPECT_GT(j["max_speed"].get<double>(), 40.0) << "the bike rode off";
    EXPECT_FALSE(j["crashed"].get<bool>());
    // The time from the process start to the first ride step is reported (its size is the
    // benchmarks' business).
    ASSERT_TRUE(j.contains("startup_seconds"));
    EXPECT_GT(j["startup_seconds"].get<double>(), 0.0);
    // The physics state at the end, last on the line; the same ride again ends in the same state.
    ASSERT_TRUE(j.contains("state_hash"));
    EXPECT_EQ(j["state_hash"].get<std::string>().size(), 16u);
    TempDir again;
    auto k = ride(again, {"--level", "1", "--bike", "0", "--autopilot", "throttle", "--seconds", "12"});
    EXPECT_EQ(k["state_hash"], j["state_hash"]);
}

TEST(RideReport, WheeliePlanLiftsTheFrontAndTheBikeIsStored) {
    TempDir home;
    auto j = ride(home, {"--level", "1", "--bike", "3", "--autopilot", "wheelie", "--seconds", "15"});
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["bike"], 3);
    EXPECT_GT(j["max_wheelie"].get<double>(), 30.0);
    EXPECT_LT(j["max_wheelie"].get<double>(), 90.0) << "the plan holds it below 60 or so";
}

// The figures a reviewer reads at a player's frame rate, with and without a plan.
TEST(RideReport, AtAPlayersFrameRateTheBikeStaysOnTheRoad) {
    TempDir home;
    for (std::vector<std::string> plan :
         {std::vector<std::string>{"--autopilot", "throttle"}, std::vector<std::string>{}}) {
        std::vector<std::string> args{"--level",    "1",   "--bike",         "0",  "--seconds", "5",
                                      "--frame-hz", "144", "--frame-jitter", "0.3"};
        args.insert(args.end(), plan.begin(), plan.end());
        auto j = ride(home, args);
        ASSERT_TRUE(j.is_object());
        EXPECT_NEAR(j["physics_steps"].get<int>(), 250, 2);
        EXPECT_LT(j["max_speed"].get<double>(), 80.0) << "no fall through the road";
        EXPECT_FALSE(j["crashed"].get<bool>());
        if (!plan.empty()) { EXPECT_GT(j["distance"].get<double>(), 20.0); }
    }
}

// With no --seconds the report comes when the ride ends, and tells this ride's coins from the balance.
TEST(RideReport, ARideWithoutALengthEndsWithTheWin) {
    TempDir home;
    auto first = ride(home, {"--level", "1", "--bike", "0", "--autopilot", "auto"});
    ASSERT_TRUE(first.is_object());
    EXPECT_TRUE(first["won"].get<bool>());
    EXPECT_LT(first["game_seconds"].get<double>(), 60.0);
    EXPECT_GT(first["coins_earned"].get<int>(), 0);
    EXPECT_EQ(first["coins_earned"], first["coins"]) << "a fresh profile";
    auto second = ride(home, {"--level", "1", "--bike", "0", "--autopilot", "auto"});
    EXPECT_EQ(second["coins"].get<int>(), first["coins"].get<int>() + second["coins_earned"].get<int>());
}

// How the ride stood at its end: speed, the body's pitch and roll off upright, the resets, and
// the end window's title for each way a ride ends.
TEST(RideReport, TheEndOfTheRideIsReported) {
    struct Case {
        std::vector<std::string> args;
        const char* title;
    } cases[] = {
        {{"--autopilot", "throttle", "--seconds", "6"}, ""},
        {{"--autopilot", "auto"}, "Level complete!"},
        {{"--autopilot", "throttle"}, "You crashed"}, // the level clock runs out
    };
    for (auto& c : cases) {
        TempDir home;
        std::vector<std::string> args{"--level", "1", "--bike", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto j = ride(home, args);
        ASSERT_TRUE(j.is_object());
        SCOPED_TRACE(j.dump());
        for (const char* k : {"final_speed", "final_pitch", "final_roll", "resets", "end_title"})
            ASSERT_TRUE(j.contains(k)) << k;
        EXPECT_EQ(j["end_title"], c.title);
        EXPECT_EQ(j["resets"], 0);
        if (std::string(c.title).empty()) {
            EXPECT_GT(j["final_speed"].get<double>(), 15.0);
            EXPECT_NEAR(j["final_pitch"].get<double>(), 0.0, 3.0);
            EXPECT_NEAR(j["final_roll"].get<double>(), 0.0, 3.0);
        }
    }
}

TEST(RideReport, BadPlansAndRangesAreRefused) {
    TempDir home;
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"--headless", "--autopilot", "loop"}, "throttle, wheelie, endo, drift, auto"},
        {{"--headless", "--level", "1001"}, "0 to 1000"},
        {{"--headless", "--bike", "14"}, "0 to 13"},
        {{"--headless", "--bike", "2", "--scene", "1"}, "cannot be combined"},
        {{"--headless", "--frame-hz", "5"}, "10 to 1000"},
        {{"--headless", "--frame-jitter", "1.5"}, "0 to 0.9"},
    };
    for (auto& c : cases) {
        auto r = runWheelie(c.args, home.path().string());
        EXPECT_EQ(r.exitCode, 2) << c.fragment;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace wheelie

namespace wheelie {
namespace {

// The first four levels, each with its own kind of target, are won by the plan that fits it.
TEST(RideReport, AutoPlanWinsTheFirstFourLevels) {
    struct Case {
        int level;
        const char* line;
    } cases[] = {{1, "Target: Wheelie 50m    "},
                 {2, "Target: Endo 20m    "},
                 {3, "Target: Drift 20m    "},
                 {4, "Target: Simple trick    "}};
    for (auto& c : cases) {
        engine::testing::TempDir home;
        auto j =
            ride(home, {"--level", std::to_string(c.level), "--bike", "0", "--autopilot", "auto", "--seconds", "60"});
        ASSERT_TRUE(j.is_object()) << c.level;
        EXPECT_EQ(j["level"], c.level);
        EXPECT_TRUE(j["won"].get<bool>()) << c.level;
        EXPECT_GT(j["coins"].get<int>(), 0) << c.level;
        ASSERT_TRUE(j.contains("target_line"));
        EXPECT_EQ(j["target_line"].get<std::string>().rfind(c.line, 0), 0u) << j["target_line"];
    }
}

// A store holding records that are not numbers (NaN, an infinity, brought in by an import)
// still gives a report line every JSON reader takes: such a figure is null.
TEST(RideReport, RecordsThatAreNotNumbersComeOutAsNull) {
    TempDir home;
    const std::string file = home.file("odd.json");
    engine::testing::writeAll(file, R"({"format": "wheelie-progress", "version": 1, "keys": {
        "endlessrecord2a": {"float": "NaN"}, "myrecord": {"float": "Infinity"}, "ennatystime": {"float": "-Infinity"}}})");
    auto imported = runWheelie({"progress", "import", file, "--profile", home.file("p")}, home.path().string());
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    auto r = runWheelie({"--headless", "--profile", home.file("p"), "--mode", "endless", "--autopilot", "auto",
                         "--seconds", "3", "--report"},
                        home.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = testing::linesOf(r.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json report = nlohmann::json::parse(lines.back(), nullptr, false);
    ASSERT_TRUE(report.is_object()) << lines.back();
    ASSERT_TRUE(report.contains("endless_record")) << lines.back();
    EXPECT_TRUE(report["endless_record"].is_null()) << report["endless_record"];
    for (const char* field : {"level", "bike", "plan", "game_seconds", "physics_steps", "coins", "won", "state_hash",
                              "ride_wheelie_record", "endless_distance", "ghost_record_time"})
        EXPECT_TRUE(report.contains(field)) << field;
}

} // namespace
} // namespace wheelie
