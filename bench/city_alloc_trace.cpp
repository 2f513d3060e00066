// Where the city ride still allocates once warm: the ride of bench_city (the R1 at full
// throttle through the traffic and the props), with every heap allocation after the warm-up
// printed as a call stack (the first TRACE_LIMIT, 30 by default), then the count per step.
//   city_alloc_trace [SECONDS]
#include <cstdio>
#include <cstdlib>

#include "bench/AllocTrace.hpp"
#include "content/Content.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/modes/ModeScenes.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"

using alloctrace::counted;
using alloctrace::tracing;

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    engine::RuntimeOptions o;
    o.echoLog = false;
    o.render.headlessStats = false;
    o.gui.draw = false;
    engine::Runtime rt(std::move(o));
    content::registerContent(rt);
    engine::Store& p = rt.prefs();
    p.setInt("maa", 0);
    p.setInt("mopo", 8);
    p.setInt("shadow", 1);
    content::storeBaseValues(p, 8);
    rt.scenes().loadNow(content::modes::kCityScene);
    auto ride = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (engine::SceneObject* b = rt.scene().find("mopo"))
                if (auto* c = b->getComponent<game::BikeControl>()) c->input.accelFwd = 1;
            rt.runFrames(1, 0.02);
        }
    };
    ride(300);
    const std::int64_t s0 = rt.time().fixedStepCount();
    tracing = true;
    ride(static_cast<int>(seconds * 50));
    tracing = false;
    const auto steps = rt.time().fixedStepCount() - s0;
    std::printf("%ld allocations in %lld steps: %.4f per step\n", counted.load(), static_cast<long long>(steps),
                steps ? static_cast<double>(counted.load()) / static_cast<double>(steps) : 0.0);
}
