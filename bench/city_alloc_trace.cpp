// Where the city ride still allocates once warm: the ride of bench_city (the R1 at full
// throttle through the traffic and the props), with every heap allocation after the warm-up
// printed as a call stack (the first TRACE_LIMIT, 30 by default), then the count per step.
//   city_alloc_trace [SECONDS]
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "content/Content.hpp"
#include "content/bikes/Bikes.hpp"
#include "content/modes/ModeScenes.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"

namespace {
std::atomic<bool> tracing{false};
std::atomic<long> counted{0};
long limit = std::getenv("TRACE_LIMIT") ? std::atol(std::getenv("TRACE_LIMIT")) : 30;
thread_local bool inside = false;

void* allocate(std::size_t n) {
    if (tracing.load(std::memory_order_relaxed) && !inside) {
        inside = true;
        long k = counted.fetch_add(1);
        if (k < limit) {
            void* frames[28];
            int depth = backtrace(frames, 28);
            std::fprintf(stderr, "-- allocation %ld of %zu bytes\n", k, n);
            backtrace_symbols_fd(frames, depth, 2);
        }
        inside = false;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
                if (auto* c = b->getComponent<game::BikeControl>()) c->accelFwd = 1;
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
