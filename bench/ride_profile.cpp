// The headless ride for a profiler: a level, a bike and an autopilot plan, warmed up, then
// `rideFrames` runs the measured part.
//   ride_profile LEVEL BIKE PLAN SECONDS [WARM]
//     Run it under callgrind with `--collect-atstart=no --toggle-collect=rideFrames*`
//     (bench/profile_step.py does), so the table shows the step of a warm ride and nothing of
//     the start (two game seconds of warm-up, or WARM seconds; 20 s measured by default).
//   ride_profile --allocations LEVEL BIKE PLAN SECONDS
//     Where a warm ride still allocates: every heap allocation made after one second of
//     warm-up is printed as a call stack (the first TRACE_LIMIT of them, 30 by default), then
//     the count per step (60 s by default).
//   LEVEL "endless" rides the endless run instead, after a minute of warm-up.
//   ride_profile --probe [touches] SECONDS
//     The bare-Bullet probe of bench_ride instead of the ride (RideProbe.hpp; with "touches" its
//     box collides with the track), measured in probeFrames: the same table, one step a frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/RideSetup.hpp"
#include "apps/wheelie/Unwatched.hpp"
#include "bench/AllocTrace.hpp"
#include "bench/RideProbe.hpp"
#include "content/Content.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/endless/Endless.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/audio/Synth.hpp"

using alloctrace::counted;
using alloctrace::tracing;

// Outside any namespace and never inlined, so the profiler finds it by this name.
extern "C" __attribute__((noinline)) void rideFrames(engine::Runtime* rt, int frames) { rt->runFrames(frames, 0.02); }
extern "C" __attribute__((noinline)) void probeFrames(ridebench::Probe* probe, int frames) {
    for (int i = 0; i < frames; ++i) probe->step();
}

int main(int argc, char** argv) {
    const bool allocations = argc > 1 && std::strcmp(argv[1], "--allocations") == 0;
    if (allocations) {
        --argc;
        ++argv;
    }
    if (argc > 1 && std::strcmp(argv[1], "--probe") == 0) {
        const bool touches = argc > 2 && std::strcmp(argv[2], "touches") == 0;
        const int at = touches ? 3 : 2;
        const double seconds = argc > at ? std::atof(argv[at]) : 20.0;
        ridebench::Probe probe(touches);
        probeFrames(&probe, 100); // as warm as the ride
        probeFrames(&probe, static_cast<int>(seconds / 0.02));
        std::printf("{\"steps\": %d, \"metres\": %.1f, \"clearance\": %.2f}\n", static_cast<int>(seconds / 0.02) + 100,
                    probe.distance(), probe.clearance());
        return 0;
    }
    wheelie::CliOptions o;
    // LEVEL "endless": the endless run, warmed for a minute first (its traffic and tiles come in).
    const bool endless = argc > 1 && std::strcmp(argv[1], "endless") == 0;
    o.level = argc > 1 && !endless ? std::atol(argv[1]) : 1;
    o.bike = argc > 2 ? std::atol(argv[2]) : 0;
    std::string planName = argc > 3 ? argv[3] : "throttle";
    double seconds = argc > 4 ? std::atof(argv[4]) : allocations ? 60.0 : 20.0;
    // WARM: game seconds ridden before the measured part, to profile a later stretch (the still
    // scene after the level's clock has run out, say).
    const double warm = argc > 5 ? std::atof(argv[5]) : -1;
    wheelie::Plan plan;
    if (!wheelie::planFromName(planName, plan)) {
        std::fprintf(stderr, "ride_profile: unknown plan '%s'\n", planName.c_str());
        return 2;
    }
    // Headless as `wheelie --headless` is: no sound device, so no samples to synthesise.
    engine::synth::setSilent(true);
    engine::RuntimeOptions ro = wheelie::unwatched();
    ro.echoLog = false;
    engine::Runtime rt(std::move(ro));
    content::registerContent(rt);
    if (endless) {
        rt.prefs().setInt("maa", 999);
        rt.prefs().setInt("mopo", static_cast<int>(o.bike));
        content::storeBaseValues(rt.prefs(), static_cast<int>(o.bike));
        rt.scenes().loadNow(content::endless::kEndlessScene);
    } else {
        rt.scenes().loadNow(wheelie::prepareRide(rt.prefs(), o));
    }
    rt.scene().createObject("autopilot")->addComponent<wheelie::Autopilot>()->plan = plan;
    rt.runFrames(warm >= 0 ? static_cast<int>(warm / 0.02) : endless ? 3000 : allocations ? 50 : 100, 0.02);
    const auto s0 = rt.time().fixedStepCount();
    tracing = allocations;
    rideFrames(&rt, static_cast<int>(seconds / 0.02));
    tracing = false;
    if (!allocations) {
        std::printf("{\"steps\": %lld, \"bodies\": %d, \"colliders\": %d, \"behaviours\": %d}\n",
                    static_cast<long long>(rt.time().fixedStepCount()), rt.physics().bodyCount(),
                    rt.physics().colliderCount(), rt.scene().behaviourCount());
        return 0;
    }
    const long steps = static_cast<long>(rt.time().fixedStepCount() - s0);
    std::printf("{\"allocations\": %ld, \"steps\": %ld, \"per_step\": %.4f}\n", counted.load(), steps,
                steps ? static_cast<double>(counted.load()) / steps : 0.0);
    return 0;
}
