// The window on a 1024x768 screen with no window manager: it opens inside the screen and
// centred, F11 covers the screen and F11 again brings back the windowed size and place. The
// X server says where the window really is; SDL alone would repeat what it asked for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "XGeometry.hpp"
#include "engine/app/Harness.hpp"

using namespace engine;

namespace {

constexpr int ScreenW = 1024, ScreenH = 768;

class SmallScreen : public ::testing::Test {
protected:
    void open(int width, int height) {
        RuntimeOptions o;
        o.headless = false;
        o.window.vsync = false;
        o.window.width = width;
        o.window.height = height;
        h = std::make_unique<Harness>(Harness::Builder{}, std::move(o));
        if (h->runtime.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
        if (h->runtime.headless()) GTEST_SKIP() << "no display";
        // Only an X server can say where the window really is.
        if (const char* driver = SDL_GetCurrentVideoDriver(); !driver || std::string_view(driver) != "x11")
            GTEST_SKIP() << "not on X11 (" << (driver ? driver : "no video driver") << ")";
        settle();
    }

    // A few frames with a pause between, so the X server has done what it was asked.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            h->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void pressF11() {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = SDL_SCANCODE_F11;
            e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            SDL_PushEvent(&e);
        }
        settle();
    }

    // The window's place on the screen as the X server has it.
    WindowRect onScreen() {
        const ServerGeometry g = serverGeometryOf(SDL_GL_GetCurrentWindow());
        EXPECT_TRUE(g.known) << "the X server cannot say where the window is";
        return {g.x, g.y, g.width, g.height};
    }

    // What the game draws into and lays its canvas on must be the window it really has.
    void expectDrawnAs(const WindowRect& real) {
        EXPECT_EQ(h->runtime.renderer().width(), real.width);
        EXPECT_EQ(h->runtime.renderer().height(), real.height);
        EXPECT_EQ(h->input().screenWidth(), real.width);
        EXPECT_EQ(h->input().screenHeight(), real.height);
    }

    std::unique_ptr<Harness> h;
};

} // namespace

TEST_F(SmallScreen, TheWindowOpensInsideTheScreenAndCentred) {
    struct Case {
        int width, height;
        WindowRect expected;
    } cases[] = {
        {1280, 720, {0, 96, 1024, 576}},  // the game's own size, too wide
        {800, 600, {112, 84, 800, 600}},  // asked for and fits: as asked
        {1600, 1600, {128, 0, 768, 768}}, // too tall
    };
    for (const Case& c : cases) {
        open(c.width, c.height);
        if (HasFatalFailure() || IsSkipped()) return;
        const WindowRect real = onScreen();
        EXPECT_EQ(real, c.expected) << c.width << "x" << c.height << " opened at " << real.x << "," << real.y << " "
                                    << real.width << "x" << real.height;
        expectDrawnAs(real);
        h.reset();
    }
}

TEST_F(SmallScreen, F11CoversTheScreenAndF11AgainBringsTheWindowBack) {
    open(800, 600);
    if (HasFatalFailure() || IsSkipped()) return;
    const WindowRect windowed = onScreen();
    ASSERT_EQ(windowed, (WindowRect{112, 84, 800, 600}));
    for (int round = 0; round < 2; ++round) {
        pressF11();
        EXPECT_TRUE(h->runtime.window()->fullscreen());
        EXPECT_EQ(h->prefs().getInt("fullscreen"), 1) << "the key is kept like the settings' switch";
        const WindowRect full = onScreen();
        EXPECT_EQ(full, (WindowRect{0, 0, ScreenW, ScreenH}))
            << "round " << round << ": " << full.x << "," << full.y << " " << full.width << "x" << full.height;
        expectDrawnAs(full);

        pressF11();
        EXPECT_FALSE(h->runtime.window()->fullscreen());
        EXPECT_EQ(h->prefs().getInt("fullscreen"), 0);
        const WindowRect back = onScreen();
        EXPECT_EQ(back, windowed) << "round " << round << ": " << back.x << "," << back.y << " " << back.width << "x"
                                  << back.height;
        expectDrawnAs(back);
    }
}
