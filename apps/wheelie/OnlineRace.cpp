#include "apps/wheelie/OnlineRace.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "apps/wheelie/BicyclePilot.hpp"
#include "apps/wheelie/FrameClock.hpp"
#include "apps/wheelie/ProgressTool.hpp"
#include "apps/wheelie/RideReport.hpp"
#include "apps/wheelie/RunPlan.hpp"
#include "apps/wheelie/ServiceSetup.hpp"
#include "content/Content.hpp"
#include "content/race/Race.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/race/RaceManager.hpp"
#include "game/race/lobby.hpp"
#include "game/race/rooms/RoomClient.hpp"
#include "game/services/online/LeaderboardClient.hpp"

#include <nlohmann/json.hpp>

namespace wheelie {

namespace {
std::atomic<bool> stopAsked{false};
void onStop(int) { stopAsked = true; }

// What the race came to, read off the race scene frame by frame and kept as that scene ends.
struct RaceOutcome {
    bool raced = false;
    std::string why;
    nlohmann::json results = nlohmann::json::array();
    int place = 0, ratingPoints = -1, rating = -1;
    double raceTime = -1;
    bool won = false;
    std::string endTitle, endFigures; // the race's end window as the results left it
    // How the last race the player was in came to its end: "finished" once its result check ran,
    // "lost" when the room went (the line, the held place, the server), "left" when the player
    // went first, by the menu or by stopping the program.
    std::string result;
    std::string resultWhy;

    void readRace(engine::Scene& s, bool newRace) {
        raced = true;
        if (newRace) { // nothing of the last one's ending holds
            result.clear();
            resultWhy.clear();
        }
        auto* m = s.findObjectOfType<game::RaceManager>();
        if (!m) return;
        if (!m->reason.empty()) why = m->reason;
        if (m->resultsShown) {
            results = nlohmann::json::array();
            for (auto& r : m->results)
                results.push_back(
                    {{"name", r.name},
                     {"time", r.score == 0 ? std::string("-") : net::protocol::room::raceTimeText(r.score)}});
            won = m->voitin == 1;
            endTitle = game::endScreenTitle(s);
            if (engine::SceneObject* f = s.find("menuinfoa"))
                if (auto* t = f->getComponent<engine::Text>()) endFigures = t->text;
            result = "finished", resultWhy.clear();
        }
        if (m->omaaika > 0) raceTime = m->omaaika / 1000.0;
        if (m->place > 0) place = m->place;
        if (m->serverPoints >= 0) ratingPoints = m->serverPoints, rating = m->serverRating;
    }

    // Back in the lobby from a race without its result: the race manager leaves the reason for
    // the lobby when the room was lost, and none when the player left by the menu.
    void backFromRace(engine::Store& prefs) {
        if (!result.empty()) return;
        if (prefs.hasKey("onlinestatus")) result = "lost", resultWhy = prefs.getString("onlinestatus");
        else result = "left", resultWhy = "left the race by the menu";
    }

    // The lobby's line, said on stderr when nobody sees it; a room lost before any race.
    void readLobby(const game::lobby& l, bool disconnected, bool headless) {
        if (!l.status.empty() && l.status != why) {
            why = l.status;
            if (headless) std::fprintf(stderr, "wheelie: %s\n", why.c_str());
        }
        if (!raced && disconnected && !l.status.empty()) result = "lost", resultWhy = l.status;
    }

    // A run that stopped with no ending of the race's own left it, for `stopped`.
    void stoppedBy(const char* stopped) {
        if (!result.empty()) return;
        result = "left";
        resultWhy = std::string(stopped) + (raced ? " during the race" : " before any race");
    }

    // The report line's fields, in the order of their names as they have always come.
    nlohmann::json report(const CliOptions& o, const net::RoomClient& rooms, engine::Store& p, int coinsBefore) const {
        auto orNull = [](bool known, auto v) { return known ? nlohmann::json(v) : nlohmann::json(); };
        return {
            {"online", o.online},
            {"room", rooms.roomName().empty() ? o.room : rooms.roomName()},
            {"raced", raced},
            {"place", place},
            {"race_time", orNull(raceTime >= 0, std::round(raceTime * 100) / 100)},
            {"rating_points", orNull(ratingPoints >= 0, ratingPoints)},
            {"rating", orNull(rating >= 0, rating)},
            {"munarvo", p.getInt("munarvo")},
            {"won", won},
            {"coins", p.getInt("coins")},
            {"coins_earned", p.getInt("coins") - coinsBefore},
            {"results", results},
            {"reason", why},
            {"end_title", endTitle},
            {"end_figures", endFigures},
            {"result", result},
        };
    }
};

// The world of an online race and the room client its lobby and races talk through, gone in
// that order: the world's behaviours hold the client to the end.
struct OnlineWorld {
    engine::Log storeLog; // the store reports to a log of its own: it opens before the world
    std::unique_ptr<GameServices> services;
    net::RoomClient rooms;
    std::unique_ptr<engine::Runtime> runtime;

