// The paint shop open over the turntable, and the painted bike in a ride, in a real window
// (under Xvfb): build/paint_shop.png, paint_rider.png and paint_ride.png. Each must show a drawn
// scene with its texts inked and the bike drawn where the camera puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/render/Renderer.hpp"
#include "tests/content/garage/GarageFixture.hpp"
#include "tests/play/ScreenCheck.hpp"

using garagefixture::Garage;

TEST(PaintScreenshots, ThePaintShopAndThePaintedBikeInARide) {
    engine::RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    auto store = engine::makeMemoryStore();
    store->setInt("shadow", 1);
    Garage g(std::move(o), std::move(store));
    if (g.runtime->headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (g.runtime->headless()) GTEST_SKIP() << "no display";
    g.frames(30);

    auto shot = [&](const char* name, std::initializer_list<const char*> texts) {
        std::filesystem::path out = std::filesystem::current_path() / (std::string("paint_") + name + ".png");
        g.runtime->renderer().requestScreenshot(out.string());
        g.runtime->renderer().captureNextFrame();
        g.frames(2);
        EXPECT_EQ(g.runtime->renderer().screenshotError(), "") << name;
        EXPECT_TRUE(std::filesystem::exists(out)) << name;
        const engine::Image* img = g.runtime->renderer().capturedFrame();
        ASSERT_NE(img, nullptr) << name;
        EXPECT_GT(screencheck::distinctColours(*img, screencheck::whole(*img)), 60) << name << " shows no scene";
        for (const char* text : texts)
            EXPECT_TRUE(screencheck::textInked(g.scene(), *img, text)) << name << ": no \"" << text << "\"";
        // The bike on the turntable, or the ridden one once the ride is loaded; the settings and
        // the gas window cover the turntable.
        if (std::string(name) == "settings" || std::string(name) == "gas") return;
        engine::SceneObject* bike = g.find(std::string(name) == "ride" ? "mopo" : "mopo33");
        engine::Camera* cam = g.runtime->renderer().currentCamera();
        ASSERT_TRUE(bike && cam) << name;
        screencheck::Box box = screencheck::screenBoxOf(*bike, *cam, img->width, img->height);
        EXPECT_GT(box.w * box.h, 60 * 60) << name << ": the bike is not in front of the camera";
        EXPECT_GT(screencheck::unlikeSurroundings(*img, box), 0.15) << name << ": the bike is not drawn";
    };
    g.press("customisebutton");
    g.press("openpaintmenu");
    g.press("selectchassispaint");
    auto slide = [&](const char* name, float v) { g.find(name)->getComponent<engine::Slider>()->setValue(v); };
    slide("Slider1c", 0.05f);
    slide("Slider2c", 0.95f);
    slide("Slider3c", 0.55f);
    g.press("selectvanne1paint");
    g.press("specialpaint1");
    g.press("selectvanne2paint");
    g.press("specialpaint1");
    g.frames(40);
    shot("shop", {"Paint", "Chassis", "Gold"});
    g.press("savepaintbutton");
    g.press("customisebutton");
    g.press("openhelmetmenu");
    g.press("helmetbutton5");
    shot("rider", {"Helmet", "Worn in every ride."});
    g.press("drivermenuback");
    g.press("settingsbutton");
    shot("settings", {"Settings"});
    g.press("settingsmenuback");
    g.press("gasbutton");
    shot("gas", {"Gas left: 0"});
    g.press("coinoffersclose");

    g.runtime->scenes().loadScene(1);
    g.frames(90);
    shot("ride", {"km/h", "reset"});
}
