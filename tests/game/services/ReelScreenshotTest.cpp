// Draws a sponsor reel in a real window (under Xvfb) and writes sponsor_reel.png into the build
// folder for a look; the picture must show the reel's title over its scene and its rider.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Runtime.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SponsorReel.hpp"
#include "tests/play/ScreenCheck.hpp"

using namespace engine;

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
    world.renderer().requestScreenshot(file);
    world.renderer().captureNextFrame();
    world.runFrames(1);
    EXPECT_TRUE(std::filesystem::exists(file));
    const Image* img = world.renderer().capturedFrame();
    ASSERT_NE(img, nullptr);
    const int w = img->width, h = img->height;
    using screencheck::Box;
    EXPECT_GT(screencheck::distinctColours(*img, screencheck::whole(*img)), 8) << "one colour";
    // The title and the countdown in the top middle, the rider on the ground in the middle.
    EXPECT_GT(screencheck::inkShare(*img, Box{w * 3 / 10, h * 8 / 100, w * 4 / 10, h * 14 / 100}), 0.03) << "no title";
    EXPECT_GT(screencheck::unlikeSurroundings(*img, Box{w * 42 / 100, h * 44 / 100, w * 22 / 100, h * 27 / 100}), 0.1)
        << "no rider";
    EXPECT_GT(world.overlay().quads.size(), 10u);
    world.runFrames(600);
    EXPECT_TRUE(finished);
}
