#include "apps/wheelie/Game.hpp"

#include <atomic>
#include <cmath>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "apps/wheelie/AllocationCounter.hpp"
#include "apps/wheelie/Modes.hpp"
#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/ProgressTool.hpp"
#include "apps/wheelie/RideSetup.hpp"
#include "content/Content.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/ui/Widgets.hpp"

#include <nlohmann/json.hpp>

namespace wheelie {

namespace {

std::atomic<bool> interrupted{false};

void onSignal(int) { interrupted = true; }

// The scene the command line names, by index or by name; -1 when there is none.
int chooseScene(engine::SceneManager& scenes, const std::string& wanted) {
    if (wanted.empty()) return 0;
    int index = -1;
    auto [p, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
    if (ec == std::errc() && p == wanted.data() + wanted.size()) return scenes.has(index) ? index : -1;
    return scenes.indexOf(wanted);
}

} // namespace

int runGame(const CliOptions& o) {
    if (!o.progressAction.empty()) return runProgressTool(o);

    if (!o.screenshot.empty() && o.frames < 1) {
        std::fprintf(stderr, "wheelie: --screenshot needs --frames N (the frame to capture)\n");
        return 2;
    }
    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr, "wheelie: --screenshot needs a window; drop --headless\n");
        return 2;
    }

    const bool ride = o.level >= 0 || o.bike >= 0 || !o.autopilot.empty() || !o.mode.empty();
    if (ride && !o.scene.empty()) {
        std::fprintf(stderr, "wheelie: --scene cannot be combined with --level, --bike, --mode or --autopilot\n");
        return 2;
    }
    const ModeRide* mode = nullptr;
    if (!o.mode.empty()) {
        mode = findMode(o.mode);
        if (!mode) {
            std::string known;
            for (auto& n : modeNames()) known += (known.empty() ? "" : ", ") + n;
            std::fprintf(stderr, "wheelie: unknown mode '%s' (known: %s)\n", o.mode.c_str(), known.c_str());
            return 2;
        }
        if (o.level >= 0) {
            std::fprintf(stderr, "wheelie: --mode chooses its own level; drop --level\n");
            return 2;
        }
    }
    Plan plan = Plan::Throttle;
    if (!o.autopilot.empty() && !planFromName(o.autopilot, plan)) {
        std::string known;
        for (auto& n : planNames()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "wheelie: unknown autopilot plan '%s' (known: %s)\n", o.autopilot.c_str(), known.c_str());
        return 2;
    }

    // The store reports to a log of its own: it opens before the world that will own it.
    engine::Log storeLog;
    engine::RuntimeOptions ro;
    ro.headless = o.headless;
    // Nobody sees a headless world: no frame records for the null renderer, no canvas drawing.
    if (o.headless) {
        ro.render.headlessStats = false;
        ro.gui.draw = false;
    }
    if (o.seed) ro.seed = *o.seed;
    // F12 saves into the profile folder; until one is named, into the current directory.
    ro.window.screenshotFolder = profileDir(o.profile);
    ro.store = openProgress(o.profile, storeLog);
    engine::Runtime runtime(std::move(ro));
    content::registerContent(runtime);
    if (!o.headless && runtime.headless() && !o.screenshot.empty()) {
        std::fprintf(stderr, "wheelie: no window could be opened, so there is no screenshot to take\n");
        return 1;
    }

    int scene = -1;
    if (mode) {
        // The mode's button stores its level and the bike on show, then loads the mode's scene.
        CliOptions withLevel = o;
        withLevel.level = mode->maa;
        prepareRide(runtime.prefs(), withLevel);
        scene = mode->scene;
    } else {
        scene = o.scene.empty() ? prepareRide(runtime.prefs(), o) : chooseScene(runtime.scenes(), o.scene);
    }
    if (scene < 0 || !runtime.scenes().has(scene)) {
        std::fprintf(stderr, "wheelie: no scene '%s'\n", o.scene.empty() ? std::to_string(scene).c_str() : o.scene.c_str());
        return 2;
    }
    runtime.scenes().loadNow(scene);
    Autopilot* pilot = nullptr;
    if (!o.autopilot.empty()) {
        pilot = runtime.scene().createObject("autopilot")->addComponent<Autopilot>();
        pilot->plan = plan;
    }
    const int expBefore = runtime.prefs().getInt("exp");
    const int rideLevel = runtime.prefs().getInt("maa"); // a win stores the next level

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    using clock = std::chrono::steady_clock;
    const double step = runtime.time().fixedDeltaTime;

