// Draws the controls panel in a real window (under Xvfb), at 100 % and at 200 % text with a
// clash showing, both pages, into garage_controls*.png in the build folder for a look at its
// legibility.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using garagefixture::Garage;

TEST(ControlsScreenshots, ThePanelAtBothTextSizes) {
    engine::RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    Garage g(std::move(o), nullptr);
    if (g.runtime->headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (g.runtime->headless()) GTEST_SKIP() << "no display";
    g.frames(30);

    auto shot = [&](const char* name) {
        std::filesystem::path out = std::filesystem::current_path() / (std::string("garage_") + name + ".png");
        g.runtime->renderer().requestScreenshot(out.string());
        g.frames(2);
        EXPECT_EQ(g.runtime->renderer().screenshotError(), "") << name;
        EXPECT_TRUE(std::filesystem::exists(out)) << name;
    };
    g.press("settingsbutton");
    shot("settings");
    g.press("controlsbutton");
    shot("controls");
    g.press("controlskeybackfire");
    g.key(engine::Key::Q);
    g.press("palettebutton");
    for (int i = 0; i < 4; ++i) g.press("textscalebutton");
    ASSERT_FLOAT_EQ(g.runtime->gui().textScale, 2.0f);
    g.frames(2);
    shot("controls200");
    g.press("controlspagebutton");
    shot("controls200_bicycle");
}