    // 0, or the exit code (its line on stderr).
    int open(const CliOptions& o, net::RoomClientSettings rs) {
        engine::RuntimeOptions ro = playerRuntimeOptions(o);
        ro.store = openProgress(o.profile, storeLog);
        if (!ro.store) return 2;
        services = makeGameServices(*ro.store, profileDir(o.profile), storeLog);
        // The account the leaderboards know this player by earns the rating points.
        if (services->accounts)
            if (auto c = services->accounts->get(services->services.settings.leaderboardServer)) {
                rs.account = c->account;
                rs.secret = c->secret;
            }
        services->services.rooms = &rooms;
        runtime = std::make_unique<engine::Runtime>(std::move(ro));
        runtime->context().services = &services->services;
        runtime->addSystem(std::make_unique<engine::ServicesSystem>(services->services));
        content::registerContent(*runtime);
        rs.playerName = runtime->prefs().getString("myname");
        std::string error;
        if (!rooms.connect(rs, error)) {
            std::fprintf(stderr, "wheelie: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    // Says goodbye to the room, giving the line a moment to carry it.
    void leave() {
        rooms.disconnect();
        for (int i = 0; i < 20; ++i) {
            rooms.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        services->services.rooms = nullptr;
    }
};

} // namespace

int runOnline(const CliOptions& o) {
    net::RoomClientSettings rs;
    if (!parseHostPort(o.online, rs.host, rs.port)) {
        std::fprintf(stderr, "wheelie: --online: '%s' is not HOST:PORT\n", o.online.c_str());
        return 2;
    }
    BicyclePlan plan = BicyclePlan::Pedal;
    if (!o.autopilot.empty() && !bicyclePlanFromName(o.autopilot, plan)) {
        std::fprintf(stderr, "wheelie: autopilot plan '%s' is not one for the bicycle (pedal, bikewheelie)\n",
                     o.autopilot.c_str());
        return 2;
    }

    OnlineWorld world;
    if (int refused = world.open(o, rs)) return refused;
    engine::Runtime& runtime = *world.runtime;
    net::RoomClient& rooms = world.rooms;
    const int coinsBefore = runtime.prefs().getInt("coins");
    runtime.scenes().loadNow(content::kLobbyScene);
    if (auto* l = runtime.scene().findObjectOfType<game::lobby>()) {
        l->autoRoom = o.room;
        l->autoStartPlayers = o.room.empty() ? 0 : static_cast<int>(o.players > 0 ? o.players : 1);
    }

    std::signal(SIGINT, onStop);
    std::signal(SIGTERM, onStop);
    using clock = std::chrono::steady_clock;
    // The race keeps the wall clock, headless or not: the other players do.
    FrameClock time({.policy = FrameClock::Policy::RealTime});
    const auto started = clock::now();
    RaceOutcome race;
    int lastIndex = -1;
    bool windowClosed = false;
    long frame = 0;
    while (!stopAsked && !runtime.quitRequested() && (o.frames < 0 || frame < o.frames)) {
        if (!o.screenshot.empty() && frame == o.frames - 1) runtime.renderer().requestScreenshot(o.screenshot);
        ++frame;
        runtime.frame(time.next());
        if (runtime.window() && runtime.window()->closeRequested()) {
            windowClosed = true;
            break;
        }
        int index = runtime.scenes().activeIndex();
        const bool inRace = index >= 6 && index <= 8, wasInRace = lastIndex >= 6 && lastIndex <= 8;
        if (wasInRace && index == content::kLobbyScene) race.backFromRace(runtime.prefs());
        lastIndex = index;
        if (inRace) {
            if (!o.autopilot.empty() && !wasInRace)
                runtime.scene().createObject("autopilot")->addComponent<BicyclePilot>()->plan = plan;
            race.readRace(runtime.scene(), !wasInRace);
        } else if (index == content::kLobbyScene) {
            if (auto* l = runtime.scene().findObjectOfType<game::lobby>()) {
                const bool disconnected = rooms.connection() == net::RoomConnection::Disconnected;
                race.readLobby(*l, disconnected, o.headless);
                // A headless player is done once back from the race, or when the server is out of reach.
                if (o.headless && (race.raced || disconnected)) break;
            }
        }
        if (o.headless) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (o.seconds > 0 && std::chrono::duration<double>(clock::now() - started).count() > o.seconds) break;
    }
    race.stoppedBy(stopAsked                            ? "stopped by a signal"
                   : windowClosed                       ? "the window was closed"
                   : runtime.quitRequested()            ? "the game was quit"
                   : o.frames >= 0 && frame >= o.frames ? "--frames ran out"
                                                        : "--seconds ran out");
    if (race.result != "finished") {
        race.why = race.resultWhy;
        std::fprintf(stderr, "wheelie: no race result (%s): %s\n", race.result.c_str(), race.why.c_str());
    }
    if (o.report) {
        RideReport line;
        line.merge(race.report(o, rooms, runtime.prefs(), coinsBefore));
        std::printf("%s\n", line.line().c_str());
    }
    world.leave();
    return race.result == "finished" ? 0 : 1;
}

} // namespace wheelie
