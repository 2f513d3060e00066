// A minute in the city with all its traffic, headless: the R1 ridden at full throttle through
// the keys, or standing at the start while the traffic goes by. Reports game time over wall time
// and heap allocations per physics step once the traffic is out on the road.
#include <benchmark/benchmark.h>

#include <chrono>

#include "apps/wheelie/AllocationCounter.hpp"
#include "content/Content.hpp"
#include "content/bikes/Bikes.hpp"
#include "content/modes/ModeScenes.hpp"
#include "engine/app/Runtime.hpp"

using namespace engine;

namespace {

void BM_CityTraffic(benchmark::State& state) {
    const bool riding = state.range(0) != 0;
    double simulated = 0, wall = 0;
    std::uint64_t allocs = 0, steps = 0;
    for (auto _ : state) {
        RuntimeOptions o;
        o.echoLog = false;
        o.render.headlessStats = false;
        o.gui.draw = false;
        Runtime rt(std::move(o));
        content::registerContent(rt);
        Store& p = rt.prefs();
        p.setInt("maa", 0);
        p.setInt("mopo", 8);
        // Parked cars and clutter show on the settings that show them.
        p.setInt("shadow", 1);
        content::storeBaseValues(p, 8);
        rt.scenes().loadNow(content::modes::kCityScene);
        rt.input().setKey(Key::D, riding);
        // Six seconds: the bike goes live and the lane traffic is out on both lanes.
        rt.runFrames(300, 0.02);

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
BENCHMARK(BM_CityTraffic)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
