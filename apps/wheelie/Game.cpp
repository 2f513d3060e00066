#include "apps/wheelie/Game.hpp"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>

#include "apps/wheelie/AllocationCounter.hpp"
#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/BicyclePilot.hpp"
#include "apps/wheelie/GhostRide.hpp"
#include "apps/wheelie/ModeReport.hpp"
#include "apps/wheelie/Modes.hpp"
#include "apps/wheelie/OnlineRace.hpp"
#include "apps/wheelie/ProgressTool.hpp"
#include "apps/wheelie/Replay.hpp"
#include "apps/wheelie/ReplayViewer.hpp"
#include "apps/wheelie/RideSetup.hpp"
#include "apps/wheelie/RideWatch.hpp"
#include "apps/wheelie/ScreenReport.hpp"
#include "apps/wheelie/ServiceSetup.hpp"
#include "content/Content.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/net/LeaderboardClient.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/modes/EndlessWatch.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/ride/SaveReplay.hpp"

#include <nlohmann/json.hpp>

namespace wheelie {

namespace {

std::atomic<bool> interrupted{false};

void onSignal(int) { interrupted = true; }

// Taken while the program loads, before main: the start of the process as near as we can see it.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

// The scene the command line names, by index or by name; -1 when there is none.
int chooseScene(engine::SceneManager& scenes, const std::string& wanted) {
    if (wanted.empty()) return 0;
    int index = -1;
    auto [p, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
    if (ec == std::errc() && p == wanted.data() + wanted.size()) return scenes.has(index) ? index : -1;
    return scenes.indexOf(wanted);
}

// The game again on the same replay from `seconds` in, at the viewer's pace: the command line it
// was started with, less the replay's own position options.
void replayAgainFrom(double seconds, double speed, bool paused) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
    std::vector<std::string> kept;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0 && (args[i] == "--replay-from" || args[i] == "--replay-speed")) {
            ++i;
            continue;
        }
        if (args[i] == "--replay-paused") continue;
        kept.push_back(args[i]);
    }
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", seconds);
    kept.insert(kept.end(), {"--replay-from", number});
    std::snprintf(number, sizeof number, "%g", speed);
    kept.insert(kept.end(), {"--replay-speed", number});
    if (paused) kept.push_back("--replay-paused");
    std::vector<char*> argv;
    for (std::string& a : kept) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    execv("/proc/self/exe", argv.data());
    std::fprintf(stderr, "wheelie: cannot start the replay again: %s\n", std::strerror(errno));
}

// The pause menu's "Save replay": the ride so far into the profile's "replays" folder.
void saveReplayIfAsked(engine::Runtime& rt, ReplayRecorder& recorder, const ReplayInfo& info,
                       const std::string& profile) {
    auto* button = rt.scene().findObjectOfType<game::savereplay>();
    if (!button || !button->asked) return;
    button->asked = 0;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(profile.empty() ? "." : profile) / "replays";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof name, "ride-%Y%m%d-%H%M%S.rec", std::localtime(&now));
    ReplayInfo saved = info;
    saved.finalHash = rt.physics().stateHash();
    std::string why;
    const std::string file = (folder / name).string();
    if (recorder.write(file, saved, why)) {
        button->said = std::string("Saved ") + name;
        rt.log().info("replay saved to " + file + " (play it with --replay)");
    } else {
        button->said = "Not saved";
        rt.log().error(why);
    }
}

} // namespace

