// A replay in a window, driven by the viewer's keys as SDL delivers them: Space pauses and
// resumes, Right seeks 5 s every time even while the recording holds Right as its throttle,
// and the line along the bottom stays one line at every speed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "apps/wheelie/Replay.hpp"
#include "apps/wheelie/ReplayViewer.hpp"
#include "engine/app/Harness.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/engine/store/TempDir.hpp"

using namespace engine;
using wheelie::ReplayPlayer;
using wheelie::ReplayViewer;

namespace {

// What the ride saw of the input each frame it ran.
struct RideProbe : Behaviour {
    int frames = 0, rightHeld = 0, spaceSeen = 0;
    void update() override {
        ++frames;
        if (input().getKey(Key::Right)) ++rightHeld;
        if (input().getKey(Key::Space) || input().getKeyDown(Key::Space)) ++spaceSeen;
    }
};

// A minute of a ride with the throttle (Right) held the whole way, as a player records it.
std::string recordThrottleHeld(const engine::testing::TempDir& dir) {
    Harness h;
    auto* recorder = h.runtime.addSystem(std::make_unique<wheelie::ReplayRecorder>(h.input()));
    h.input().setKey(Key::Right, true);
    for (int i = 0; i < 3000; ++i) {
        recorder->frame(0.02);
        h.frames(1);
    }
    wheelie::ReplayInfo info;
    info.build = wheelie::buildHash();
    const std::string file = dir.file("held.rec");
    std::string why;
    EXPECT_TRUE(recorder->write(file, info, why)) << why;
    return file;
}

void push(Uint32 type, SDL_Scancode sc, Uint32 window) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.windowID = window;
    SDL_PushEvent(&e);
}

void tap(SDL_Scancode sc, Uint32 window) {
    push(SDL_KEYDOWN, sc, window);
    push(SDL_KEYUP, sc, window);
}

} // namespace

TEST(ReplayViewer, SpaceResumesRightSeeksEveryTimeAndTheLineFitsAtAQuarterPace) {
    engine::testing::TempDir dir;
    const std::string file = recordThrottleHeld(dir);

    RideProbe* ride = nullptr;
    RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    Harness h(
        [&](Scene& s) {
            ui::canvas(s);
            ride = s.createObject("probe")->addComponent<RideProbe>();
        },
        std::move(o));
    if (h.runtime.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (h.runtime.headless()) GTEST_SKIP() << "no display";
    h.frames(2);
    const int before = ride->frames;

    wheelie::ReplayInfo info;
    std::string why;
    auto owned = ReplayPlayer::open(file, h.input(), info, why);
    ASSERT_TRUE(owned) << why;
    ReplayPlayer* player = h.runtime.addSystem(std::move(owned));
    ReplayViewer viewer(*player, h.runtime, 1, false);

    // The viewer's keys, at a person's pace, from beside the game's loop; `shown` is how far
    // the replay had got after its last frame, as the loop saw it.
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    std::atomic<double> shown{0}, beforeSeeks{-1};
    std::thread viewerHands([&, window] {
        auto at = [start = std::chrono::steady_clock::now()](double s) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(s)));
        };
        at(0.4), tap(SDL_SCANCODE_SPACE, window); // pause
        at(0.9), tap(SDL_SCANCODE_SPACE, window); // resume
        at(2.3), beforeSeeks = shown.load();
        at(2.4), tap(SDL_SCANCODE_RIGHT, window);
        at(2.9), tap(SDL_SCANCODE_RIGHT, window);
        at(3.4), tap(SDL_SCANCODE_RIGHT, window);
        at(4.0), tap(SDL_SCANCODE_1, window); // a quarter of the pace
        at(4.4), tap(SDL_SCANCODE_SPACE, window);
        at(4.9);
        for (int i = 0; i < 2; ++i) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    double dt = 0;
    while (!h.runtime.window()->closeRequested() && player->next(dt)) {
        h.runtime.frame(dt);
        shown = player->elapsed();
        if (!viewer.afterFrame(dt)) break;
    }
    viewerHands.join();

    // Resumed at 0.9 s: well past the 0.4 s where it paused by 2.3 s (about 1.8 s in).
    EXPECT_GT(beforeSeeks.load(), 1.0);
    // From there three seeks of 5 s, 1.7 s more at the full pace and 0.4 s at a quarter: about
    // 16.8 s further. A Right lost to the recording's own held Right would fall 5 s or more short.
    EXPECT_TRUE(viewer.paused());
    EXPECT_EQ(viewer.speed(), 0.25);
    EXPECT_GT(player->elapsed(), beforeSeeks.load() + 14.9);
    EXPECT_LT(player->elapsed(), beforeSeeks.load() + 17.6);
    // The ride got the recording's input every frame, never the viewer's.
    EXPECT_EQ(ride->frames - before, static_cast<int>(player->played()));
    EXPECT_EQ(ride->rightHeld, ride->frames - before);
    EXPECT_EQ(ride->spaceSeen, 0);

    Text* clock = h.component<Text>("replayclock");
    ASSERT_NE(clock, nullptr);
    EXPECT_NE(clock->text.find("0.25x  PAUSED"), std::string::npos) << clock->text;
    const Vector2 size = h.runtime.gui().measureText(clock->text, clock->shownFontSize(), clock->bold);
    EXPECT_LE(size.x, ReplayViewer::ClockWidth) << clock->text;
}

TEST(ReplayViewer, TheClockLineFitsOneLineAtEverySpeed) {
    Harness h;
    for (double speed : {0.25, 0.5, 1.0, 2.0, 4.0})
        for (bool paused : {false, true})
            for (double length : {28.7, 3599.9, 5999.9}) {
                const std::string line = ReplayViewer::clockLine(length - 0.1, length, speed, paused);
                const Vector2 size = h.runtime.gui().measureText(line, ReplayViewer::ClockFontSize, true);
                EXPECT_LE(size.x, ReplayViewer::ClockWidth) << line;
                EXPECT_LE(size.y, ReplayViewer::ClockHeight) << line;
            }
}
