#pragma once
// How much game time each frame of a run advances, and whether the run waits between frames.
// One place for every way the game moves time, so a test can check them without a world:
//   RealTime  a window nobody counts: each frame is the wall time since the last one;
//   Counted   tests, screenshots, benches: one fixed step a frame, so frame N is always the same
//             moment; a replay starts from it and its player puts in each frame's recorded time
//             (ReplayPlayer::next), and a windowed replay keeps its pace in ReplayViewer's wait;
//   Jittered  counted, at a player's frame rate, each frame spread by a seeded generator of its own
//             (so the world's random numbers stay what they are at 50 Hz);
// and, whichever of these, a headless world nobody counts sleeps a step after each frame
// (`keepRealTime`), so it keeps real time and can be watched and stopped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

namespace wheelie {

class FrameClock {
public:
    enum class Policy { RealTime, Counted, Jittered };

    struct Settings {
        Policy policy = Policy::Counted;
        double step = 0.02;        // the fixed step of Counted, and the wait of keepRealTime
        double frameHz = -1;       // Jittered: frames per second of game time
        double jitter = 0;         // Jittered: spread of each frame's time, as a fraction
        std::uint64_t seed = 0;    // Jittered: the spread's own generator
        bool keepRealTime = false; // wait a step after each frame
    };

    // Seconds on a steady clock, and a wait: replaceable so a test runs without waiting.
    using Now = std::function<double()>;
    using Sleep = std::function<void(double seconds)>;

    explicit FrameClock(Settings s, Now now = steadySeconds, Sleep sleep = sleepFor);

    // The policy a run's options ask for: the wall clock only in a window with no frame limit.
    static Policy choose(bool realTime, double frameHz) {
        return realTime ? Policy::RealTime : frameHz > 0 ? Policy::Jittered : Policy::Counted;
    }

    // The game time the coming frame advances.
    double next();
    // After the frame: the wait that keeps real time, when asked for.
    void afterFrame();

    Policy policy() const { return s_.policy; }

    static double steadySeconds();
    static void sleepFor(double seconds);

private:
    Settings s_;
    Now now_;
    Sleep sleep_;
    double last_ = 0;
    std::mt19937_64 rng_;
    std::uniform_real_distribution<double> spread_{0.0, 1.0};
};

} // namespace wheelie
