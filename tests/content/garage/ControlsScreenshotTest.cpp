// Draws the controls panel in a real window (under Xvfb), at 100 % and at 200 % text with a
// clash showing, both pages, into garage_controls*.png in the build folder for a look at its
// legibility. Each must show a drawn scene with the panel's texts inked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/render/Renderer.hpp"
#include "tests/content/garage/GarageFixture.hpp"
#include "tests/play/ScreenCheck.hpp"

using garagefixture::Garage;

TEST(ControlsScreenshots, ThePanelAtBothTextSizes) {
    engine::RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    Garage g(std::move(o), nullptr);
    if (g.runtime->headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (g.runtime->headless()) GTEST_SKIP() << "no display";
    g.frames(30);

    auto shot = [&](const char* name, std::initializer_list<const char*> texts) {
        std::filesystem::path out = std::filesystem::current_path() / (std::string("garage_") + name + ".png");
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
    };
    g.press("settingsbutton");
    shot("settings", {"Settings"});
    g.press("controlsbutton");
    shot("controls", {"Motorbike controls", "Throttle", "Right / D", "Text size: 100 %"});
    g.press("controlskeybackfire");
    g.key(engine::Key::Q);
    g.press("palettebutton");
    for (int i = 0; i < 4; ++i) g.press("textscalebutton");
    ASSERT_FLOAT_EQ(g.runtime->gui().textScale, 2.0f);
    g.frames(2);
    shot("controls200", {"Warning: gear down and backfire share a key.", "Text size: 200 %", "Throttle"});
    g.press("controlspagebutton");
    shot("controls200_bicycle", {"Bicycle controls", "Pedal", "W / Up"});
}
