/*
 * Tells a frame loop how much game time the coming frame takes, by wall clock, fixed step or
 * seeded spread, and optionally sleeps one step after it.
 */
#include "apps/wheelie/FrameClock.hpp"

#include <thread>

namespace wheelie {

FrameClock::FrameClock(Settings s, Now now, Sleep sleep)
    : s_(s), now_(std::move(now)), sleep_(std::move(sleep)), rng_(s.seed) {
    // The first real-time frame counts from the clock's making, as the loop starts right after.
    if (s_.policy == Policy::RealTime) last_ = now_();
}

double FrameClock::next() {
    switch (s_.policy) {
    case Policy::RealTime: {
        const double now = now_();
        const double dt = now - last_;
        last_ = now;
        return dt;
    }
    case Policy::Jittered: {
        double dt = 1.0 / s_.frameHz;
        // The draw from 0 to 1 is stretched to -1 to 1: at 50 Hz with jitter 0.5, frames last 0.01
        // to 0.03 s.
        if (s_.jitter > 0) dt *= 1.0 + s_.jitter * (2.0 * spread_(rng_) - 1.0);
        return dt;
    }
    case Policy::Counted: break;
    }
    return s_.step;
}

void FrameClock::afterFrame() {
    if (s_.keepRealTime) sleep_(s_.step);
}

double FrameClock::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FrameClock::sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

} // namespace wheelie
