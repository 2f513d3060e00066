#include "apps/wheelie/Game.hpp"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "apps/wheelie/ProgressTool.hpp"
#include "content/Content.hpp"
#include "engine/app/Runtime.hpp"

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

    int scene = chooseScene(runtime.scenes(), o.scene);
    if (scene < 0) {
        std::fprintf(stderr, "wheelie: no scene '%s'\n", o.scene.c_str());
        return 2;
    }
    runtime.scenes().loadNow(scene);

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
    const bool realTime = !runtime.headless() && o.frames < 0;
    auto last = clock::now();
    long frame = 0;
    while (!runtime.quitRequested() && !interrupted && (o.frames < 0 || frame < o.frames)) {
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
        if (runtime.headless() && o.frames < 0) std::this_thread::sleep_for(std::chrono::duration<double>(step));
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
