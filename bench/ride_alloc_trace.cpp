// Where a warm ride still allocates: the ride of ride_profile, with every heap allocation made
// after the warm-up printed as a call stack (first 30 of them), then the count per step.
//   ride_alloc_trace LEVEL BIKE PLAN SECONDS     (LEVEL "endless": the endless run, warmed for a minute)
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/RideSetup.hpp"
#include "content/Content.hpp"
#include "content/bikes/Bikes.hpp"
#include "content/endless/Endless.hpp"
#include "engine/app/Runtime.hpp"

namespace {
// Constant-initialised to false, so an operator new that runs during static initialisation, before
// main, finds tracing off and goes straight to malloc.
std::atomic<bool> tracing{false};
std::atomic<long> counted{0};
long limit = std::getenv("TRACE_LIMIT") ? std::atol(std::getenv("TRACE_LIMIT")) : 30;
// Set while this thread prints a stack. backtrace and fprintf may allocate themselves, and without
// the flag that allocation would re-enter allocate and recurse; it is neither counted nor printed.
thread_local bool inside = false;

void* allocate(std::size_t n) {
    if (tracing.load(std::memory_order_relaxed) && !inside) {
        inside = true;
        // Every traced allocation takes a number, also past the limit, so the total stays complete
        // when only the first stacks are printed.
        long k = counted.fetch_add(1);
        if (k < limit) {
            void* frames[24];
            int depth = backtrace(frames, 24);
            std::fprintf(stderr, "-- allocation %ld of %zu bytes\n", k, n);
            // Writes straight to stderr's descriptor; backtrace_symbols would return a malloc'ed
            // array instead.
            backtrace_symbols_fd(frames, depth, 2);
        }
        inside = false;
    }
    // operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
    // null, so at least one byte is requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
// Memory from allocate comes from malloc, so each delete form has to be replaced along with new
// and hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    wheelie::CliOptions o;
    o.level = argc > 1 ? std::atol(argv[1]) : 1;
    o.bike = argc > 2 ? std::atol(argv[2]) : 0;
    std::string planName = argc > 3 ? argv[3] : "throttle";
    double seconds = argc > 4 ? std::atof(argv[4]) : 60.0;
    wheelie::Plan plan;
    if (!wheelie::planFromName(planName, plan)) return 2;
    engine::RuntimeOptions ro;
    ro.headless = true;
    ro.echoLog = false;
    ro.render.headlessStats = false;
    ro.gui.draw = false;
    engine::Runtime rt(std::move(ro));
    content::registerContent(rt);
    const bool endless = argc > 1 && std::string(argv[1]) == "endless";
    if (endless) {
        rt.prefs().setInt("maa", 999);
        rt.prefs().setInt("mopo", static_cast<int>(o.bike));
        content::storeBaseValues(rt.prefs(), static_cast<int>(o.bike));
        rt.scenes().loadNow(content::endless::kEndlessScene);
    } else {
        rt.scenes().loadNow(wheelie::prepareRide(rt.prefs(), o));
    }
    rt.scene().createObject("autopilot")->addComponent<wheelie::Autopilot>()->plan = plan;
    // 3000 frames of 0.02 s are the endless run's minute; a level gets 50 frames, one second.
    rt.runFrames(endless ? 3000 : 50, 0.02);
    auto s0 = rt.time().fixedStepCount();
    tracing = true;
    rt.runFrames(static_cast<int>(seconds / 0.02), 0.02);
    // Switched off before the report, so printf's own buffer is not counted.
    tracing = false;
    long steps = static_cast<long>(rt.time().fixedStepCount() - s0);
    std::printf("{\"allocations\": %ld, \"steps\": %ld, \"per_step\": %.4f}\n", counted.load(), steps,
                steps ? static_cast<double>(counted.load()) / steps : 0.0);
    return 0;
}
