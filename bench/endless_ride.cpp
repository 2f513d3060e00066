// The endless run headless on bike 8 at full throttle with the autopilot's lean, as `--mode
// endless --autopilot auto` rides it: game time over wall time for ten minutes, the resident
// memory after one minute and after ten, heap allocations per physics step after the first
// minute, and how many traffic vehicles were made for how many placed; a minute's recording
// played back in a fresh world, timed; and the same minute played by the game program itself
// (`wheelie --headless --replay FILE --report`), start-up and all, as a player or the server's
// verifier runs it.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/wheelie/AllocationCounter.hpp"
#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/Replay.hpp"
#include "content/Content.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/endless/Endless.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/audio/Synth.hpp"
#include "game/world/onScreenConrols.hpp"
#include "game/world/roadGenerate.hpp"

using namespace engine;

namespace {

double rssMegabytes() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

RuntimeOptions quiet() {
    // Headless as `wheelie --headless` is: no sound device, so no samples to synthesise.
    engine::synth::setSilent(true);
    RuntimeOptions o;
    o.echoLog = false;
    o.render.headlessStats = false;
    o.gui.draw = false;
    return o;
}

void startRide(Runtime& rt) {
    content::registerContent(rt);
    Store& p = rt.prefs();
    p.setInt("maa", 999);
    p.setInt("mopo", 8);
    content::storeBaseValues(p, 8);
    rt.scenes().loadNow(content::endless::kEndlessScene);
    rt.scene().createObject("autopilot")->addComponent<wheelie::Autopilot>()->plan = wheelie::Plan::Auto;
}

// Arg 1: the scene's traffic; 0: none, to tell the road's own cost from the cars'.
void BM_EndlessTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        Runtime rt(quiet());
        startRide(rt);
        if (SceneObject* g = rt.scene().find("roadGenerator"))
            if (state.range(0) == 0) g->getComponent<game::onScreenConrols>()->traffic = 0;
        rt.runFrames(3000, 0.02); // the first minute: the bike is live and the road is long
        const double rssAtOne = rssMegabytes();
        const std::uint64_t a0 = wheelie::allocationCount();
        const std::int64_t s0 = rt.time().fixedStepCount();
        auto t0 = std::chrono::steady_clock::now();
        rt.runFrames(27000, 0.02);
        // Read before anything here allocates (a counter's first write does).
        const std::uint64_t allocations = wheelie::allocationCount() - a0;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::uint64_t steps = static_cast<std::uint64_t>(rt.time().fixedStepCount() - s0);
        state.counters["game_per_wall"] = 540.0 / wall;
        state.counters["allocations"] = static_cast<double>(allocations);
        state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
        state.counters["rss_1min_MB"] = rssAtOne;
        state.counters["rss_10min_MB"] = rssMegabytes();
        state.counters["bike_x"] = rt.scene().find("mopo") ? rt.scene().find("mopo")->transform().position().x : 0;
        if (SceneObject* g = rt.scene().find("roadGenerator")) {
            auto* road = g->getComponent<game::roadGenerate>();
            state.counters["vehicles_placed"] = road->vehiclesPlaced();
            state.counters["vehicles_built"] = road->vehiclesBuilt();
        }
    }
}
BENCHMARK(BM_EndlessTenMinutes)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EndlessReplayMinute(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() / "bench_endless_minute.rec").string();
    std::uint64_t recordedHash = 0;
    {
        Runtime rt(quiet());
        startRide(rt);
        wheelie::ReplayInfo info;
        info.build = wheelie::buildHash();
        info.scene = content::endless::kEndlessScene;
        info.autopilot = "auto";
        auto* rec = rt.addSystem(std::make_unique<wheelie::ReplayRecorder>(rt.input()));
        for (int i = 0; i < 3000; ++i) {
            rec->frame(0.02);
            rt.frame(0.02);
        }
        info.finalHash = recordedHash = rt.physics().stateHash();
        std::string why;
        rec->write(file, info, why);
        state.counters["bytes_per_minute"] = static_cast<double>(std::filesystem::file_size(file));
    }
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Runtime rt(quiet());
        startRide(rt);
        wheelie::ReplayInfo info;
        std::string why;
        auto opened = wheelie::ReplayPlayer::open(file, rt.input(), info, why);
        if (!opened) {
            state.SkipWithError(why.c_str());
            break;
        }
        auto* player = rt.addSystem(std::move(opened));
        double dt = 0;
        auto t1 = std::chrono::steady_clock::now();
        while (player->next(dt)) rt.frame(dt);
        const auto t2 = std::chrono::steady_clock::now();
        // With the world's making and the scene's load, and the minute's frames alone.
        state.counters["replay_wall_s"] = std::chrono::duration<double>(t2 - t0).count();
        state.counters["replay_frames_wall_s"] = std::chrono::duration<double>(t2 - t1).count();
        state.counters["same_hash"] = rt.physics().stateHash() == recordedHash ? 1 : 0;
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_EndlessReplayMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

extern "C" char** environ;

// Runs the game program and waits for it; false when it could not be run or failed.
bool runGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole program on a minute's recording of the endless run: process start to exit.
void BM_EndlessReplayMinuteProgram(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "bench_endless_program";
    fs::create_directories(dir);
    const std::string file = (dir / "minute.rec").string();
    if (!runGame({WHEELIE_BINARY, "--headless", "--profile", (dir / "p").string(), "--mode", "endless", "--autopilot",
                  "auto", "--seconds", "60", "--record", file})) {
        state.SkipWithError("the game could not record the ride");
        return;
    }
    state.counters["bytes_per_minute"] = static_cast<double>(fs::file_size(file));
    std::vector<double> walls;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!runGame({WHEELIE_BINARY, "--headless", "--replay", file, "--report"})) {
            state.SkipWithError("the replay failed");
            break;
        }
        walls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!walls.empty()) {
        std::sort(walls.begin(), walls.end());
        state.counters["program_wall_s_median"] = walls[walls.size() / 2];
        state.counters["program_wall_s_best"] = walls.front();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_EndlessReplayMinuteProgram)->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace
