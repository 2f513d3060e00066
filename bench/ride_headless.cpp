// The headless ride beside a bare-Bullet probe, measured in the same run.
//
// BM_RideBesideProbe: a minute of level 1 on bike 0 under an autopilot plan, frame by frame as
// `wheelie --headless` rides it (one physics step a frame), and in the same iteration the probe:
// one box body on two suspension rays, driven along the same course's collision mesh in a plain
// Bullet world, once with the box colliding with the track (as the bike's body does) and once
// with only its rays meeting it. Counters: microseconds per step of each, the ratios, the ride's
// game seconds per wall second and its heap allocations per step once warm.
//
// BM_LongRideBesideShort: level 1 on bike 0 under the throttle plan for a minute and for ten, in the
// same iteration. The level's clock runs out within the first minute and the rider falls limp,
// so most of the long ride is the still scene after the fall: its step should cost about what
// the short ride's does (counter long_over_short), not the price of a limp rider's joints.
//
// BM_RideStart: a ride from nothing to its first step (world, content, scene, bike and track), the
// first one of the process and the ones after it (clips made once per process are shared).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "apps/wheelie/AllocationCounter.hpp"
#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/RideSetup.hpp"
#include "apps/wheelie/Unwatched.hpp"
#include "bench/RideProbe.hpp"
#include "content/Content.hpp"
#include "content/ride/Course.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/render/Mesh.hpp"

using namespace engine;
using ridebench::Probe;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr int kWarmFrames = 50;
constexpr int kFrames = 3000; // a minute at 0.02 s

double seconds(clock_type::time_point from) { return std::chrono::duration<double>(clock_type::now() - from).count(); }

// The ride's own world, set up as the game does for `--level 1 --bike 0 --autopilot PLAN`.
struct Ride {
    std::unique_ptr<Runtime> rt;
    explicit Ride(wheelie::Plan plan) {
        RuntimeOptions o = wheelie::unwatched();
        o.echoLog = false;
        rt = std::make_unique<Runtime>(std::move(o));
        content::registerContent(*rt);
        wheelie::CliOptions cli;
        cli.level = 1;
        cli.bike = 0;
        rt->scenes().loadNow(wheelie::prepareRide(rt->prefs(), cli));
        rt->scene().createObject("autopilot")->addComponent<wheelie::Autopilot>()->plan = plan;
    }
};

void BM_RideBesideProbe(benchmark::State& state) {
    const auto plan = static_cast<wheelie::Plan>(state.range(0));
    double rideWall = 0, probeWall = 0, raysWall = 0;
    std::uint64_t allocs = 0, steps = 0, probeSteps = 0;
    float probeDistance = 0, probeClearance = 1e9f;
    auto timeProbe = [&](bool touches, double& wall) {
        Probe probe(touches);
        for (int i = 0; i < kWarmFrames; ++i) probe.step();
        auto p0 = clock_type::now();
        for (int i = 0; i < kFrames; ++i) probe.step();
        wall += seconds(p0);
        probeDistance = probe.distance();
        probeClearance = std::min(probeClearance, probe.clearance());
    };
    for (auto _ : state) {
        timeProbe(true, probeWall);
        timeProbe(false, raysWall);
        probeSteps += kFrames;

        Ride ride(plan);
        ride.rt->runFrames(kWarmFrames, 0.02);
        std::uint64_t a0 = wheelie::allocationCount();
        std::int64_t s0 = ride.rt->time().fixedStepCount();
        auto r0 = clock_type::now();
        ride.rt->runFrames(kFrames, 0.02);
        rideWall += seconds(r0);
        allocs += wheelie::allocationCount() - a0;
        steps += static_cast<std::uint64_t>(ride.rt->time().fixedStepCount() - s0);
    }
    double rideUs = steps ? rideWall * 1e6 / static_cast<double>(steps) : 0;
    double probeUs = probeSteps ? probeWall * 1e6 / static_cast<double>(probeSteps) : 0;
    double raysUs = probeSteps ? raysWall * 1e6 / static_cast<double>(probeSteps) : 0;
    state.counters["ride_us_per_step"] = rideUs;
    state.counters["probe_us_per_step"] = probeUs;
    state.counters["rays_probe_us_per_step"] = raysUs;
    state.counters["ride_over_probe"] = probeUs > 0 ? rideUs / probeUs : 0;
    state.counters["ride_over_rays_probe"] = raysUs > 0 ? rideUs / raysUs : 0;
    state.counters["ride_game_per_wall"] = rideUs > 0 ? 0.02 * 1e6 / rideUs : 0;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
    state.counters["probe_metres"] = probeDistance;
    // Its height over the road at the end of the minute, the lower of the two probes': about
    // its ride height (0.7 m) while it still rides the course, and never far under it.
    state.counters["probe_clearance"] = probeClearance;
}
BENCHMARK(BM_RideBesideProbe)
    ->ArgName("plan")
    ->Arg(static_cast<int>(wheelie::Plan::Throttle))
    ->Arg(static_cast<int>(wheelie::Plan::Wheelie))
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_LongRideBesideShort(benchmark::State& state) {
    constexpr int kShort = 3000 - kWarmFrames, kLong = 30000 - kWarmFrames; // to 60 s and 600 s
    double wall[2] = {0, 0};
    std::uint64_t steps[2] = {0, 0};
    for (auto _ : state) {
        int which = 0;
        for (int frames : {kShort, kLong}) {
            Ride ride(wheelie::Plan::Throttle);
            // Both from a warm start: the first ride of a process builds what later ones share.
            ride.rt->runFrames(kWarmFrames, 0.02);
            const std::int64_t s0 = ride.rt->time().fixedStepCount();
            auto t0 = clock_type::now();
            ride.rt->runFrames(frames, 0.02);
            wall[which] += seconds(t0);
            steps[which] += static_cast<std::uint64_t>(ride.rt->time().fixedStepCount() - s0);
            ++which;
        }
    }
    const double shortUs = steps[0] ? wall[0] * 1e6 / static_cast<double>(steps[0]) : 0;
    const double longUs = steps[1] ? wall[1] * 1e6 / static_cast<double>(steps[1]) : 0;
    state.counters["short_us_per_step"] = shortUs;
    state.counters["long_us_per_step"] = longUs;
    state.counters["long_over_short"] = shortUs > 0 ? longUs / shortUs : 0;
}
BENCHMARK(BM_LongRideBesideShort)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RideStart(benchmark::State& state) {
    double first = -1, later = 0;
    int laterCount = 0;
    for (auto _ : state) {
        auto t0 = clock_type::now();
        Ride ride(wheelie::Plan::Throttle);
        ride.rt->runFrames(1, 0.02);
        double s = seconds(t0);
        if (first < 0) first = s;
        else later += s, ++laterCount;
    }
    state.counters["first_ride_ms"] = first * 1e3;
    state.counters["later_rides_ms"] = laterCount ? later * 1e3 / laterCount : 0;
}
BENCHMARK(BM_RideStart)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace
