#include "game/race/RaceManager.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/camSwitcher.hpp"
#include "game/race/OnlineBicycle.hpp"
#include "game/race/RaceBicycle.hpp"
#include "game/race/RoomAccess.hpp"
#include "game/race/gamelogic.hpp"
#include "game/race/rooms/RoomClient.hpp"
#include "protocol/Room.hpp"

namespace game {

using namespace engine;
using Kind = net::RoomEvent::Kind;
namespace names = net::protocol::room::names;

namespace {
engine::Text* textOf(Scene& s, const char* name) {
    SceneObject* o = s.find(name);
    return o ? o->getComponent<Text>() : nullptr;
}
} // namespace

void RaceManager::start() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms) return backToLobby("Not in a room.");
    if (!rooms->inRoom()) {
        // The line dropped on the way here and the lobby is asking for the place back: what is
        // said now is asked again once it is given back.
        if (rooms->connection() != net::RoomConnection::Connecting) return backToLobby("Not in a room.");
        lostAt_ = time().realtimeSinceStartup();
        lostWhy_ = "The connection to the server was lost.";
    }
    rooms->setProperty(names::PlayerLoadedLevel, 1);
    mopo = prefs().getInt("mopo");
    createBicycle();
    // Riders whose scene loaded sooner have made their bicycles already: the lobby saw them
    // come, the room kept them.
    for (auto& [view, o] : rooms->objects()) spawned(view, o.owner, o.asset);
    startRoutine(findPlayersAfter());
}

void RaceManager::createBicycle() {
    net::RoomClient* rooms = roomsOf(*this);
    SceneObject* place = scene().find("spawnplace");
    Vector3 at = place ? place->transform().position() : Vector3{};
    if (!rooms->isMaster()) at = at + Vector3{-0.6f * (static_cast<float>(rooms->players().size()) + 1), 0, 0};
    rooms->instantiate("mopo" + std::to_string(mopo), at, Quaternion::identity());
}

void RaceManager::spawned(int view, int owner, const std::string& asset) {
    net::RoomClient* rooms = roomsOf(*this);
    const auto& objects = rooms->objects();
    auto it = objects.find(view);
    if (it == objects.end()) return;
    if (view == ownView_) return;
    for (SceneObject* p : scene().findAllWithTag("Player"))
        if (auto* r = p->getComponent<RaceBicycle>(); r && r->view == view) return; // here already
    std::string number = asset.size() > 4 && asset.rfind("mopo", 0) == 0 ? asset.substr(4) : "0";
    std::string path = bicyclePrefix + number;
    if (!templates().has(path)) path = bicyclePrefix + "0";
    SceneObject* o = scene().instantiate(path, it->second.position, it->second.rotation);
    if (!o) return;
    o->tag = "Player";
    if (owner == rooms->localPlayer()) {
        if (own_) { // a second creation (the countdown's) keeps the first bicycle
            scene().destroy(o);
            return;
        }
        o->name = "mopo";
        own_ = o;
        ownView_ = view;
        o->addComponent<OnlineBicycle>()->view = view;
        if (SceneObject* sw = scene().find("camSwitcher"))
            if (auto* cam = sw->getComponent<camSwitcher>()) {
                cam->cameraTarget.reset(o);
                cam->ready = 1;
            }
    } else {
        o->name = "mopo_remote";
        // Moved by the network only: none of the ride's own behaviours run on it.
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->setEnabled(false);
        // A ghost of where the other rider was a moment ago: bumping into it would throw the
        // own rider off for nothing, so it is seen and not touched.
        for (Collider* c : o->getComponentsInChildren<Collider>(true)) c->setEnabled(false);
        o->addComponent<RaceBicycle>()->view = view;
    }
}

