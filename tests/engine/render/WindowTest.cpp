// The window's event pump, fed with SDL events as a desktop would send them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/app/Harness.hpp"

using namespace engine;

namespace {

// What a behaviour saw of the input during the last frame; edges are gone once a frame ends.
struct Probe : Behaviour {
    bool wHeld = false, wPressed = false, wReleased = false, upHeld = false, back = false;
    void update() override {
        const Input& in = input();
        wHeld = in.getKey(Key::W);
        wPressed = in.getKeyDown(Key::W);
        wReleased = in.getKeyUp(Key::W);
        upHeld = in.getKey(Key::Up);
        back = in.backPressed();
    }
};

class WindowPump : public ::testing::Test {
protected:
    Probe* seen = nullptr;
    // The build callback stores into seen while h is being constructed, so seen must stay declared
    // before h: members are initialised in declaration order, and the other way round its nullptr
    // initialiser would wipe the pointer afterwards.
    Harness h{[this](Scene& s) { seen = s.createObject("probe")->addComponent<Probe>(); },
              [] {
                  RuntimeOptions o;
                  o.headless = false;
                  // With vsync off a frame does not have to wait for the display's refresh.
                  o.window.vsync = false;
                  return o;
              }()};

    void SetUp() override {
        // A headless runtime on a machine with a display is a failure, without one a skip. The
        // failure check comes first because either macro returns, and gtest then leaves out the
        // test body.
        if (h.runtime.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
        if (h.runtime.headless()) GTEST_SKIP() << "no display";
        h.frames(1); // drains what the window manager sent on opening
    }
    // Only queues the event: SDL copies it, and input changes when the next h.frames(1) pumps the
    // queue. The window id is that of the window owning the current GL context.
    void key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
    }
    // The type alone tells a press from a release. The default which of 0 stands for an ordinary
    // mouse, while SDL_TOUCH_MOUSEID marks the clicks SDL makes up from touches.
    void mouse(Uint32 type, int x, int y, SDL_JoystickID which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = static_cast<Uint32>(which);
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void close() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
};

} // namespace

TEST_F(WindowPump, KeysReachInputWithTheirEdges) {
    key(SDL_SCANCODE_W, true);
    h.frames(1);
    EXPECT_TRUE(seen->wHeld);
    EXPECT_TRUE(seen->wPressed);
    // No event is queued for this frame, so the key stays held while its press edge goes.
    h.frames(1);
    EXPECT_TRUE(seen->wHeld);
    EXPECT_FALSE(seen->wPressed);
    key(SDL_SCANCODE_W, false);
    key(SDL_SCANCODE_UP, true);
    h.frames(1);
    EXPECT_FALSE(seen->wHeld);
    EXPECT_TRUE(seen->wReleased);
    EXPECT_TRUE(seen->upHeld);
}

TEST_F(WindowPump, EscapeAndTheCloseButtonAreTheBackKey) {
    key(SDL_SCANCODE_ESCAPE, true);
    h.frames(1);
    EXPECT_TRUE(seen->back);
    // Letting Escape go and seeing back fall to false first ensures that the next true can only
    // come from the close event.
    key(SDL_SCANCODE_ESCAPE, false);
    h.frames(1);
    EXPECT_FALSE(seen->back);

    close();
    h.frames(1);
    EXPECT_TRUE(seen->back);
    EXPECT_FALSE(h.runtime.window()->closeRequested()) << "one press is the back key only";
    close();
    h.frames(1);
    EXPECT_TRUE(h.runtime.window()->closeRequested()) << "a second press soon after means quit";
}

TEST_F(WindowPump, TheMouseIsPointerZeroAndPretendMouseFromTouchIsIgnored) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    h.frames(1);
    const Pointer* p = h.input().pointer(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->down);
    EXPECT_EQ(p->position, Vector2(100, 200));
    mouse(SDL_MOUSEBUTTONUP, 110, 210);
    h.frames(1);
    EXPECT_FALSE(h.input().mouseButton());

    // SDL_TOUCH_MOUSEID is an unsigned all-ones value; the cast to the signed parameter and the
    // cast back inside mouse() give the same bits again.
    mouse(SDL_MOUSEBUTTONDOWN, 300, 300, static_cast<SDL_JoystickID>(SDL_TOUCH_MOUSEID));
    h.frames(1);
    EXPECT_FALSE(h.input().mouseButton());
}

TEST_F(WindowPump, ScreenSizeFollowsTheWindow) {
    EXPECT_EQ(h.input().screenWidth(), h.runtime.window()->width());
    EXPECT_EQ(h.input().screenHeight(), h.runtime.window()->height());
    EXPECT_EQ(h.runtime.window()->settings().title, "wheelie");
}
