// A bike at full throttle on the fixture street of the bike tests, one frame of one fixed step
// per iteration: the whole frame loop, and the bike's own physics step and frame routine alone.
// Reports game seconds per wall second; the ratio of the two shows the bike's share of a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "BikeControlFixture.hpp"

using namespace bikefixture;

namespace {

// The street is 4 km long: a fresh ride every 2000 frames keeps the bike on it.
constexpr int kFramesPerRide = 2000;

std::unique_ptr<Ride> freshRide() {
    auto ride = std::make_unique<Ride>();
    ride->bike().input.accelFwd = 1;
    ride->steps(100);
    return ride;
}

void BM_RideFrame(benchmark::State& state) {
    std::unique_ptr<Ride> ride = freshRide();
    int frames = 0;
    for (auto _ : state) {
        if (++frames == kFramesPerRide) {
            state.PauseTiming();
            ride = freshRide();
            frames = 0;
            state.ResumeTiming();
        }
        ride->steps(1);
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(0.02 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RideFrame);

void BM_BikeStepAndFrameRoutine(benchmark::State& state) {
    std::unique_ptr<Ride> ride = freshRide();
    game::BikeControl& b = ride->bike();
    for (auto _ : state) {
        b.fixedUpdate();
        b.update();
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(0.02 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BikeStepAndFrameRoutine);

} // namespace