void RaceManager::update() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms || over) return;
    rooms->poll();
    for (auto& e : rooms->takeEvents()) {
        switch (e.kind) {
        case Kind::Spawned: spawned(e.view, e.player, e.name); break;
        case Kind::Destroyed:
            for (SceneObject* o : scene().findAllWithTag("Player")) {
                auto* r = o->getComponent<RaceBicycle>();
                if (r && r->view == e.view) scene().destroy(o);
            }
            break;
        case Kind::Rpc:
            if (e.name == names::StartRace && e.view == ownView_)
                net::protocol::room::trace("rider " + rooms->localName(),
                                           "start signal, own bicycle " + std::to_string(own_ != nullptr));
            // Kept until the own bicycle is here: the start goes by a way of its own and may come
            // before the bicycle does.
            if (e.name == names::StartRace && !startFor_.count(e.view)) startFor_[e.view] = e.arg;
            break;
        case Kind::RoomChanged:
            if (rooms->isMaster() && !rooms->countdownSet()) {
                bool all = !rooms->players().empty();
                for (auto& p : rooms->players()) all = all && p.property(names::PlayerLoadedLevel) == 1;
                if (all) rooms->setStartTime(countdownMs);
            }
            // The race's end as the room's state: a rider whose line was down when another's
            // "PlayerLives" changed finds it set when the room comes back.
            for (auto& p : rooms->players())
                if (p.properties.count(names::PlayerLives)) resultCheck();
            break;
        case Kind::CountdownExpired: countdownExpired_ = true; break;
        case Kind::PropertyChanged:
            if (e.name == names::PlayerLives) resultCheck();
            break;
        case Kind::Result:
            serverPoints = e.arg;
            serverRating = e.rating;
            place = e.place;
            // The server's figure is the account's; it is what the board shows.
            if (serverRating >= 0) {
                munarvo = serverRating;
                prefs().setInt("munarvo", munarvo);
            }
            break;
        case Kind::Refused:
            if (e.code == net::protocol::room::Refusal::TimeRejected) reason = e.text;
            break;
        case Kind::Disconnected:
        case Kind::ConnectFailed: {
            // The server keeps a dropped rider's place for a while: ask for it back until then,
            // and go to the lobby with the first reason only when that time is up.
            if (lostAt_ < 0) {
                lostAt_ = time().realtimeSinceStartup();
                lostWhy_ = e.text;
            }
            if (time().realtimeSinceStartup() - lostAt_ >= rejoinSeconds) return backToLobby(lostWhy_);
            reason = "Connection lost, joining again...";
            std::string error;
            if (!rooms->reconnect(error)) return backToLobby(lostWhy_);
            break;
        }
        case Kind::Connected:
            if (lostAt_ < 0) break;
            if (!e.resumed) return backToLobby(lostWhy_); // the place is gone
            lostAt_ = -1;
            reason.clear();
            // The room client asks again for what it had asked (the finish, the bicycle, the
            // properties); the master's start may have been lost with the line too.
            startSent_ = false;
            break;
        default: break;
        }
    }
    if (own_)
        if (auto it = startFor_.find(ownView_); it != startFor_.end() && !started_) {
            started_ = true;
            if (auto* b = own_->getComponent<OnlineBicycle>()) b->startracee(it->second);
        }
    if (lostAt_ >= 0) {
        if (time().realtimeSinceStartup() - lostAt_ >= rejoinSeconds) return backToLobby(lostWhy_);
        return; // joining again
    }
    // Out of the room by the in-ride menu's own way (it opens the lobby itself): nothing more
    // of this race is shown or sent.
    if (!rooms->inRoom()) {
        over = true;
        return;
    }
    // The master sends the start signal once the countdown has run out and every bicycle is here,
    // and again after its own line came back if the room has not seen it (the room passes on one
    // start per bicycle only).
    if (rooms->isMaster() && (countdownExpired_ || rooms->countdownOver()) && !startSent_ && own_) {
        int bicycles = static_cast<int>(scene().findAllWithTag("Player").size());
        // A master who took over from one who left finds the race already started: no second start.
        SceneObject* g = scene().find("gamelogic");
        auto* logic = g ? g->getComponent<gamelogic>() : nullptr;
        if ((logic && logic->playing == 1) || rooms->raceStarted()) startSent_ = true;
        else if (bicycles >= static_cast<int>(rooms->players().size())) {
            startSent_ = true;
            net::protocol::room::trace("rider " + rooms->localName(),
                                       "master sends the start to " + std::to_string(bicycles) + " bicycles");
            if (auto* b = own_->getComponent<OnlineBicycle>()) b->adminkisanappia();
        }
    }
    if (SceneObject* r = scene().find("record2"))
        if (auto* t = r->getComponent<Text>()) {
            std::string lines;
            for (auto& p : rooms->players()) lines += p.name + (p.present ? "" : " (away)") + "\n";
            // The line's state under the riders: a rider on a slow line sees why others jump.
            t->text = lines + "Online, ping " + std::to_string(rooms->roundTripMs()) + " ms" +
                      (reason.empty() ? "" : "\n" + reason);
        }
}

void RaceManager::fixedUpdate() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms || !own_ || over) return;
    stateTimer_ += time().fixedDeltaTime;
    if (stateTimer_ < 0.05f) return; // twenty states a second
    stateTimer_ = 0;
    auto* body = own_->getComponent<RigidBody>();
    using namespace std::chrono;
    auto ms = static_cast<std::int32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() &
                                        0x7fffffff);
    rooms->sendState(ownView_, ms, own_->transform().position(), own_->transform().rotation(),
                     body ? body->velocity() : Vector3{});
}

void RaceManager::itsemaaliin() {
    if (checked_) return; // the race was ranked before this rider came in: listed as not finished
    if (net::RoomClient* rooms = roomsOf(*this)) rooms->reportFinish(static_cast<int>(std::lround(omaaika)));
    startRoutine(lataavaa());
}

Routine RaceManager::lataavaa() {
    co_await WaitSeconds{resultDelaySeconds};
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms || !rooms->inRoom()) {
        resultCheck();
        co_return;
    }
    // The own "PlayerLives" ends the race for the whole room: every client's result check,
    // this one's included, runs on the snapshot that carries it, so all lists are the same.
    rooms->setProperty(names::PlayerLives, 0);
    co_await WaitSeconds{echoWaitSeconds};
    resultCheck(); // the echo never came (a lost line): rank with what this client has
}

