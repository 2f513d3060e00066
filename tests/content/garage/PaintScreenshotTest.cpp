// The paint shop open over the turntable, and the painted bike in a ride, in a real window
// (under Xvfb): build/paint_shop.png, paint_rider.png and paint_ride.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using garagefixture::Garage;

TEST(PaintScreenshots, ThePaintShopAndThePaintedBikeInARide) {
    engine::RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    auto store = engine::makeMemoryStore();
    // The shadow setting goes in before the garage is built, and the store is moved into it, so
    // this pointer can't be used afterwards.
    store->setInt("shadow", 1);
    Garage g(std::move(o), std::move(store));
    // A window was asked for, so running headless here means none opened: a failure where DISPLAY
    // is set, a skip where it isn't.
    if (g.runtime->headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (g.runtime->headless()) GTEST_SKIP() << "no display";
    g.frames(30);

    auto shot = [&](const char* name) {
        std::filesystem::path out = std::filesystem::current_path() / (std::string("paint_") + name + ".png");
        // The request is served while frames run, so two frames pass before the error text and the
        // file are looked at.
        g.runtime->renderer().requestScreenshot(out.string());
        g.frames(2);
        EXPECT_EQ(g.runtime->renderer().screenshotError(), "") << name;
        EXPECT_TRUE(std::filesystem::exists(out)) << name;
    };
    g.press("customisebutton");
    g.press("openpaintmenu");
    g.press("selectchassispaint");
    // Slider 2 drives blue and slider 3 green, so the values below mix red 0.05, green 0.55, blue
    // 0.95.
    auto slide = [&](const char* name, float v) { g.find(name)->getComponent<engine::Slider>()->setValue(v); };
    slide("Slider1c", 0.05f);
    slide("Slider2c", 0.95f);
    slide("Slider3c", 0.55f);
    // A special paint goes on the area selected last, so each rim is selected before its paint
    // button is pressed.
    g.press("selectvanne1paint");
    g.press("specialpaint1");
    g.press("selectvanne2paint");
    g.press("specialpaint1");
    g.frames(40);
    shot("shop");
    g.press("savepaintbutton");
    g.press("customisebutton");
    g.press("openhelmetmenu");
    g.press("helmetbutton5");
    shot("rider");
    g.press("drivermenuback");
    g.press("settingsbutton");
    shot("settings");
    g.press("settingsmenuback");
    g.press("gasbutton");
    shot("gas");
    g.press("coinoffersclose");

    g.runtime->scenes().loadScene(1);
    // Long enough for the rider to be dressed, which happens a second into the ride, so helmet 5
    // is in the picture.
    g.frames(90);
    shot("ride");
}