int runGame(const CliOptions& given) {
    if (!given.progressAction.empty()) return runProgressTool(given);
    if (!given.online.empty()) return runOnline(given);
    // A replay rides what its file says, on a copy of the progress it began with: nothing it does
    // reaches the player's own store.
    CliOptions o = given;
    ReplayInfo replayInfo;
    std::vector<std::uint8_t> replayFrames; // read and checked once, played below
    if (!o.replay.empty()) {
        std::string why;
        if (!ReplayPlayer::check(o.replay, replayInfo, replayFrames, why)) {
            std::fprintf(stderr, "wheelie: %s\n", why.c_str());
            return 1;
        }
        o.mode = replayInfo.mode;
        o.autopilot = replayInfo.autopilot;
        o.seed = replayInfo.seed;
    }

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
    const ModeDef* mode = o.mode.empty() ? nullptr : findMode(o.mode);
    if (mode && o.level >= 0) {
        std::fprintf(stderr, "wheelie: --mode %s chooses its own level; drop --level\n", mode->name);
        return 2;
    }
    Plan plan = Plan::Throttle;
    BicyclePlan bicyclePlan = BicyclePlan::Pedal;
    const bool onBicycle = mode && mode->bicycle;
    if (!o.autopilot.empty() && onBicycle != bicyclePlanFromName(o.autopilot, bicyclePlan)) {
        std::fprintf(stderr, "wheelie: autopilot plan '%s' is not one for %s (bicycle plans: pedal, bikewheelie)\n",
                     o.autopilot.c_str(), onBicycle ? "the bicycle" : "a motorbike");
        return 2;
    }
    if (!o.autopilot.empty() && !onBicycle && !planFromName(o.autopilot, plan)) {
        std::string known;
        for (auto& n : planNames()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "wheelie: unknown autopilot plan '%s' (known: %s)\n", o.autopilot.c_str(), known.c_str());
        return 2;
    }

    // A headless run opens no sound device, so its clips need no samples (only their lengths).
    if (o.headless) engine::synth::setSilent(true);
    // The store reports to a log of its own: it opens before the world that will own it.
    engine::Log storeLog;
    engine::RuntimeOptions ro;
    ro.headless = o.headless;
    // Nobody sees a headless world: no frame records for the null renderer, no canvas drawing.
    if (o.headless) {
        ro.render.headlessStats = false;
        ro.gui.draw = false;
        ro.anim.poseUnseen = false;
    }
    if (o.seed) ro.seed = *o.seed;
    if (o.noShadows) ro.render.shadows = false;
    // F12 saves into the profile folder; until one is named, into the current directory.
    ro.window.screenshotFolder = profileDir(o.profile);
    if (o.windowWidth > 0) ro.window.width = o.windowWidth, ro.window.height = o.windowHeight;
    ro.store = o.replay.empty() ? openProgress(o.profile, storeLog) : engine::makeMemoryStore();
    if (!ro.store) return 2; // refused in one line: the profile is another game's, or not a folder
    // Made before the world and gone after it: the world's behaviours call them to the end.
    auto services = makeGameServices(*ro.store, profileDir(o.profile), storeLog);
    engine::Runtime runtime(std::move(ro));
    runtime.context().services = &services->services;
    runtime.addSystem(std::make_unique<engine::ServicesSystem>(services->services));
    content::registerContent(runtime);
    if (!o.headless && runtime.headless() && !o.screenshot.empty()) {
        std::fprintf(stderr, "wheelie: no window could be opened, so there is no screenshot to take\n");
        return 1;
    }

    // A ride or mode named on the command line starts straight away; otherwise the game opens in
    // the garage.
    int scene = mode   ? prepareMode(runtime.prefs(), *mode, o.bike)
                : ride ? prepareRide(runtime.prefs(), o)
                       : chooseScene(runtime.scenes(), o.scene);
    // A motorbike mode rides with the bike's base values, as after the garage.
    if (mode && !mode->bicycle) {
        CliOptions values = o;
        values.level = -1;
        values.bike = -1;
        prepareRide(runtime.prefs(), values);
    }
    if (scene < 0 || !runtime.scenes().has(scene)) {
        std::fprintf(stderr, "wheelie: no scene '%s'\n",
                     o.scene.empty() ? std::to_string(scene).c_str() : o.scene.c_str());
        return 2;
    }
    std::unique_ptr<ReplayPlayer> ownedPlayer;
    ReplayPlayer* player = nullptr;
    ReplayRecorder* recorder = nullptr;
    if (!o.replay.empty()) {
        runtime.prefs().replaceAll(replayInfo.store);
        scene = replayInfo.scene;
        ownedPlayer = ReplayPlayer::play(runtime.input(), replayInfo, std::move(replayFrames));
        player = runtime.addSystem(std::move(ownedPlayer));
    } else if (!o.record.empty() || !runtime.headless()) {
        // A ride in a window is always recorded, so the pause menu can keep it ("Save replay").
        replayInfo.build = buildHash();
        replayInfo.seed = o.seed.value_or(engine::RuntimeOptions{}.seed);
        replayInfo.scene = scene;
        replayInfo.mode = o.mode;
        replayInfo.autopilot = o.autopilot;
        // Whose ride it is, so the leaderboard verifies it for that account alone.
        if (auto c = services->accounts->get(services->services.settings.leaderboardServer))
            replayInfo.account = c->account;
        replayInfo.store = storeForReplay(runtime.prefs());
        recorder = runtime.addSystem(std::make_unique<ReplayRecorder>(runtime.input()));
    }
    const int coinsBefore = runtime.prefs().getInt("coins");
    runtime.scenes().loadNow(scene);
    RideWatch* watching = runtime.scene().createObject("ridewatch")->addComponent<RideWatch>();
    watching->coinsAtStart = coinsBefore;
    // The watch and the pilots go with their scene; what they saw stays here for the report.
    engine::Ref<RideWatch> watchRef(watching);
    RideFigures seen = *watching;
    const RideFigures* watch = &seen;
    Autopilot* pilot = nullptr;
    BicyclePilot* bicyclePilot = nullptr;
    engine::Ref<BicyclePilot> bicycleRef;
    bool bicycleRan = false;
    struct {
        float maxSpeed = 0, maxWheelie = 0;
        bool crashed = false;
    } pedalled;
    auto keepWhatWasSeen = [&] {
        if (RideWatch* w = watchRef.get()) seen = *w;
        if (BicyclePilot* b = bicycleRef.get()) pedalled = {b->maxSpeed, b->maxWheelie, b->crashed};
        else bicyclePilot = nullptr;
    };
    if (!o.autopilot.empty() && onBicycle) {
        bicyclePilot = runtime.scene().createObject("autopilot")->addComponent<BicyclePilot>();
        bicyclePilot->plan = bicyclePlan;
        bicycleRef.reset(bicyclePilot);
        bicycleRan = true;
    } else if (!o.autopilot.empty()) {
        pilot = runtime.scene().createObject("autopilot")->addComponent<Autopilot>();
        pilot->plan = plan;
    }
    std::unique_ptr<GhostRide> ghost;
    if (!o.ghost.empty()) {
        std::string why;
        ghost = GhostRide::open(o.ghost, runtime.scene(), why);
        if (!ghost) {
            std::fprintf(stderr, "wheelie: %s\n", why.c_str());
            return 1;
        }
    }
    const int rideLevel = runtime.prefs().getInt("maa"); // a win stores the next level
    const int hiddenBefore = runtime.prefs().getInt("howmanyhiddenfound");
    // The wheelie record as the ride began: what the ride itself reached is only a rise of it.
    const float wheelieRecordBefore = runtime.prefs().getFloat("myrecord");

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    using clock = std::chrono::steady_clock;
    const double step = runtime.time().fixedDeltaTime;

    if (o.benchFrames > 0) {
        // Game time advances a fixed step per frame so every run draws the same frames.
        auto t0 = clock::now();
        // Processor time of every thread (a software GL's too): a figure a busy machine spoils less than the wall
        // clock.
        const std::clock_t cpu0 = std::clock();
        long frame = 0;
        for (; frame < o.benchFrames && !interrupted && !runtime.quitRequested(); ++frame) runtime.frame(step);
        double seconds = std::chrono::duration<double>(clock::now() - t0).count();
        const double cpuSeconds = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
        auto& r = runtime.renderer();
        const engine::FrameStats& st = r.lastFrame();
        std::printf(
            "{\"frames\": %ld, \"seconds\": %.3f, \"fps\": %.1f, \"width\": %d, \"height\": %d, \"gpu\": %s, "
            "\"meshes\": %d, \"visible_meshes\": %d, \"shadow_meshes\": %d, \"draw_calls\": %d, \"shadows\": %s, "
            "\"render_scale\": %d, \"scene_width\": %d, \"scene_height\": %d, \"shadow_map\": %d, "
            "\"shadow_maps\": %d, "
            "\"batches\": %d, \"batched_meshes\": %d, \"cpu_seconds\": %.3f, \"cpu_ms_per_frame\": %.2f}\n",
            frame, seconds, seconds > 0 ? frame / seconds : 0.0, r.width(), r.height(), r.hasGpu() ? "true" : "false",
            st.meshes, st.visibleMeshes, st.shadowMeshes, st.drawCalls, r.settings.shadows ? "true" : "false",
            r.settings.renderScale, st.sceneWidth, st.sceneHeight, r.settings.shadowMapSize, st.shadowMaps, st.batches,
            st.batchedMeshes, cpuSeconds, frame > 0 ? cpuSeconds * 1000.0 / frame : 0.0);
        return 0;
    }

    // A windowed world with no frame limit runs on the clock; a counted run (tests, screenshots)
    // advances one fixed step per frame so frame N always shows the same moment.
    const bool limited = o.frames >= 0 || o.seconds > 0 || player;
    const bool realTime = !runtime.headless() && !limited;
    // A headless ride asked for its report and for no length ends with the ride: a win or a fall.
    const bool untilOver = runtime.headless() && !limited && o.report && ride;
    // A replay shown from a point in: the frames before it are ridden undrawn.
    std::unique_ptr<ReplayViewer> viewer;
    if (player && !runtime.headless())
        viewer = std::make_unique<ReplayViewer>(*player, runtime, o.replaySpeed, o.replayPaused, &interrupted);
    if (viewer && o.replayFrom > 0) viewer->runTo(o.replayFrom);
    bool seekBack = false;
    auto wallStart = clock::now();
    std::uint64_t allocStart = 0;
    std::int64_t stepsStart = -1;
    double startupSeconds = -1; // process start to the end of the frame that ran the first step
    auto last = clock::now();
    // Frame times at a player's rate, spread by a generator of their own so the world's random
    // numbers stay what they are at 50 Hz.
    std::mt19937_64 jitterRng(o.seed.value_or(0x5eed));
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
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
        } else if (o.frameHz > 0) {
            dt = 1.0 / o.frameHz;
            if (o.frameJitter > 0) dt *= 1.0 + o.frameJitter * (2.0 * jitter(jitterRng) - 1.0);
        }
        if (player && !player->next(dt)) {
            // The end of a replay in a window stays on screen, paused, until the viewer goes
            // back or closes it.
            if (viewer && o.frames < 0 && !viewer->holdAtEnd()) seekBack = true;
            break;
        }
        if (recorder) recorder->frame(dt);
        runtime.frame(dt);
        keepWhatWasSeen();
        if (ghost) ghost->follow(runtime.time().time());
        if (recorder && !runtime.headless()) saveReplayIfAsked(runtime, *recorder, replayInfo, profileDir(o.profile));
        ++frame;
        if (viewer && !viewer->afterFrame(dt)) {
            seekBack = true;
            break;
        }
        if (startupSeconds < 0 && runtime.time().fixedStepCount() > 0)
            startupSeconds = std::chrono::duration<double>(clock::now() - processStart).count();
        if (runtime.window() && runtime.window()->closeRequested()) break;
        if (untilOver && watch->over() && !player) break;
        // A headless world with no frame limit keeps real time, so it can be watched and stopped;
        // one that only waits for the ride's end runs as fast as it can.
        if (runtime.headless() && !limited && !untilOver)
            std::this_thread::sleep_for(std::chrono::duration<double>(step));
        // A bicycle game over stops time; nothing more happens in a headless counted run.
        if (runtime.headless() && (limited || untilOver) && runtime.time().timeScale == 0 && o.frames < 0 && !player)
            break;
    }
    if (seekBack) {
        // Runs the game afresh from the start of the file; back here only when that failed.
        replayAgainFrom(viewer->restartAt(), viewer->speed(), viewer->paused());
        return 1;
    }
    keepWhatWasSeen();
    // An endless run that ends here (its seconds are up, the window closed) keeps its distance
    // record now: when the world is taken down the counter may go before the watch that asks it.
    if (auto* endless = runtime.scene().findObjectOfType<game::endlesswatch>()) endless->check();
    std::string replayFields;
    if (recorder && !o.record.empty()) {
        replayInfo.finalHash = runtime.physics().stateHash();
        std::string why;
        if (!recorder->write(o.record, replayInfo, why)) {
            std::fprintf(stderr, "wheelie: %s\n", why.c_str());
            return 1;
        }
        replayFields = ", \"recorded_frames\": " + std::to_string(recorder->frames()) +
                       ", \"recording_bytes\": " + std::to_string(recorder->streamBytes());
    }
    {
        // The wheelie record this ride set, 0 when it set none: a verified post needs the ride
        // to reach its figure, whatever the progress it started from said.
        const float after = runtime.prefs().getFloat("myrecord");
        const double set = after > wheelieRecordBefore ? after : 0.0;
        replayFields += ", \"ride_wheelie_record\": " +
                        nlohmann::json(std::isfinite(set) ? std::round(set * 1000) / 1000 : set).dump();
    }
    if (player) {
        const bool matched =
            player->played() == player->total() && runtime.physics().stateHash() == replayInfo.finalHash;
        replayFields +=
            ", \"replay_frames\": " + std::to_string(player->played()) +
            ", \"replay_matched\": " + (matched ? "true" : "false") +
            ", \"replay_account\": " + std::to_string(replayInfo.account) + ", \"replay_autopilot\": " +
            nlohmann::json(replayInfo.autopilot).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!matched)
            std::fprintf(stderr, "wheelie: the replay did not end where the recording did (%s)\n",
                         player->played() == player->total() ? "another final state" : "it stopped early");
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
        std::string modeFields;
        // How the ride stood at the end: speed, and the body's pitch (nose up positive) and roll
        // away from upright along the track.
        {
            const RideEnd end = rideEnd(runtime.scene());
            auto tenths = [](double v) {
                return nlohmann::json(std::isfinite(v) ? std::round(v * 10) / 10 : v).dump();
            };
            modeFields += ", \"final_speed\": " + tenths(end.speed) + ", \"final_pitch\": " + tenths(end.pitch) +
                          ", \"final_roll\": " + tenths(end.roll) + ", \"resets\": " + std::to_string(end.resets);
            modeFields += ", \"end_title\": " + nlohmann::json(game::endScreenTitle(runtime.scene())).dump();
        }
        if (mode)
            modeFields += ", \"mode\": " + nlohmann::json(mode->name).dump() +
                          modeReport(runtime, *mode, bicyclePilot, coinsBefore, hiddenBefore);
        // One object through the JSON library: a figure that is not finite (a store holding NaN)
        // comes out as null, never as a bare nan that no reader takes.
        auto decimals = [](double v, double scale) { return std::isfinite(v) ? std::round(v * scale) / scale : v; };
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(runtime.physics().stateHash()));
        nlohmann::ordered_json line = {
            {"level", rideLevel},
            {"bike", p.getInt("mopo")},
            {"plan", o.autopilot.empty() ? "none" : o.autopilot},
            {"game_seconds", decimals(runtime.time().time(), 100)},
            {"wall_seconds", decimals(wall, 1000)},
            {"physics_steps", static_cast<long long>(steps)},
            {"max_speed", decimals(bicycleRan ? pedalled.maxSpeed : watch->maxSpeed, 10)},
            {"max_wheelie", decimals(bicycleRan ? pedalled.maxWheelie : watch->maxWheelie, 10)},
            {"min_endo", decimals(watch->minEndo, 10)},
            {"coins", p.getInt("coins")},
            {"crashed", watch->crashed || (bicycleRan && pedalled.crashed)},
            {"won", watch->won},
            {"allocations_per_step", decimals(perStep, 1000)},
        };
        // The fields gathered elsewhere come as ", \"name\": value" pairs of JSON text.
        auto add = [&](const std::string& pairs) {
            if (pairs.size() < 2) return;
            std::string text = pairs;
            text[0] = '{';
            text += '}';
            auto more = nlohmann::ordered_json::parse(text, nullptr, false);
            if (!more.is_object()) {
                std::fprintf(stderr, "wheelie: report fields that are not JSON were left out: %s\n", pairs.c_str());
                return;
            }
            for (auto& [k, v] : more.items()) line[k] = v;
        };
        add(targetLine);
        line["coins_earned"] = static_cast<long long>(p.getInt("coins")) - static_cast<long long>(watch->coinsAtStart);
        line["distance"] = decimals(watch->distance, 10);
        line["state_hash"] = hash;
        line["startup_seconds"] = decimals(startupSeconds, 1000);
        add(modeFields + modeFigures(runtime.scene()) + replayFields + screenReport(runtime));
        std::printf("%s\n", line.dump().c_str());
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
