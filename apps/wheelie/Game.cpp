#include "apps/wheelie/Game.hpp"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "apps/wheelie/AllocationCounter.hpp"
#include "apps/wheelie/BenchRun.hpp"
#include "apps/wheelie/FrameClock.hpp"
#include "apps/wheelie/GhostRide.hpp"
#include "apps/wheelie/ModeReport.hpp"
#include "apps/wheelie/Modes.hpp"
#include "apps/wheelie/OnlineRace.hpp"
#include "apps/wheelie/ProgressTool.hpp"
#include "apps/wheelie/ReplaySeek.hpp"
#include "apps/wheelie/ReplayViewer.hpp"
#include "apps/wheelie/RideReport.hpp"
#include "apps/wheelie/RideSetup.hpp"
#include "apps/wheelie/RideWatch.hpp"
#include "apps/wheelie/RunPlan.hpp"
#include "apps/wheelie/ScreenReport.hpp"
#include "apps/wheelie/ServiceSetup.hpp"
#include "content/Content.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/modes/EndlessWatch.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/ride/SaveReplay.hpp"
#include "game/services/online/LeaderboardClient.hpp"

#include <nlohmann/json.hpp>

namespace wheelie {

namespace {

std::atomic<bool> interrupted{false};

void onSignal(int) { interrupted = true; }

// Taken while the program loads, before main: the start of the process as near as we can see it.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

// The scene the command line names, by index or by name; -1 when there is none.
int sceneNamed(engine::SceneManager& scenes, const std::string& wanted) {
    if (wanted.empty()) return 0;
    int index = -1;
    auto [p, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
    if (ec == std::errc() && p == wanted.data() + wanted.size()) return scenes.has(index) ? index : -1;
    return scenes.indexOf(wanted);
}

// The pause menu's "Save replay": the ride so far into the profile's "replays" folder.
void saveReplayIfAsked(engine::Runtime& rt, ReplayRecorder& recorder, const ReplayInfo& info,
                       const std::string& profile) {
    auto* button = rt.scene().findObjectOfType<game::SaveReplay>();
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

// What the watch and the pilots saw, kept as the ride goes on: they go with their scene, and the
// report still needs it.
struct RideCrew {
    engine::Ref<RideWatch> watchRef;
    RideFigures seen;
    BicyclePilot* bicyclePilot = nullptr;
    engine::Ref<BicyclePilot> bicycleRef;
    bool bicycleRan = false;
    struct {
        float maxSpeed = 0, maxWheelie = 0;
        bool crashed = false;
    } pedalled;

    void keepWhatWasSeen() {
        if (RideWatch* w = watchRef.get()) seen = *w;
        if (BicyclePilot* b = bicycleRef.get()) pedalled = {b->maxSpeed, b->maxWheelie, b->crashed};
        else bicyclePilot = nullptr;
    }
    float maxSpeed() const { return bicycleRan ? pedalled.maxSpeed : seen.maxSpeed; }
    float maxWheelie() const { return bicycleRan ? pedalled.maxWheelie : seen.maxWheelie; }
    bool crashed() const { return seen.crashed || (bicycleRan && pedalled.crashed); }
};

// One local run of the game: the world the plan asks for, the ride or scene it starts on, the
// frames until it ends, and what it leaves (a recording, the report line, a screenshot).
class GameRun {
public:
    explicit GameRun(RunPlan plan) : plan_(std::move(plan)), o_(plan_.options) {}

    int run() {
        if (int refused = openWorld()) return refused;
        int scene = 0;
        if (int refused = chooseScene(scene)) return refused;
        setUpTape(scene);
        if (int refused = loadRide(scene)) return refused;
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        if (o_.benchFrames > 0) return runBench(*runtime_, o_.benchFrames, interrupted);
        rideLoop();
        if (seekBack_) {
            // Runs the game afresh from the start of the file; back here only when that failed.
            replayAgainFrom(viewer_->restartAt(), viewer_->speed(), viewer_->paused());
            return 1;
        }
        return finish();
    }

private:
    int openWorld() {
        // A headless run opens no sound device, so its clips need no samples (only their lengths).
        if (o_.headless) engine::synth::setSilent(true);
        engine::RuntimeOptions ro = plan_.runtimeOptions();
        // A replay rides on a copy of the progress it began with: nothing it does reaches the
        // player's own store.
        ro.store = o_.replay.empty() ? openProgress(o_.profile, storeLog_) : engine::makeMemoryStore();
        if (!ro.store) return 2; // refused in one line: the profile is another game's, or not a folder
        // Made before the world and gone after it: the world's behaviours call them to the end.
        services_ = makeGameServices(*ro.store, profileDir(o_.profile), storeLog_);
        runtime_ = std::make_unique<engine::Runtime>(std::move(ro));
        runtime_->context().services = &services_->services;
        runtime_->addSystem(std::make_unique<engine::ServicesSystem>(services_->services));
        content::registerContent(*runtime_);
        if (!o_.headless && runtime_->headless() && !o_.screenshot.empty()) {
            std::fprintf(stderr, "wheelie: no window could be opened, so there is no screenshot to take\n");
            return 1;
        }
        return 0;
    }

    // A ride or mode named on the command line starts straight away; otherwise the game opens in
    // the garage.
    int chooseScene(int& scene) {
        engine::Store& prefs = runtime_->prefs();
        scene = plan_.mode   ? prepareMode(prefs, *plan_.mode, o_.bike)
                : plan_.ride ? prepareRide(prefs, o_)
                             : sceneNamed(runtime_->scenes(), o_.scene);
        // A motorbike mode rides with the bike's base values, as after the garage.
        if (plan_.mode && !plan_.mode->bicycle) {
            CliOptions values = o_;
            values.level = -1;
            values.bike = -1;
            prepareRide(prefs, values);
        }
        if (scene < 0 || !runtime_->scenes().has(scene)) {
            std::fprintf(stderr, "wheelie: no scene '%s'\n",
                         o_.scene.empty() ? std::to_string(scene).c_str() : o_.scene.c_str());
            return 2;
        }
        return 0;
    }

    // The replay played, or the ride recorded.
    void setUpTape(int& scene) {
        ReplayInfo& info = plan_.replayInfo;
        if (!o_.replay.empty()) {
            runtime_->prefs().replaceAll(info.store);
            scene = info.scene;
            player_ = runtime_->addSystem(ReplayPlayer::play(runtime_->input(), info, std::move(plan_.replayFrames)));
        } else if (!o_.record.empty() || !runtime_->headless()) {
            // A ride in a window is always recorded, so the pause menu can keep it ("Save replay").
            info.build = buildHash();
            info.seed = o_.seed.value_or(engine::RuntimeOptions{}.seed);
            info.scene = scene;
            info.mode = o_.mode;
            info.autopilot = o_.autopilot;
            // Whose ride it is, so the leaderboard verifies it for that account alone.
            if (auto c = services_->accounts->get(services_->services.settings.leaderboardServer))
                info.account = c->account;
            info.store = storeForReplay(runtime_->prefs());
            recorder_ = runtime_->addSystem(std::make_unique<ReplayRecorder>(runtime_->input()));
        }
    }

    // The scene, the watch, the pilot and the ghost, with the figures the ride starts from.
    int loadRide(int scene) {
        engine::Store& prefs = runtime_->prefs();
        coinsBefore_ = prefs.getInt("coins");
        runtime_->scenes().loadNow(scene);
        RideWatch* watching = runtime_->scene().createObject("ridewatch")->addComponent<RideWatch>();
        watching->coinsAtStart = coinsBefore_;
        crew_.watchRef.reset(watching);
        crew_.seen = *watching;
        if (!o_.autopilot.empty() && plan_.onBicycle) {
            crew_.bicyclePilot = runtime_->scene().createObject("autopilot")->addComponent<BicyclePilot>();
            crew_.bicyclePilot->plan = plan_.bicyclePlan;
            crew_.bicycleRef.reset(crew_.bicyclePilot);
            crew_.bicycleRan = true;
        } else if (!o_.autopilot.empty()) {
            runtime_->scene().createObject("autopilot")->addComponent<Autopilot>()->plan = plan_.plan;
        }
        if (!o_.ghost.empty()) {
            std::string why;
            ghost_ = GhostRide::open(o_.ghost, runtime_->scene(), why);
            if (!ghost_) {
                std::fprintf(stderr, "wheelie: %s\n", why.c_str());
                return 1;
            }
        }
        rideLevel_ = prefs.getInt("maa"); // a win stores the next level
        hiddenBefore_ = prefs.getInt("howmanyhiddenfound");
        // The wheelie record as the ride began: what the ride itself reached is only a rise of it.
        wheelieRecordBefore_ = prefs.getFloat("myrecord");
        return 0;
    }

    void rideLoop() {
        engine::Runtime& rt = *runtime_;
        const double step = rt.time().fixedDeltaTime;
        // A counted run (tests, screenshots) advances one fixed step per frame so frame N always
        // shows the same moment.
        const bool limited = o_.frames >= 0 || o_.seconds > 0 || player_;
        // A headless ride asked for its report and for no length ends with the ride: a win or a fall.
        const bool untilOver = rt.headless() && !limited && o_.report && plan_.ride;
        // A replay shown from a point in: the frames before it are ridden undrawn.
        if (player_ && !rt.headless())
            viewer_ = std::make_unique<ReplayViewer>(*player_, rt, o_.replaySpeed, o_.replayPaused, &interrupted);
        if (viewer_ && o_.replayFrom > 0) viewer_->runTo(o_.replayFrom);
        wallStart_ = clock::now();
        FrameClock time({.policy = FrameClock::choose(!rt.headless() && !limited, o_.frameHz),
                         .step = step,
                         .frameHz = o_.frameHz,
                         .jitter = o_.frameJitter,
                         .seed = o_.seed.value_or(0x5eed),
                         // Watched and stopped at will, yet one that only waits for the ride's end
                         // runs as fast as it can.
                         .keepRealTime = rt.headless() && !limited && !untilOver});
        long frame = 0;
        // A ride of S seconds is exactly S / 0.02 physics steps, one a frame.
        const std::int64_t rideSteps = o_.seconds > 0 ? static_cast<std::int64_t>(std::llround(o_.seconds / step)) : -1;
        while (!rt.quitRequested() && !interrupted && (o_.frames < 0 || frame < o_.frames) &&
               (rideSteps < 0 || rt.time().fixedStepCount() < rideSteps)) {
            // Allocations are counted from the end of the first second, once the ride is warm.
            if (stepsStart_ < 0 && rt.time().time() >= 1.0) {
                stepsStart_ = rt.time().fixedStepCount();
                allocStart_ = allocationCount();
            }
            if (!o_.screenshot.empty() && frame == o_.frames - 1) rt.renderer().requestScreenshot(o_.screenshot);
            double dt = time.next();
            // A replay's frames take the time they had when it was recorded.
            if (player_ && !player_->next(dt)) {
                // The end of a replay in a window stays on screen, paused, until the viewer goes
                // back or closes it.
                if (viewer_ && o_.frames < 0 && !viewer_->holdAtEnd()) seekBack_ = true;
                break;
            }
            if (recorder_) recorder_->frame(dt);
            rt.frame(dt);
            crew_.keepWhatWasSeen();
            if (ghost_) ghost_->follow(rt.time().time());
            if (recorder_ && !rt.headless())
                saveReplayIfAsked(rt, *recorder_, plan_.replayInfo, profileDir(o_.profile));
            ++frame;
            if (viewer_ && !viewer_->afterFrame(dt)) {
                seekBack_ = true;
                break;
            }
            if (startupSeconds_ < 0 && rt.time().fixedStepCount() > 0)
                startupSeconds_ = std::chrono::duration<double>(clock::now() - processStart).count();
            if (rt.window() && rt.window()->closeRequested()) break;
            if (untilOver && crew_.seen.over() && !player_) break;
            time.afterFrame();
            // A bicycle game over stops time; nothing more happens in a headless counted run.
            if (rt.headless() && (limited || untilOver) && rt.time().timeScale == 0 && o_.frames < 0 && !player_) break;
        }
        // The ride's own allocations: what the report and the recording's file make after it is
        // none of a step's.
        allocEnd_ = allocationCount();
    }

    // The recording kept, the replay checked, the report printed, the screenshot looked for.
    int finish() {
        engine::Runtime& rt = *runtime_;
        crew_.keepWhatWasSeen();
        // An endless run that ends here (its seconds are up, the window closed) keeps its distance
        // record now: when the world is taken down the counter may go before the watch that asks it.
        if (auto* endless = rt.scene().findObjectOfType<game::EndlessWatch>()) endless->check();
        nlohmann::ordered_json replayFields = nlohmann::ordered_json::object();
        ReplayInfo& info = plan_.replayInfo;
        if (recorder_ && !o_.record.empty()) {
            info.finalHash = rt.physics().stateHash();
            std::string why;
            if (!recorder_->write(o_.record, info, why)) {
                std::fprintf(stderr, "wheelie: %s\n", why.c_str());
                return 1;
            }
            replayFields["recorded_frames"] = recorder_->frames();
            replayFields["recording_bytes"] = recorder_->streamBytes();
        }
        // The wheelie record this ride set, 0 when it set none: a verified post needs the ride
        // to reach its figure, whatever the progress it started from said.
        const float after = rt.prefs().getFloat("myrecord");
        replayFields["ride_wheelie_record"] = RideReport::rounded(after > wheelieRecordBefore_ ? after : 0.0, 1000);
        if (player_) {
            const bool matched = player_->played() == player_->total() && rt.physics().stateHash() == info.finalHash;
            replayFields["replay_frames"] = player_->played();
            replayFields["replay_matched"] = matched;
            replayFields["replay_account"] = info.account;
            replayFields["replay_autopilot"] = RideReport::text(info.autopilot);
            if (!matched)
                std::fprintf(stderr, "wheelie: the replay did not end where the recording did (%s)\n",
                             player_->played() == player_->total() ? "another final state" : "it stopped early");
        }
        if (o_.report) std::printf("%s\n", report(replayFields).line().c_str());
        if (!o_.screenshot.empty()) {
            const std::string& why = rt.renderer().screenshotError();
            if (!why.empty() || rt.renderer().screenshotPending()) {
                std::fprintf(stderr, "wheelie: screenshot %s not written: %s\n", o_.screenshot.c_str(),
                             why.empty() ? "the run ended early" : why.c_str());
                return 1;
            }
        }
        return 0;
    }

    RideReport report(const nlohmann::ordered_json& replayFields) {
        engine::Runtime& rt = *runtime_;
        const double wall = std::chrono::duration<double>(clock::now() - wallStart_).count();
        const std::int64_t steps = rt.time().fixedStepCount();
        const std::uint64_t allocs = allocEnd_;
        const double perStep = stepsStart_ >= 0 && steps > stepsStart_ ? static_cast<double>(allocs - allocStart_) /
                                                                             static_cast<double>(steps - stepsStart_)
                                                                       : 0.0;
        engine::Store& p = rt.prefs();
        const RideFigures& watch = crew_.seen;
        auto rounded = RideReport::rounded;
        RideReport r;
        r.set("level", rideLevel_);
        r.set("bike", p.getInt("mopo"));
        r.set("plan", o_.autopilot.empty() ? "none" : o_.autopilot);
        r.set("game_seconds", rounded(rt.time().time(), 100));
        r.set("wall_seconds", rounded(wall, 1000));
        r.set("physics_steps", static_cast<long long>(steps));
        r.set("max_speed", rounded(crew_.maxSpeed(), 10));
        r.set("max_wheelie", rounded(crew_.maxWheelie(), 10));
        r.set("min_endo", rounded(watch.minEndo, 10));
        r.set("coins", p.getInt("coins"));
        r.set("crashed", crew_.crashed());
        r.set("won", watch.won);
        r.set("allocations_per_step", rounded(perStep, 1000));
        if (plan_.plan == Plan::Auto) {
            // The target as the HUD showed it at the end.
            engine::SceneObject* line = rt.scene().find("tracktarget");
            engine::Text* text = line ? line->getComponent<engine::Text>() : nullptr;
            r.set("target_line", text ? text->text : std::string());
        }
        r.set("coins_earned", static_cast<long long>(p.getInt("coins")) - static_cast<long long>(watch.coinsAtStart));
        r.set("distance", rounded(watch.distance, 10));
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(rt.physics().stateHash()));
        r.set("state_hash", std::string(hash));
        r.set("startup_seconds", rounded(startupSeconds_, 1000));
        // How the ride stood at the end: speed, and the body's pitch (nose up positive) and roll
        // away from upright along the track.
        const RideEnd end = rideEnd(rt.scene());
        r.set("final_speed", rounded(end.speed, 10));
        r.set("final_pitch", rounded(end.pitch, 10));
        r.set("final_roll", rounded(end.roll, 10));
        r.set("resets", end.resets);
        r.set("end_title", game::endScreenTitle(rt.scene()));
        if (plan_.mode) addModeReport(r, rt, *plan_.mode, crew_.bicyclePilot, hiddenBefore_);
        addModeFigures(r, rt.scene());
        r.merge(replayFields);
        addScreenReport(r, rt);
        return r;
    }

    using clock = std::chrono::steady_clock;

    RunPlan plan_;
    CliOptions& o_;
    // The store reports to a log of its own: it opens before the world that will own it.
    engine::Log storeLog_;
    std::unique_ptr<GameServices> services_;
    std::unique_ptr<engine::Runtime> runtime_;
    ReplayPlayer* player_ = nullptr;
    ReplayRecorder* recorder_ = nullptr;
    RideCrew crew_;
    std::unique_ptr<GhostRide> ghost_;
    std::unique_ptr<ReplayViewer> viewer_;
    bool seekBack_ = false;
    int coinsBefore_ = 0, rideLevel_ = 0, hiddenBefore_ = 0;
    float wheelieRecordBefore_ = 0;
    clock::time_point wallStart_ = clock::now();
    std::uint64_t allocStart_ = 0, allocEnd_ = 0;
    std::int64_t stepsStart_ = -1;
    double startupSeconds_ = -1; // process start to the end of the frame that ran the first step
};

} // namespace

int runGame(const CliOptions& given) {
    if (!given.progressAction.empty()) return runProgressTool(given);
    if (!given.online.empty()) return runOnline(given);
    RunPlan plan;
    if (int refused = makeRunPlan(given, plan)) return refused;
    return GameRun(std::move(plan)).run();
}

} // namespace wheelie
