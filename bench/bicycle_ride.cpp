// Twenty-eight seconds of the real bicycle scene, headless, pedalled flat out through the keys down the
// clear first stretch of the park. Reports game time over wall time and heap allocations per
// physics step once the ride is warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "apps/wheelie/AllocationCounter.hpp"
#include "content/Content.hpp"
#include "content/bicycle/Bicycle.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/store/Store.hpp"

using namespace engine;

namespace {

void BM_BicycleRide(benchmark::State& state) {
    double simulated = 0, wall = 0;
    std::uint64_t allocs = 0, steps = 0;
    for (auto _ : state) {
        RuntimeOptions o;
        o.echoLog = false;
        o.render.headlessStats = false;
        o.gui.draw = false;
        Runtime rt(std::move(o));
        content::registerContent(rt);
        // Every hidden item found and the welcome hints seen already: floating texts are what the
        // ride allocates on purpose, and these figures are the ride's own.
        for (int i = 1; i <= 10; ++i) rt.prefs().setInt("hiddenfound" + std::to_string(i), 1);
        rt.prefs().setInt("tuto1", 1);
        rt.scenes().loadNow(content::kBicycleScene);
        rt.input().setKey(Key::W, true);
        rt.input().setKey(Key::LeftShift, true);
        rt.runFrames(400, 0.02); // eight seconds to get rolling and past the first hidden item

        auto t0 = std::chrono::steady_clock::now();
        std::uint64_t a0 = wheelie::allocationCount();
        std::int64_t s0 = rt.time().fixedStepCount();
        rt.runFrames(1000, 0.02);
        allocs += wheelie::allocationCount() - a0;
        steps += static_cast<std::uint64_t>(rt.time().fixedStepCount() - s0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 20.0;
    }
    state.counters["game_per_wall"] = simulated / wall;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
    state.counters["us_per_step"] = steps ? wall * 1e6 / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_BicycleRide)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