std::vector<race::RaceRow> RaceManager::rows() const {
    std::vector<race::RaceRow> out;
    if (net::RoomClient* rooms = roomsOf(*this))
        for (auto& p : rooms->players()) out.push_back({p.name, p.score});
    return out;
}

void RaceManager::resultCheck() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    if (checked_) return;
    checked_ = true;
    net::RoomClient* rooms = roomsOf(*this);
    if (rooms && rooms->isMaster()) stopAllRoutines();
    Store& p = prefs();
    munarvo = p.getInt("munarvo");
    vihollisarvo = p.getInt("vihollislevel");
    results = rows();
    int own = -1;
    if (rooms)
        for (std::size_t i = 0; i < rooms->players().size(); ++i)
            if (rooms->players()[i].id == rooms->localPlayer()) own = static_cast<int>(i);
    // Riders who had a start signal, by the owner of the bicycle it started; one whose bicycle is
    // gone (the rider left after the start) still started, and counts once by its view.
    std::set<int> started;
    for (auto& [view, slot] : startFor_) {
        int owner = -view;
        if (rooms)
            if (auto it = rooms->objects().find(view); it != rooms->objects().end()) owner = it->second.owner;
        started.insert(owner);
    }
    race::RaceOutcome o =
        race::resultCheck(results, rooms ? rooms->localName() : std::string(), own, static_cast<int>(started.size()));
    for (int i = 0; i < 4; ++i) aikaa[i] = o.aikaa[i];
    munnumero = o.munnumero;
    if (Text* t = textOf(scene(), "menutext")) t->text = o.menutext;
    // A rider still on the track when the race ends sees the list too, in the finish panel.
    if (SceneObject* m = scene().find("menu")) m->transform().setLocalPosition({0, 0, 0});
    resultsShown = true;
    munarvo += o.points;
    if (o.won) voitin = 1;
    // Alone there was no opponent to have won.
    std::string winner = o.started < net::protocol::room::MinRatedRiders ? "Nobody" : "Opponent";
    if (voitin == 1) {
        p.setInt("coins", engine::addSaturating(p.getInt("coins"), 1000));
        winner = "I ";
    } else p.setInt("pelasi", 1);
    // The server ranks with its accepted times; its total, when it has come, is the one kept.
    if (serverRating >= 0) munarvo = serverRating;
    p.setInt("munarvo", munarvo);
    // The finish card becomes the race's end window: the own result over the list.
    if (Text* t = textOf(scene(), "endtitle")) t->text = race::endTitle(o);
    if (Text* t = textOf(scene(), "menuinfoa")) t->text = race::endFigures(o, voitin == 1 ? 1000 : 0);
    startRoutine(endNotice(winner));
}

Routine RaceManager::endNotice(std::string winner) {
    float left = noticeSeconds;
    while (left > 0) {
        if (InfoText)
            InfoText->text = winner + " won  \n\nReturning to login screen in " +
                             std::to_string(static_cast<int>(std::lround(left))) + " seconds.";
        co_await NextFrame{};
        left -= time().deltaTime();
    }
    if (net::RoomClient* rooms = roomsOf(*this)) {
        rooms->destroyMine();
        rooms->leaveRoom();
    }
    backToLobby("");
}

void RaceManager::naytascoreet() {
    if (Text* t = textOf(scene(), "menutext")) t->text = race::scoreLines(rows());
}

void RaceManager::laitaviesti() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms) return;
    rooms->setName(prefs().getString("myname") + "(" + mymessage + ")");
}

Routine RaceManager::leaveAfter(float seconds) {
    co_await WaitSeconds{seconds};
    if (net::RoomClient* rooms = roomsOf(*this)) {
        rooms->destroyMine();
        rooms->leaveRoom();
    }
}
void RaceManager::poistuu() { startRoutine(leaveAfter(2)); }

Routine RaceManager::findPlayersAfter() {
    co_await WaitSeconds{3};
    if (SceneObject* cam = scene().find("Main Camera")) cam->sendMessage("findplayerss");
}
void RaceManager::etsipelaajat() { startRoutine(findPlayersAfter()); }

void RaceManager::backToLobby(const std::string& why) {
    if (over && leaving_) return;
    over = true;
    leaving_ = true;
    if (!why.empty()) {
        reason = why;
        prefs().setString("onlinestatus", why);
    }
    scenes().loadScene(lobbyScene);
}

const MessageTable* RaceManager::messages() const {
    static const MessageTable t = Messages<RaceManager>()
                                      .on("itsemaaliin", &RaceManager::itsemaaliin)
                                      .on("naytascoreet", &RaceManager::naytascoreet)
                                      .on("laitaviesti", &RaceManager::laitaviesti)
                                      .on("poistuu", &RaceManager::poistuu)
                                      .on("etsipelaajat", &RaceManager::etsipelaajat)
                                      .table;
    return &t;
}

} // namespace game
