// A ride recorded in a window (its sounds synthesised) plays again headless (silent) to the
// same state; a windowed replay shown from a point in rides the frames before it undrawn and
// draws from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/apps/ReportLine.hpp"
#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace wheelie {
namespace {

using engine::testing::TempDir;
using testing::lastReport;
using testing::runWheelie;

// The display the test runs under, passed on to the game, with the sanitizers' settings the
// test itself runs with (a windowed game under the leak checker reports the GL driver's own).
std::vector<std::string> display() {
    std::vector<std::string> env;
    for (const char* name : {"DISPLAY", "XAUTHORITY", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    return env;
}

TEST(ReplayWindow, AWindowedRecordingPlaysHeadlessToTheSameStateAndSeeksIn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on";
    TempDir home;
    const std::string file = home.file("window.rec");
    testing::Run rec = runWheelie({"--profile", home.file("p"), "--mode", "endless", "--autopilot", "auto", "--frames",
                                   "400", "--no-shadows", "--record", file, "--report"},
                                  home.path().string(), display());
    ASSERT_EQ(rec.exitCode, 0) << rec.err;
    nlohmann::json recorded = lastReport(rec);

    testing::Run played = runWheelie({"--headless", "--replay", file, "--report"}, home.path().string());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(lastReport(played)["state_hash"], recorded["state_hash"]);
    EXPECT_EQ(lastReport(played)["replay_matched"], true);

    const std::string shot = home.file("from4.png");
    testing::Run seek = runWheelie(
        {"--replay", file, "--replay-from", "4", "--frames", "200", "--no-shadows", "--screenshot", shot, "--report"},
        home.path().string(), display());
    ASSERT_EQ(seek.exitCode, 0) << seek.err;
    // 4 s of 0.02 s frames ridden undrawn, then the 200 counted ones to the end, where the ride
    // stands as it did when it was recorded.
    EXPECT_EQ(lastReport(seek)["replay_frames"], 400);
    EXPECT_EQ(lastReport(seek)["replay_matched"], true);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

} // namespace
} // namespace wheelie
