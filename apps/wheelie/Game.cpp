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

    // The store reports to a log of its own: it opens before the world that will own it.
    engine::Log storeLog;
    engine::RuntimeOptions ro;
    ro.headless = true;
    if (o.seed) ro.seed = *o.seed;
    ro.store = openProgress(o.profile, storeLog);
    engine::Runtime runtime(std::move(ro));
    content::registerContent(runtime);

    int scene = chooseScene(runtime.scenes(), o.scene);
    if (scene < 0) {
        std::fprintf(stderr, "wheelie: no scene '%s'\n", o.scene.c_str());
        return 2;
    }
    if (!o.headless) std::fprintf(stderr, "wheelie: no window yet; running a headless world\n");
    runtime.scenes().loadNow(scene);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    const double step = runtime.time().fixedDeltaTime;
    long frame = 0;
    while (!runtime.quitRequested() && !interrupted && (o.frames < 0 || frame < o.frames)) {
        runtime.frame(step);
        ++frame;
        // A headless world with no frame limit keeps real time, so it can be watched and stopped.
        if (o.frames < 0) std::this_thread::sleep_for(std::chrono::duration<double>(step));
    }
    return 0;
}

} // namespace wheelie
