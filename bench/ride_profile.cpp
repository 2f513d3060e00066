// The headless ride for a profiler: a level, a bike and an autopilot plan, warmed up for two
// game seconds, then `rideFrames` runs the measured part. Run it under callgrind with
// `--collect-atstart=no --toggle-collect=rideFrames*` (bench/profile_step.py does), so the
// table shows the step of a warm ride and nothing of the start.
//   ride_profile LEVEL BIKE PLAN SECONDS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/RideSetup.hpp"
#include "content/Content.hpp"
#include "engine/app/Runtime.hpp"

// Outside any namespace and never inlined, so the profiler finds it by this name.
extern "C" __attribute__((noinline)) void rideFrames(engine::Runtime* rt, int frames) {
    rt->runFrames(frames, 0.02);
}

int main(int argc, char** argv) {
    wheelie::CliOptions o;
    o.level = argc > 1 ? std::atol(argv[1]) : 1;
    o.bike = argc > 2 ? std::atol(argv[2]) : 0;
    std::string planName = argc > 3 ? argv[3] : "throttle";
    double seconds = argc > 4 ? std::atof(argv[4]) : 20.0;
    wheelie::Plan plan;
    if (!wheelie::planFromName(planName, plan)) {
        std::fprintf(stderr, "ride_profile: unknown plan '%s'\n", planName.c_str());
        return 2;
    }
    engine::RuntimeOptions ro;
    ro.headless = true;
    ro.echoLog = false;
    ro.render.headlessStats = false;
    ro.gui.draw = false;
    engine::Runtime rt(std::move(ro));
    content::registerContent(rt);
    rt.scenes().loadNow(wheelie::prepareRide(rt.prefs(), o));
    rt.scene().createObject("autopilot")->addComponent<wheelie::Autopilot>()->plan = plan;
    rt.runFrames(100, 0.02);
    rideFrames(&rt, static_cast<int>(seconds / 0.02));
    std::printf("{\"steps\": %lld}\n", static_cast<long long>(rt.time().fixedStepCount()));
    return 0;
}
