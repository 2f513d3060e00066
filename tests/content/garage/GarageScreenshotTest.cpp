// Draws the garage's main panels in a real window (under Xvfb) and writes garage_*.png into
// the build folder for a look at their legibility. Each picture must show a scene (not a
// cleared window), its texts inked where they are laid out, and the bike on the turntable where
// the camera puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>

#include "engine/render/Renderer.hpp"
#include "tests/content/garage/GarageFixture.hpp"
#include "tests/play/ScreenCheck.hpp"

using garagefixture::Garage;

TEST(GarageScreenshots, EachMainPanel) {
    engine::RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    auto store = engine::makeMemoryStore();
    store->setInt("coins", 48250);
    store->setInt("maxlevel", 12);
    store->setInt("unlocked3", 1);
    store->setFloat("myrecord", 86.4f);
    store->setInt("driftmeter", 37);
    Garage g(std::move(o), std::move(store));
    if (g.runtime->headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (g.runtime->headless()) GTEST_SKIP() << "no display";
    g.frames(60);

    // The turntable is in view on these; the other panels cover it.
    const std::set<std::string> bikeInView = {"home", "keyboard", "unlock", "helmet", "colorshop", "pieces"};
    auto shot = [&](const char* name, std::initializer_list<const char*> texts) {
        std::filesystem::path out = std::filesystem::current_path() / (std::string("garage_") + name + ".png");
        engine::Renderer& r = g.runtime->renderer();
        r.requestScreenshot(out.string());
        r.captureNextFrame();
        g.frames(2);
        EXPECT_EQ(r.screenshotError(), "") << name;
        EXPECT_TRUE(std::filesystem::exists(out)) << name;
        const engine::Image* img = r.capturedFrame();
        ASSERT_NE(img, nullptr) << name;
        EXPECT_GT(screencheck::distinctColours(*img, screencheck::whole(*img)), 60) << name << " shows no scene";
        for (const char* text : texts)
            EXPECT_TRUE(screencheck::textInked(g.scene(), *img, text)) << name << ": no \"" << text << "\"";
        if (bikeInView.count(name)) {
            engine::SceneObject* bike = g.find("mopo33");
            ASSERT_TRUE(bike && r.currentCamera()) << name;
            screencheck::Box box = screencheck::screenBoxOf(*bike, *r.currentCamera(), img->width, img->height);
            EXPECT_GT(box.w * box.h, 100 * 100) << name << ": the bike is not in front of the camera";
            EXPECT_GT(screencheck::unlikeSurroundings(*img, box), 0.15) << name << ": the bike is not drawn";
        }
    };
    shot("home", {"PLAY", "Sprig 125", "Performance", "48 250"});
    // The keyboard's highlight on the second menu button.
    g.key(engine::Key::Tab);
    g.key(engine::Key::Down);
    g.key(engine::Key::Down);
    shot("keyboard", {"PLAY", "Modes"});
    g.press("playbutton");
    shot("levelwindow", {"Choose a ride", "Levels"});
    g.press("hintok");
    g.press("seriesbutton1");
    shot("levels", {"Levels", "12"});
    g.press("level1");
    shot("bikeselection", {"Choose a ride", "Back"});
    g.press("bikeselectionback");
    g.press("levelwindow2back");
    g.press("levelwindowback");
    g.press("modesbutton");
    shot("modes", {"Drag race", "Survival", "Endless run"});
    g.press("levelmenuback");
    g.press("customisebutton");
    shot("customise", {"Customise", "Parts", "Sell bike"});
    g.press("openpartsmenu");
    g.press("partcategory3");
    g.press("buyparts2");
    shot("parts", {"Parts", "Air filter", "Exhaust"});
    g.press("partsmenuback");
    g.press("customisebutton");
    g.press("openupgradesmenu");
    shot("upgrades", {"Upgrades", "Motor", "Turbo"});
    g.press("upgradeskehysback");
    g.press("primarybackbutton");
    g.press("statsbutton");
    shot("tuning", {"Tuning", "Gearing", "Tyre pressure"});
    g.press("statspohjaback");
    g.press("recordsbutton");
    shot("records", {"My records", "Drifting record: 37M."});
    g.press("mystatswindowback");
    g.press("nextbike");
    g.press("nextbike");
    g.press("nextbike");
    g.press("customisebutton");
    g.press("opensellmenu");
    shot("sell", {"Sell"});
    g.press("sellmenuback");
    g.press("primarybackbutton");
    g.press("nextbike");
    g.frames(20);
    shot("unlock", {"Unlock", "50 000", "Bogtrotter 450"});
    g.press("settingsbutton");
    g.press("deletebutton");
    shot("delete", {"Settings"});
    g.press("deleteno");
    shot("settings", {"Settings"});
    g.press("settingsmenuback");

    // The achievements with one waiting to be claimed and one claimed, and the boards with no
    // server behind them.
    g.prefs().setInt("paidpart", 12);
    g.prefs().setInt("achidone1", 1);
    g.prefs().setFloat("myrecord", 1200);
    g.press("achievementsbutton");
    shot("achievements", {"Achievements", "Wheelie of 5000 m", "1200/5000"});
    g.press("myachwindowback");
    g.press("leaderboardsbutton");
    g.press("board0");
    shot("leaderboards", {"Leaderboards", "Leaderboard unavailable", "Longest wheelie"});
    g.press("rankingwindowback");
    g.prefs().setInt("mopo", 0);
    g.reload();
    g.press("customisebutton");
    g.press("openhelmetmenu");
    g.press("helmetbutton5");
    g.frames(40);
    shot("helmet", {"Helmet", "Classic", "Flame"});
    g.press("drivermenuback");
    g.press("customisebutton");
    g.press("opencolorshop");
    g.press("bodycolour2");
    g.press("rimscolour4");
    g.frames(30);
    shot("colorshop", {"Colour sets", "Body", "Rims"});
    g.press("colorshopback");

    // Every visible piece at its top option, seen from the side as the turntable comes round.
    for (int c : {3, 4, 5, 9, 12, 13, 14}) g.prefs().setInt("3parts" + std::to_string(c), 5);
    g.prefs().setInt("mopo", 3);
    g.reload();
    shot("pieces", {"Thunderkeg 1200", "170"});
}
