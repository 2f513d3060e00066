/*
 * Drives FrameClock with scripted clock readings and a recorded wait function, so the tests take
 * no real time. ride() feeds both into a clock, asks it for one step per frame and returns the
 * steps and waits it saw. The tests then compare these with what each policy should give, check
 * the spread and repeatability of jitter, and check which policy is chosen for a run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "apps/wheelie/FrameClock.hpp"

using wheelie::FrameClock;
using Policy = FrameClock::Policy;

namespace {

// A clock that reads `times` one by one (the first at the clock's making) and notes every wait.
struct ClockRun {
    // `dts` gets one entry per frame, `sleeps` one per wait the clock asks for.
    std::vector<double> dts, sleeps;
};

ClockRun ride(FrameClock::Settings s, std::vector<double> times, int frames) {
    ClockRun run;
    size_t at = 0;
    // Once the list is used up its last time repeats, so {0} is a clock that stands still. The
    // list must not be empty, since back() would then have nothing to return.
    FrameClock clock(
        s, [&] { return at < times.size() ? times[at++] : times.back(); },
        [&](double seconds) { run.sleeps.push_back(seconds); });
    for (int i = 0; i < frames; ++i) {
        run.dts.push_back(clock.next());
        clock.afterFrame();
    }
    return run;
}

} // namespace

TEST(FrameClock, EachPolicyAdvancesTheTimeItsRunAsksFor) {
    struct Case {
        const char* what;
        FrameClock::Settings settings;
        std::vector<double> times;
        std::vector<double> dts;
        size_t sleeps;
    } cases[] = {
        {"counted: a fixed step whatever the wall clock does",
         {.policy = Policy::Counted, .step = 0.02},
         {0, 5, 9},
         {0.02, 0.02, 0.02},
         0},
        {"real time: the wall time since the last frame, from the clock's making",
         {.policy = Policy::RealTime},
         {10.0, 10.016, 10.05, 10.05},
         {0.016, 0.034, 0.0},
         0},
        {"a player's rate without spread", {.policy = Policy::Jittered, .frameHz = 40}, {0}, {0.025, 0.025}, 0},
        {"watched headless: fixed steps, a step's wait after each",
         {.policy = Policy::Counted, .step = 0.02, .keepRealTime = true},
         {0},
         {0.02, 0.02, 0.02},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of expected steps sets how many frames run. In the real-time case 10.0 is
        // read at the making, so the steps are 10.016 - 10.0 = 0.016, then 0.034, then 0 for a
        // repeated reading.
        const ClockRun run = ride(c.settings, c.times, static_cast<int>(c.dts.size()));
        ASSERT_EQ(run.dts.size(), c.dts.size());
        for (size_t i = 0; i < c.dts.size(); ++i) EXPECT_NEAR(run.dts[i], c.dts[i], 1e-12) << "frame " << i;
        EXPECT_EQ(run.sleeps.size(), c.sleeps);
        for (double s : run.sleeps) EXPECT_DOUBLE_EQ(s, c.settings.step);
    }
}

TEST(FrameClock, JitterStaysInItsSpreadAndRepeatsForASeed) {
    // 50 frames a second is a step of 0.02 s, and a jitter of 0.5 lets it range from 0.01 to 0.03.
    const FrameClock::Settings s{.policy = Policy::Jittered, .frameHz = 50, .jitter = 0.5, .seed = 7};
    const ClockRun a = ride(s, {0}, 200), b = ride(s, {0}, 200);
    EXPECT_EQ(a.dts, b.dts);
    double low = 1, high = 0;
    for (double dt : a.dts) low = std::min(low, dt), high = std::max(high, dt);
    EXPECT_GE(low, 0.01);
    EXPECT_LE(high, 0.03);
    // Spread for real, not one value over and over.
    EXPECT_LT(low, 0.015);
    EXPECT_GT(high, 0.025);
    FrameClock::Settings other = s;
    other.seed = 8;
    EXPECT_NE(ride(other, {0}, 200).dts, a.dts);
}

TEST(FrameClock, TheWallClockIsUsedOnlyInAWindowWithNoFrameLimit) {
    // With true first, the second argument changes nothing; with false, 60 gives jittered steps
    // and -1 counted ones.
    EXPECT_EQ(FrameClock::choose(true, -1), Policy::RealTime);
    EXPECT_EQ(FrameClock::choose(true, 60), Policy::RealTime);
    EXPECT_EQ(FrameClock::choose(false, 60), Policy::Jittered);
    EXPECT_EQ(FrameClock::choose(false, -1), Policy::Counted);
}
