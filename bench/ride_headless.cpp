// A minute of the real ride, headless: level 1 on the R1 at full throttle through the keys.
// Reports game time over wall time and heap allocations per physics step once the ride is warm.
#include <benchmark/benchmark.h>

#include <chrono>

#include "apps/wheelie/AllocationCounter.hpp"
#include "content/Content.hpp"
#include "content/bikes/Bikes.hpp"
#include "engine/app/Runtime.hpp"
#include "game/progress/restart.hpp"

using namespace engine;

namespace {

void BM_HeadlessRide(benchmark::State& state) {
    const int bike = static_cast<int>(state.range(0));
    double simulated = 0, wall = 0;
    std::uint64_t allocs = 0, steps = 0;
    // The benchmark's own time includes building the world; the counters are the ride alone.
    for (auto _ : state) {
        RuntimeOptions o;
        o.echoLog = false;
        o.render.headlessStats = false;
        o.gui.draw = false;
        Runtime rt(std::move(o));
        content::registerContent(rt);
        Store& p = rt.prefs();
        p.setInt("maa", 1);
        p.setInt("mopo", bike);
        content::storeBaseValues(p, bike);
        rt.scenes().loadNow(game::restart::sceneForLevel(1));
        rt.input().setKey(Key::D, true);
        rt.runFrames(50, 0.02); // one second to settle and go live

        auto t0 = std::chrono::steady_clock::now();
        std::uint64_t a0 = wheelie::allocationCount();
        std::int64_t s0 = rt.time().fixedStepCount();
        rt.runFrames(3000, 0.02);
        allocs += wheelie::allocationCount() - a0;
        steps += static_cast<std::uint64_t>(rt.time().fixedStepCount() - s0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 60.0;
    }
    state.counters["game_per_wall"] = simulated / wall;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
    state.counters["us_per_step"] = steps ? wall * 1e6 / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_HeadlessRide)->Arg(8)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
