// `wheelie --headless --mode NAME --autopilot PLAN --seconds S --report`: each mode ride as its
// button starts it, with the mode's own figures after the ride's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace wheelie {
namespace {

using engine::testing::TempDir;
using testing::runWheelie;

// The parsed object sorts its keys by name, so the order in which fields were written can be
// checked only in `line`.
struct Report {
    nlohmann::json j;
    std::string line;
};

// Rides given the same `home` share one profile, and so its coins. The EXPECTs do not stop a test:
// with no output `j` stays null, which the is_object() assertions of the callers catch.
Report ride(const TempDir& home, std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--profile", home.file("p"), "--report"});
    auto r = runWheelie(args, home.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = testing::linesOf(r.out);
    EXPECT_FALSE(lines.empty()) << r.err;
    if (lines.empty()) return {};
    return {nlohmann::json::parse(lines.back()), lines.back()};
}

TEST(MotorbikeModeReport, TheDragRaceReportsItsReactionAndRunTimeLast) {
    TempDir home;
    Report r = ride(home, {"--mode", "drag", "--autopilot", "drag", "--bike", "8", "--seconds", "60"});
    ASSERT_TRUE(r.j.is_object());
    EXPECT_EQ(r.j["level"], 999);
    // Accepts 0.23 to 0.29 seconds.
    EXPECT_NEAR(r.j["reaction_time"].get<double>(), 0.26, 0.03) << "launched a quarter second after Go!";
    EXPECT_GT(r.j["run_time"].get<double>(), 5);
    EXPECT_LT(r.j["run_time"].get<double>(), 30);
    EXPECT_EQ(r.j["coins"], 5000);
    EXPECT_EQ(r.j["false_start"], false);
    // The ride's own fields stay first; the mode's come after them.
    EXPECT_LT(r.line.find("allocations_per_step"), r.line.find("reaction_time"));
    // These are positions in the raw text, so a smaller one means the field was written earlier.
    EXPECT_LT(r.line.find("reaction_time"), r.line.find("run_time"));
}

TEST(MotorbikeModeReport, ThrottleThroughTheLightsIsAFalseStartWithNoTimeAndNoPay) {
    TempDir home;
    Report r = ride(home, {"--mode", "drag", "--autopilot", "dragjump", "--bike", "8", "--seconds", "40"});
    ASSERT_TRUE(r.j.is_object());
    EXPECT_EQ(r.j["false_start"], true);
    // The field is still in the report after a false start, but holds null, so a reader can tell
    // "no time" from a time of 0.
    EXPECT_TRUE(r.j["run_time"].is_null());
    EXPECT_EQ(r.j["coins"], 0);
    // The next, clean run is timed and paid.
    Report clean = ride(home, {"--mode", "drag", "--autopilot", "drag", "--bike", "8", "--seconds", "40"});
    EXPECT_EQ(clean.j["false_start"], false);
    EXPECT_GT(clean.j["run_time"].get<double>(), 5);
    // This ride uses the profile of the false start, so a balance of exactly 5000 also shows that
    // the first ride left no coins behind.
    EXPECT_EQ(clean.j["coins"], 5000);
}

// A null `figure` means the mode has none to look for; the city ride is then checked only for its
// level and for the absence of the drag race's figures.
TEST(MotorbikeModeReport, EachModeGivesItsFigure) {
    struct Case {
        const char* mode;
        const char* figure;
        int level;
    } cases[] = {{"blocks", "blocks", 0},
                 {"lava", "blocks", 101},
                 {"wheeliechallenge", "markers", 0},
                 {"survival", "survival_time", 999},
                 {"city", nullptr, 0}};
    for (const Case& c : cases) {
        TempDir home;
        // The mode's name doubles as the name of the autopilot plan that rides it.
        Report r = ride(home, {"--mode", c.mode, "--autopilot", c.mode, "--bike", "8", "--seconds", "20"});
        ASSERT_TRUE(r.j.is_object()) << c.mode;
        EXPECT_EQ(r.j["level"], c.level) << c.mode;
        if (c.figure) { EXPECT_TRUE(r.j.contains(c.figure)) << c.mode; }
        // The two times belong to the drag race, and must be absent here, not merely null.
        for (const char* other : {"reaction_time", "run_time"}) EXPECT_FALSE(r.j.contains(other)) << c.mode;
    }
}

// Both refusals end with exit code 2. A mode brings its own level (the drag race reports 999), so
// naming one beside it is an error rather than an override.
TEST(MotorbikeModeReport, AnUnknownModeOrOneWithALevelIsRefused) {
    TempDir home;
    auto r = runWheelie({"--headless", "--profile", home.file("p"), "--mode", "bowling"}, home.path().string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown mode 'bowling'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("drag"), std::string::npos) << "the known modes are listed";
    r = runWheelie({"--headless", "--profile", home.file("p"), "--mode", "drag", "--level", "3"}, home.path().string());
    EXPECT_EQ(r.exitCode, 2);
}

} // namespace
} // namespace wheelie
