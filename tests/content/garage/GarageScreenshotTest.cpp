// Draws the garage's main panels in a real window (under Xvfb) and writes garage_*.png into
// the build folder for a look at their legibility.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/render/Renderer.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using garagefixture::Garage;

// One long tour through the panels, each picture taken from the state the presses before it left.
// The presses go by name and do not check that a button is visible, so a step left out may not
// fail the test but show the wrong panel in a picture.
TEST(GarageScreenshots, EachMainPanel) {
    engine::RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    // The store is filled before the garage is built, because the constructor loads the scene and
    // runs its first frames; coins, level and records are then there from the first drawing.
    auto store = engine::makeMemoryStore();
    store->setInt("coins", 48250);
    store->setInt("maxlevel", 12);
    store->setInt("unlocked3", 1);
    store->setFloat("myrecord", 86.4f);
    store->setInt("driftmeter", 37);
    Garage g(std::move(o), std::move(store));
    // A missing display skips the test, but a display that is set and still gives no window is a
    // real failure and must not hide as a skip.
    if (g.runtime->headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (g.runtime->headless()) GTEST_SKIP() << "no display";
    g.frames(60);

    auto shot = [&](const char* name) {
        std::filesystem::path out = std::filesystem::current_path() / (std::string("garage_") + name + ".png");
        // The request only asks for the picture; the frames after it draw and write it, so the
        // error and the file can be checked only afterwards.
        g.runtime->renderer().requestScreenshot(out.string());
        g.frames(2);
        EXPECT_EQ(g.runtime->renderer().screenshotError(), "") << name;
        EXPECT_TRUE(std::filesystem::exists(out)) << name;
    };
    shot("home");
    // The keyboard's highlight on the second menu button.
    g.key(engine::Key::Tab);
    g.key(engine::Key::Down);
    g.key(engine::Key::Down);
    shot("keyboard");
    g.press("playbutton");
    shot("levelwindow");
    g.press("hintok");
    g.press("seriesbutton1");
    shot("levels");
    g.press("level1");
    shot("bikeselection");
    // The panels are nested, so they are closed from the innermost outwards: bike selection, then
    // levels, then the level window.
    g.press("bikeselectionback");
    g.press("levelwindow2back");
    g.press("levelwindowback");
    g.press("modesbutton");
    shot("modes");
    g.press("levelmenuback");
    g.press("customisebutton");
    shot("customise");
    g.press("openpartsmenu");
    g.press("partcategory3");
    g.press("buyparts2");
    shot("parts");
    g.press("partsmenuback");
    g.press("customisebutton");
    g.press("openupgradesmenu");
    shot("upgrades");
    g.press("upgradeskehysback");
    g.press("primarybackbutton");
    g.press("statsbutton");
    shot("tuning");
    g.press("statspohjaback");
    g.press("recordsbutton");
    shot("records");
    g.press("mystatswindowback");
    // Three steps along the turntable bring up another bike before the sell menu is opened.
    g.press("nextbike");
    g.press("nextbike");
    g.press("nextbike");
    g.press("customisebutton");
    g.press("opensellmenu");
    shot("sell");
    g.press("sellmenuback");
    g.press("primarybackbutton");
    g.press("nextbike");
    g.frames(20);
    shot("unlock");
    g.press("settingsbutton");
    g.press("deletebutton");
    shot("delete");
    g.press("deleteno");
    shot("settings");
    g.press("settingsmenuback");

    // The achievements with one waiting to be claimed and one claimed, and the boards with no
    // server behind them.
    g.prefs().setInt("paidpart", 12);
    // The first entry is marked as already claimed, while the count of 12 set just before gives
    // another one that has reached its target of 10. Both are stored before the window is opened.
    g.prefs().setInt("achidone1", 1);
    g.prefs().setFloat("myrecord", 1200);
    g.press("achievementsbutton");
    shot("achievements");
    g.press("myachwindowback");
    g.press("leaderboardsbutton");
    g.press("board0");
    shot("leaderboards");
    g.press("rankingwindowback");
    // The bike on show is chosen through the store, so the garage has to be loaded again before
    // the change is seen.
    g.prefs().setInt("mopo", 0);
    g.reload();
    g.press("customisebutton");
    g.press("openhelmetmenu");
    g.press("helmetbutton5");
    g.frames(40);
    shot("helmet");
    g.press("drivermenuback");
    g.press("customisebutton");
    g.press("opencolorshop");
    g.press("bodycolour2");
    g.press("rimscolour4");
    g.frames(30);
    shot("colorshop");
    g.press("colorshopback");

    // Every visible piece at its top option, seen from the side as the turntable comes round.
    for (int c : {3, 4, 5, 9, 12, 13, 14}) g.prefs().setInt("3parts" + std::to_string(c), 5);
    // The part options were stored under keys that begin with 3, so bike 3 has to be the one on
    // show, and the reload has to come after both.
    g.prefs().setInt("mopo", 3);
    g.reload();
    shot("pieces");
}
