// The real bicycle scene, headless, pedalled flat out through the keys down the clear first
// stretch of the park: twenty game seconds a round, in five rides of four seconds each, each one
// timed once it is warm (eight seconds rolling, past the first hidden item) and ended before the
// bicycle, drifted left off the first ramp, meets the post at 150 m (a crash stops the steps, and
// the frames after it would flatter the figures).
// Reports game time over wall time and heap allocations per physics step. The unwatched ride is
// the command line's --headless one (nothing laid out or drawn, the rider not animated); the
// watched one lays out and draws its canvas and animates the rider, as a window does, to show
// what that costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "apps/wheelie/AllocationCounter.hpp"
#include "apps/wheelie/Unwatched.hpp"
#include "content/Content.hpp"
#include "content/bicycle/Bicycle.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/store/Store.hpp"

using namespace engine;

namespace {

constexpr int kRides = 5;
constexpr int kTimedFrames = 200;

void ride(benchmark::State& state, bool watched) {
    double simulated = 0, wall = 0;
    std::uint64_t allocs = 0, steps = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRides; ++r) {
            RuntimeOptions o = wheelie::unwatched();
            o.echoLog = false;
            o.gui.draw = watched;
            o.anim.poseUnseen = watched;
            Runtime rt(std::move(o));
            content::registerContent(rt);
            // Every hidden item found and the welcome hints seen already: floating texts are what
            // the ride allocates on purpose, and these figures are the ride's own.
            for (int i = 1; i <= 10; ++i) rt.prefs().setInt("hiddenfound" + std::to_string(i), 1);
            rt.prefs().setInt("tuto1", 1);
            rt.scenes().loadNow(content::kBicycleScene);
            rt.input().setKey(Key::W, true);
            rt.input().setKey(Key::LeftShift, true);
            rt.runFrames(400, 0.02);

            auto t0 = std::chrono::steady_clock::now();
            std::uint64_t a0 = wheelie::allocationCount();
            std::int64_t s0 = rt.time().fixedStepCount();
            rt.runFrames(kTimedFrames, 0.02);
            allocs += wheelie::allocationCount() - a0;
            const auto stepped = static_cast<std::uint64_t>(rt.time().fixedStepCount() - s0);
            steps += stepped;
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            simulated += static_cast<double>(stepped) * 0.02;
        }
    }
    state.counters["game_per_wall"] = simulated / wall;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
    state.counters["us_per_step"] = steps ? wall * 1e6 / static_cast<double>(steps) : 0.0;
    state.counters["steps"] = static_cast<double>(steps);
}

void BM_BicycleRide(benchmark::State& state) { ride(state, false); }
void BM_BicycleRideWatched(benchmark::State& state) { ride(state, true); }
BENCHMARK(BM_BicycleRide)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BicycleRideWatched)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
