// A minute in the city with all its traffic, headless: the R1 ridden at full throttle, or
// standing at the start while the traffic goes by, or standing past the far end of the lanes
// (where a ride that has gone the whole way ends up). Reports game time over wall time
// and heap allocations per physics step once the traffic is out on the road, and in how many of
// a run's 3000 frames anything was allocated at all.
#include <benchmark/benchmark.h>

#include <chrono>

#include "apps/wheelie/AllocationCounter.hpp"
#include "content/Content.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/modes/ModeScenes.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"

using namespace engine;

namespace {

void BM_CityTraffic(benchmark::State& state) {
    const bool riding = state.range(0) == 1;
    const bool pastTheEnd = state.range(0) == 2;
    double simulated = 0, wall = 0, ridden = 0;
    std::uint64_t allocs = 0, steps = 0, allocatingFrames = 0;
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
        // The throttle is held as the autopilot holds it, on the bike's own input field.
        Ref<game::BikeControl> control;
        // Frames that allocated at all: the hits that make new objects, against a quiet ride.
        std::uint64_t* busy = nullptr;
        auto ride = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                if (!control)
                    if (SceneObject* o = rt.scene().find("mopo")) control.reset(o->getComponent<game::BikeControl>());
                if (auto* b = control.get()) b->input.accelFwd = riding ? 1.0f : 0.0f;
                const std::uint64_t before = wheelie::allocationCount();
                rt.runFrames(1, 0.02);
                if (busy && wheelie::allocationCount() != before) ++*busy;
            }
        };
        // Six seconds: the bike goes live and the lane traffic is out on both lanes.
        ride(300);
        if (pastTheEnd)
            if (SceneObject* b = rt.scene().find("mopo"))
                if (auto* body = b->getComponent<RigidBody>()) {
                    body->setPosition({4700, 0.6f, 15});
                    body->setVelocity({});
                    ride(300);
                }

        auto t0 = std::chrono::steady_clock::now();
        std::uint64_t a0 = wheelie::allocationCount();
        std::int64_t s0 = rt.time().fixedStepCount();
        SceneObject* bike = rt.scene().find("mopo");
        const float x0 = bike ? bike->transform().position().x : 0;
        busy = &allocatingFrames;
        ride(3000);
        busy = nullptr;
        if (bike) ridden += bike->transform().position().x - x0;
        allocs += wheelie::allocationCount() - a0;
        steps += static_cast<std::uint64_t>(rt.time().fixedStepCount() - s0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 60.0;
    }
    state.counters["game_per_wall"] = simulated / wall;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
    state.counters["allocating_frames"] =
        static_cast<double>(allocatingFrames) / static_cast<double>(state.iterations());
    state.counters["metres_per_run"] = ridden / static_cast<double>(state.iterations());
    state.counters["us_per_step"] = steps ? wall * 1e6 / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_CityTraffic)->Arg(1)->Arg(0)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