    if (o.benchFrames > 0) {
        // Game time advances a fixed step per frame so every run draws the same frames.
        auto t0 = clock::now();
        long frame = 0;
        for (; frame < o.benchFrames && !interrupted && !runtime.quitRequested(); ++frame) runtime.frame(step);
        double seconds = std::chrono::duration<double>(clock::now() - t0).count();
        auto& r = runtime.renderer();
        std::printf("{\"frames\": %ld, \"seconds\": %.3f, \"fps\": %.1f, \"width\": %d, \"height\": %d, \"gpu\": %s}\n", frame,
                    seconds, seconds > 0 ? frame / seconds : 0.0, r.width(), r.height(), r.hasGpu() ? "true" : "false");
        return 0;
    }

    // A windowed world with no frame limit runs on the clock; a counted run (tests, screenshots)
    // advances one fixed step per frame so frame N always shows the same moment.
    const bool limited = o.frames >= 0 || o.seconds > 0;
    const bool realTime = !runtime.headless() && !limited;
    auto wallStart = clock::now();
    std::uint64_t allocStart = 0;
    std::int64_t stepsStart = -1;
    auto last = clock::now();
    long frame = 0;
    // A ride of S seconds is exactly S / 0.02 physics steps, one a frame.
    const std::int64_t rideSteps = o.seconds > 0 ? static_cast<std::int64_t>(std::llround(o.seconds / step)) : -1;
    while (!runtime.quitRequested() && !interrupted && (o.frames < 0 || frame < o.frames) &&
           (rideSteps < 0 || runtime.time().fixedStepCount() < rideSteps)) {
        // Allocations are counted from the end of the first second, once the ride is warm.
        if (stepsStart < 0 && runtime.time().time() >= 1.0) {
            stepsStart = runtime.time().fixedStepCount();
            allocStart = allocationCount();
        }
        if (!o.screenshot.empty() && frame == o.frames - 1) runtime.renderer().requestScreenshot(o.screenshot);
        double dt = step;
        if (realTime) {
            auto now = clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        runtime.frame(dt);
        ++frame;
        if (runtime.window() && runtime.window()->closeRequested()) break;
        // A headless world with no frame limit keeps real time, so it can be watched and stopped.
        if (runtime.headless() && !limited) std::this_thread::sleep_for(std::chrono::duration<double>(step));
    }
    if (o.report) {
        double wall = std::chrono::duration<double>(clock::now() - wallStart).count();
        std::int64_t steps = runtime.time().fixedStepCount();
        std::uint64_t allocs = allocationCount();
        double perStep = stepsStart >= 0 && steps > stepsStart
                             ? static_cast<double>(allocs - allocStart) / static_cast<double>(steps - stepsStart)
                             : 0.0;
        engine::Store& p = runtime.prefs();
        std::string targetLine;
        if (plan == Plan::Auto) {
            // The target as the HUD showed it at the end.
            engine::SceneObject* line = runtime.scene().find("tracktarget");
            engine::Text* text = line ? line->getComponent<engine::Text>() : nullptr;
            targetLine = ", \"target_line\": " + nlohmann::json(text ? text->text : std::string()).dump();
        }
        std::printf("{\"level\": %d, \"bike\": %d, \"plan\": %s, \"game_seconds\": %.2f, \"wall_seconds\": %.3f, "
                    "\"physics_steps\": %lld, \"max_speed\": %.1f, \"max_wheelie\": %.1f, \"min_endo\": %.1f, "
                    "\"coins\": %d, \"crashed\": %s, \"won\": %s, \"allocations_per_step\": %.3f%s%s}\n",
                    rideLevel, p.getInt("mopo"), nlohmann::json(o.autopilot.empty() ? "none" : o.autopilot).dump().c_str(),
                    runtime.time().time(), wall, static_cast<long long>(steps), pilot ? pilot->maxSpeed : 0.0f,
                    pilot ? pilot->maxWheelie : 0.0f, pilot ? pilot->minEndo : 0.0f, p.getInt("coins"),
                    pilot && pilot->crashed ? "true" : "false", p.getInt("exp") > expBefore ? "true" : "false",
                    perStep, targetLine.c_str(), modeFigures(runtime.scene()).c_str());
    }
    if (!o.screenshot.empty()) {
        const std::string& why = runtime.renderer().screenshotError();
        if (!why.empty() || runtime.renderer().screenshotPending()) {
            std::fprintf(stderr, "wheelie: screenshot %s not written: %s\n", o.screenshot.c_str(),
                         why.empty() ? "the run ended early" : why.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace wheelie
