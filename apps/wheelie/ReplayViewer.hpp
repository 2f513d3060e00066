#pragma once
// A replay in a window plays at the pace the viewer picks: Space pauses, 1 to 5 play at a
// quarter, half, normal, double and four times the recorded pace. Only the pace changes: every
// recorded frame is still played as it was, so the ride stays the same. Right runs 5 s ahead
// (the frames between are ridden without being drawn); Left goes 5 s back and Home to the
// start, which re-simulates from the start: the game starts again on the same file, since only
// a fresh world rides bit for bit as the recording did.
#include <atomic>
#include <chrono>
#include <string>

#include "apps/wheelie/Replay.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class Runtime;
class Text;
} // namespace engine

namespace wheelie {

class ReplayViewer {
public:
    // `stop`, when given, ends every wait of the viewer's once it is set (Ctrl+C).
    ReplayViewer(ReplayPlayer& player, engine::Runtime& rt, double speed, bool paused,
                 const std::atomic<bool>* stop = nullptr)
        : player_(player), rt_(rt), speed_(speed), paused_(paused), stop_(stop) {}

    // Rides ahead, undrawn, to `seconds` into the recording (or its end).
    void runTo(double seconds);
    // After each frame: the keys, the pause, and the wait that keeps the pace. False once the
    // viewer has asked to go back (the game starts again from `restartAt()`).
    bool afterFrame(double dt);
    // The last frame shown until the window closes (true) or the viewer goes back (false).
    bool holdAtEnd();

    double restartAt() const { return restartAt_; }
    double speed() const { return speed_; }
    bool paused() const { return paused_; }

    // The line along the bottom of the screen, and the box it is shown in (reference pixels):
    // one line at every speed, paused or not, for recordings up to 99 minutes.
    static std::string clockLine(double at, double length, double speed, bool paused);
    static constexpr float ClockWidth = 1260, ClockHeight = 36, ClockFontSize = 22;

private:
    template <class Pressed>
    bool handle(Pressed pressed);
    // The window's events while no frame of the ride runs, with the edges of the last ones gone.
    void pumpBetweenFrames();
    void show();
    bool stopped() const { return stop_ && stop_->load(); }

    ReplayPlayer& player_;
    engine::Runtime& rt_;
    double speed_ = 1;
    bool paused_ = false;
    const std::atomic<bool>* stop_ = nullptr;
    double restartAt_ = -1;
    engine::Ref<engine::Text> clock_;
    std::chrono::steady_clock::time_point due_ = std::chrono::steady_clock::now();
};

} // namespace wheelie
