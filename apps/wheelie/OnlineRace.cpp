#include "apps/wheelie/OnlineRace.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "apps/wheelie/BicyclePilot.hpp"
#include "apps/wheelie/ProgressTool.hpp"
#include "apps/wheelie/ServiceSetup.hpp"
#include "content/Content.hpp"
#include "content/race/Race.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/net/LeaderboardClient.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/race/lobby.hpp"
#include "game/race/racemanager.hpp"
#include "game/race/rooms/RoomClient.hpp"

#include <nlohmann/json.hpp>

namespace wheelie {

namespace {
std::atomic<bool> stopAsked{false};
void onStop(int) { stopAsked = true; }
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

    engine::Log storeLog;
    engine::RuntimeOptions ro;
    ro.headless = o.headless;
    if (o.headless) {
        ro.render.headlessStats = false;
        ro.gui.draw = false;
        ro.anim.poseUnseen = false;
    }
    if (o.seed) ro.seed = *o.seed;
    ro.window.screenshotFolder = profileDir(o.profile); // F12, as in any other game window
    ro.store = openProgress(o.profile, storeLog);
    if (!ro.store) return 2;
    auto services = makeGameServices(*ro.store, profileDir(o.profile), storeLog);
    // The account the leaderboards know this player by earns the rating points.
    if (services->accounts)
        if (auto c = services->accounts->get(services->services.settings.leaderboardServer)) {
            rs.account = c->account;
            rs.secret = c->secret;
        }
    net::RoomClient rooms;
    services->services.rooms = &rooms;
    engine::Runtime runtime(std::move(ro));
    runtime.context().services = &services->services;
    runtime.addSystem(std::make_unique<engine::ServicesSystem>(services->services));
    content::registerContent(runtime);

    rs.playerName = runtime.prefs().getString("myname");
    std::string error;
    if (!rooms.connect(rs, error)) {
        std::fprintf(stderr, "wheelie: %s\n", error.c_str());
        return 1;
    }
    const int coinsBefore = runtime.prefs().getInt("coins");
    runtime.scenes().loadNow(content::kLobbyScene);
    if (auto* l = runtime.scene().findObjectOfType<game::lobby>()) {
        l->autoRoom = o.room;
        l->autoStartPlayers = o.room.empty() ? 0 : static_cast<int>(o.players > 0 ? o.players : 1);
    }

    std::signal(SIGINT, onStop);
    std::signal(SIGTERM, onStop);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const auto started = last;
    bool raced = false;
    std::string why;
    // What the race came to, kept as the race scene ends.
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
    int lastIndex = -1;
    bool windowClosed = false;
    long frame = 0;
    while (!stopAsked && !runtime.quitRequested() && (o.frames < 0 || frame < o.frames)) {
        if (!o.screenshot.empty() && frame == o.frames - 1) runtime.renderer().requestScreenshot(o.screenshot);
        ++frame;
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        runtime.frame(dt);
        if (runtime.window() && runtime.window()->closeRequested()) {
            windowClosed = true;
            break;
        }
        int index = runtime.scenes().activeIndex();
        // Out of a race without its result: the race manager leaves the reason for the lobby when
        // the room was lost, and none when the player left by the menu.
        const bool inRace = index >= 6 && index <= 8, wasInRace = lastIndex >= 6 && lastIndex <= 8;
        if (wasInRace && index == content::kLobbyScene && result.empty()) {
            if (runtime.prefs().hasKey("onlinestatus"))
                result = "lost", resultWhy = runtime.prefs().getString("onlinestatus");
            else result = "left", resultWhy = "left the race by the menu";
        }
        lastIndex = index;
        if (inRace) {
            raced = true;
            engine::Scene* s = &runtime.scene();
            if (!wasInRace) { // a new race: nothing of the last one's ending holds
                result.clear();
                resultWhy.clear();
            }
            if (!o.autopilot.empty() && !wasInRace) {
                s->createObject("autopilot")->addComponent<BicyclePilot>()->plan = plan;
            }
            if (auto* m = s->findObjectOfType<game::racemanager>()) {
                if (!m->reason.empty()) why = m->reason;
                if (m->resultsShown) {
                    results = nlohmann::json::array();
                    for (auto& r : m->results)
                        results.push_back(
                            {{"name", r.name},
                             {"time", r.score == 0 ? std::string("-") : net::protocol::room::raceTimeText(r.score)}});
                    won = m->voitin == 1;
                    endTitle = game::endScreenTitle(*s);
                    if (engine::SceneObject* f = s->find("menuinfoa"))
                        if (auto* t = f->getComponent<engine::Text>()) endFigures = t->text;
                }
                if (m->resultsShown) result = "finished", resultWhy.clear();
                if (m->omaaika > 0) raceTime = m->omaaika / 1000.0;
                if (m->place > 0) place = m->place;
                if (m->serverPoints >= 0) ratingPoints = m->serverPoints, rating = m->serverRating;
            }
        } else if (index == content::kLobbyScene) {
            if (auto* l = runtime.scene().findObjectOfType<game::lobby>()) {
                if (!l->status.empty() && l->status != why) {
                    why = l->status;
                    if (o.headless) std::fprintf(stderr, "wheelie: %s\n", why.c_str());
                }
                if (!raced && rooms.connection() == net::RoomConnection::Disconnected && !l->status.empty())
                    result = "lost", resultWhy = l->status;
                // A headless player is done once back from the race, or when the server is out of reach.
                if (o.headless && (raced || rooms.connection() == net::RoomConnection::Disconnected)) break;
            }
        }
        if (o.headless) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (o.seconds > 0 && std::chrono::duration<double>(clock::now() - started).count() > o.seconds) break;
    }
    if (result.empty()) {
        result = "left";
        resultWhy = stopAsked                            ? "stopped by a signal"
                    : windowClosed                       ? "the window was closed"
                    : runtime.quitRequested()            ? "the game was quit"
                    : o.frames >= 0 && frame >= o.frames ? "--frames ran out"
                                                         : "--seconds ran out";
        resultWhy += raced ? " during the race" : " before any race";
    }
    if (result != "finished") {
        why = resultWhy;
        std::fprintf(stderr, "wheelie: no race result (%s): %s\n", result.c_str(), why.c_str());
    }
    if (o.report) {
        engine::Store& p = runtime.prefs();
        nlohmann::json r = {
            {"online", o.online},
            {"room", rooms.roomName().empty() ? o.room : rooms.roomName()},
            {"raced", raced},
            {"place", place},
            {"race_time", raceTime < 0 ? nlohmann::json() : nlohmann::json(std::round(raceTime * 100) / 100)},
            {"rating_points", ratingPoints < 0 ? nlohmann::json() : nlohmann::json(ratingPoints)},
            {"rating", rating < 0 ? nlohmann::json() : nlohmann::json(rating)},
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
        std::printf("%s\n", r.dump().c_str());
    }
    rooms.disconnect();
    for (int i = 0; i < 20; ++i) {
        rooms.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    services->services.rooms = nullptr;
    return result == "finished" ? 0 : 1;
}

} // namespace wheelie
