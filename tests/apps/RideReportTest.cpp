// `wheelie --headless --level N --bike B --autopilot PLAN --seconds S --report`, run as the real
// program on a temp profile.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace wheelie {
namespace {

using engine::testing::TempDir;
using testing::runWheelie;

nlohmann::json ride(const TempDir& home, std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--profile", home.file("p"), "--report"});
    auto r = runWheelie(args, home.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = testing::linesOf(r.out);
    EXPECT_FALSE(lines.empty()) << r.err;
    return lines.empty() ? nlohmann::json{} : nlohmann::json::parse(lines.back());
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
}

TEST(RideReport, WheeliePlanLiftsTheFrontAndTheBikeIsStored) {
    TempDir home;
    auto j = ride(home, {"--level", "1", "--bike", "3", "--autopilot", "wheelie", "--seconds", "15"});
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["bike"], 3);
    EXPECT_GT(j["max_wheelie"].get<double>(), 30.0);
    EXPECT_LT(j["max_wheelie"].get<double>(), 90.0) << "the plan holds it below 60 or so";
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
    } cases[] = {{1, "Target: Wheelie 50m    "}, {2, "Target: Endo 20m    "}, {3, "Target: Drift 20m    "},
                 {4, "Target: Simple trick    "}};
    for (auto& c : cases) {
        engine::testing::TempDir home;
        auto j = ride(home, {"--level", std::to_string(c.level), "--bike", "0", "--autopilot", "auto", "--seconds", "60"});
        ASSERT_TRUE(j.is_object()) << c.level;
        EXPECT_EQ(j["level"], c.level);
        EXPECT_TRUE(j["won"].get<bool>()) << c.level;
        EXPECT_GT(j["coins"].get<int>(), 0) << c.level;
        ASSERT_TRUE(j.contains("target_line"));
        EXPECT_EQ(j["target_line"].get<std::string>().rfind(c.line, 0), 0u) << j["target_line"];
    }
}

} // namespace
} // namespace wheelie
