/*
 * Turns the parsed command line into a checked plan before any world exists. makeRunPlan copies
 * the options, lets a replay's header overwrite some of them, then tests the combinations and
 * stops at the first that fails, so the plan is complete only when it returns 0. runtimeOptions
 * builds on the options left in the plan, not on those first given.
 */
#include "apps/wheelie/RunPlan.hpp"

#include <cstdio>

#include "apps/wheelie/Modes.hpp"
#include "apps/wheelie/ProgressTool.hpp"

namespace wheelie {

engine::RuntimeOptions playerRuntimeOptions(const CliOptions& o) {
    engine::RuntimeOptions ro;
    // Replaces the whole of `ro`, so the seed and the screenshot folder have to be set after it.
    if (o.headless) ro = unwatched();
    else ro.headless = false;
    if (o.seed) ro.seed = *o.seed;
    ro.window.screenshotFolder = profileDir(o.profile);
    return ro;
}

engine::RuntimeOptions RunPlan::runtimeOptions() const {
    engine::RuntimeOptions ro = playerRuntimeOptions(options);
    if (options.noShadows) ro.render.shadows = false;
    if (options.windowWidth > 0) ro.window.width = options.windowWidth, ro.window.height = options.windowHeight;
    return ro;
}

int makeRunPlan(const CliOptions& given, RunPlan& plan) {
    // A replay rides what its file says.
    CliOptions& o = plan.options;
    o = given;
    if (!o.replay.empty()) {
        std::string why;
        if (!ReplayPlayer::check(o.replay, plan.replayInfo, plan.replayFrames, why)) {
            std::fprintf(stderr, "wheelie: %s\n", why.c_str());
            return 1;
        }
        // These overwrite what the command line gave, and the checks below then judge the replay's
        // choices: --level beside a replay that names a mode is refused.
        o.mode = plan.replayInfo.mode;
        o.autopilot = plan.replayInfo.autopilot;
        o.seed = plan.replayInfo.seed;
    }

    if (!o.screenshot.empty() && o.frames < 1) {
        std::fprintf(stderr, "wheelie: --screenshot needs --frames N (the frame to capture)\n");
        return 2;
    }
    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr, "wheelie: --screenshot needs a window; drop --headless\n");
        return 2;
    }

    // Level 0 and bike 0 count as chosen; a negative number means none was given.
    plan.ride = o.level >= 0 || o.bike >= 0 || !o.autopilot.empty() || !o.mode.empty();
    if (plan.ride && !o.scene.empty()) {
        std::fprintf(stderr, "wheelie: --scene cannot be combined with --level, --bike, --mode or --autopilot\n");
        return 2;
    }
    plan.mode = o.mode.empty() ? nullptr : findMode(o.mode);
    if (plan.mode && o.level >= 0) {
        std::fprintf(stderr, "wheelie: --mode %s chooses its own level; drop --level\n", plan.mode->name);
        return 2;
    }
    plan.onBicycle = plan.mode && plan.mode->bicycle;
    // The call also fills plan.bicyclePlan. Either mismatch is refused: "pedal" without a bicycle
    // mode, or another name with one. An unknown name off the bicycle passes here and is caught by
    // the next check.
    if (!o.autopilot.empty() && plan.onBicycle != bicyclePlanFromName(o.autopilot, plan.bicyclePlan)) {
        std::fprintf(stderr, "wheelie: autopilot plan '%s' is not one for %s (bicycle plans: pedal, bikewheelie)\n",
                     o.autopilot.c_str(), plan.onBicycle ? "the bicycle" : "a motorbike");
        return 2;
    }
    if (!o.autopilot.empty() && !plan.onBicycle && !planFromName(o.autopilot, plan.plan)) {
        std::string known;
        for (auto& n : planNames()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "wheelie: unknown autopilot plan '%s' (known: %s)\n", o.autopilot.c_str(), known.c_str());
        return 2;
    }
    return 0;
}

} // namespace wheelie
