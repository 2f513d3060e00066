#include "apps/wheelie/ReplayViewer.hpp"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "engine/app/Runtime.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"

namespace wheelie {

void ReplayViewer::runTo(double seconds) {
    rt_.renderer().settings.skipDraw = true;
    double dt = 0;
    while (player_.elapsed() + 1e-4 < seconds && !stopped() && player_.next(dt)) rt_.frame(dt);
    rt_.renderer().settings.skipDraw = false;
    due_ = std::chrono::steady_clock::now();
}

void ReplayViewer::pumpBetweenFrames() {
    rt_.input().beginFrame();
    if (engine::Window* w = rt_.window()) w->beginFrame();
}

bool ReplayViewer::afterFrame(double dt) {
    using clock = std::chrono::steady_clock;
    const engine::InputState& v = player_.viewer();
    if (!handle([&](engine::Key k) { return v.pressed[static_cast<int>(k)]; })) return false;
    show();
    if (paused_) {
        // Paused: the window is still read and drawn, but no frame of the ride runs. It is
        // drawn each time round, so a seek ahead (Right) shows where it went at once.
        engine::Window* w = rt_.window();
        while (w && paused_ && !w->closeRequested() && !stopped()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            pumpBetweenFrames();
            if (!handle([&](engine::Key k) { return rt_.input().getKeyDown(k); })) return false;
            show();
            rt_.redraw();
        }
        // The press that resumed was seen here; the next frame must not see it again and pause.
        rt_.input().beginFrame();
        due_ = clock::now();
    }
    due_ += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(dt / speed_));
    const auto now = clock::now();
    if (due_ > now) std::this_thread::sleep_for(due_ - now);
    else if (now - due_ > std::chrono::milliseconds(250)) due_ = now; // a slow frame does not make the next ones rush
    return true;
}

bool ReplayViewer::holdAtEnd() {
    paused_ = true;
    engine::Window* w = rt_.window();
    while (w && !w->closeRequested() && !stopped()) {
        show();
        rt_.redraw();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        pumpBetweenFrames();
        if (!handle([&](engine::Key k) { return rt_.input().getKeyDown(k); })) return false;
        paused_ = true;
    }
    return true;
}

template <class Pressed>
bool ReplayViewer::handle(Pressed pressed) {
    using engine::Key;
    static const double speeds[] = {0.25, 0.5, 1, 2, 4};
    for (int i = 0; i < 5; ++i)
        if (pressed(static_cast<Key>(static_cast<int>(Key::Num1) + i))) speed_ = speeds[i];
    if (pressed(Key::Space)) paused_ = !paused_;
    if (pressed(Key::Right)) runTo(player_.elapsed() + 5);
    if (pressed(Key::Left) || pressed(Key::Home)) {
        restartAt_ = pressed(Key::Home) ? 0 : std::max(0.0, player_.elapsed() - 5);
        return false;
    }
    return true;
}

std::string ReplayViewer::clockLine(double at, double length, double speed, bool paused) {
    auto mmss = [](double s, char* out, size_t n) {
        const int whole = static_cast<int>(s);
        std::snprintf(out, n, "%d:%02d.%d", whole / 60, whole % 60, static_cast<int>((s - whole) * 10));
    };
    char now[24], all[24], line[200];
    mmss(at, now, sizeof now);
    mmss(length, all, sizeof all);
    std::snprintf(line, sizeof line, "Replay %s / %s   %gx%s   Space pause  1-5 speed  Left/Right 5 s  Home start", now,
                  all, speed, paused ? "  PAUSED" : "");
    return line;
}

void ReplayViewer::show() {
    using namespace engine;
    // On the scene's canvas; a scene the recording goes on to gets one of its own.
    if (!clock_.get())
        if (SceneObject* canvas = rt_.scene().find("Canvas")) {
            Text* t =
                ui::text(rt_.scene(), "replayclock", canvas, {0, -330}, {ClockWidth, ClockHeight}, "", ClockFontSize);
            t->color = Color::white();
            t->bold = true;
            // One line always: a wrapped second line would fall off the bottom of the screen.
            t->wrap = false;
            clock_.reset(t);
        }
    Text* clock = clock_.get();
    if (!clock) return;
    if (std::string line = clockLine(player_.elapsed(), player_.length(), speed_, paused_); clock->text != line)
        clock->text = std::move(line);
}

} // namespace wheelie
