// Draws a sponsor reel in a real window (under Xvfb) and writes sponsor_reel.png into the build
// folder for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Runtime.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SponsorReel.hpp"

using namespace engine;

// Opens a runtime with a real window, starts a rewarded reel in an empty scene, saves a picture of
// it part-way and runs on until the reel reports that it finished. Without a display the test is
// skipped, but a set DISPLAY with a headless runtime counts as a failure.
TEST(ReelScreenshot, FillsTheWindowAndCountsDown) {
    RuntimeOptions o;
    o.headless = false;
    o.echoLog = false;
    o.window.vsync = false;
    Runtime world(std::move(o));
    if (world.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (world.headless()) GTEST_SKIP() << "no display";
    world.scenes().add(0, "empty", [](Scene&) {});
    ASSERT_TRUE(world.scenes().loadNow(0));
    AdService ads;
    bool finished = false;
    ads.show(world.scene(), "rewardedVideo", [&](ShowResult r) { finished = r == ShowResult::Finished; });
    world.runFrames(200);
    const std::string file = (std::filesystem::current_path() / "sponsor_reel.png").string();
    // Asked for before the single frame below, because the file is looked for straight after it.
    world.renderer().requestScreenshot(file);
    world.runFrames(1);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(world.overlay().quads.size(), 10u);
    world.runFrames(600);
    EXPECT_TRUE(finished);
}
