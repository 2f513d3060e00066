/*
 * Runs the online lobby screen on top of the room client. The button methods only send requests;
 * the answers come back as events, which update takes once a frame, acts on, and follows with a
 * redraw through show. The flags randomJoin_ and autoJoin_ remember what was asked, so that a
 * refusal can be answered by creating or joining a room instead of being shown. The stored
 * preferences supply the player's name, the chosen track and a note to show on arrival.
 */
#include "game/race/lobby.hpp"

#include <random>

#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/race/RaceResults.hpp"
#include "game/race/RoomAccess.hpp"
#include "game/race/rooms/RoomClient.hpp"

namespace game {

using namespace engine;
using Kind = net::RoomEvent::Kind;
namespace rp = net::protocol::room;
namespace names = net::protocol::room::names;

void lobby::start() {
    std::string myname = prefs().getString("myname");
    if (roomField) roomField->setText(myname + "'s room");
    // The note is deleted as it is read, so it shows on one visit only. This comes before login,
    // which may replace it with an error of its own.
    if (prefs().hasKey("onlinestatus")) {
        status = prefs().getString("onlinestatus");
        prefs().deleteKey("onlinestatus");
    }
    net::RoomClient* rooms = roomsOf(*this);
    if (rooms && rooms->connected() && !myname.empty()) rooms->setName(myname);
    login();
}

void lobby::login() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms) {
        status = "No race server is set.";
        return;
    }
    std::string name = prefs().getString("myname");
    // Not the world's seeded numbers: two players starting alike must not get one name.
    if (name.empty()) name = "noname" + std::to_string(std::random_device{}() % 9999);
    rooms->setName(name);
    if (rooms->inRoom()) rooms->leaveRoom(); // back from a race: the lobby is outside any room
    // An attempt already under way is left alone, since reconnect would reset it and start over.
    // Only a failure to begin is reported here; a server that does not answer shows up later as
    // ConnectFailed in update.
    if (!rooms->connected() && rooms->connection() != net::RoomConnection::Connecting) {
        std::string error;
        if (!rooms->reconnect(error)) status = error;
    }
    // On a line that is already up no Connected event will come to trigger the join, so it is
    // asked for here. Otherwise update asks when that event arrives.
    if (rooms->connected() && !autoRoom.empty()) {
        autoJoin_ = true;
        rooms->joinRoom(autoRoom);
    }
}

void lobby::createroom() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms) return;
    std::string typed = roomField ? roomField->text() : std::string();
    rooms->createRoom(race::roomNameFor(typed, prefs().getInt("levua"), random().range(1000, 10000)), rp::MaxPlayers);
}

void lobby::joinrandom() {
    if (net::RoomClient* rooms = roomsOf(*this)) {
        // Lets update answer a NoRoom refusal by creating a room.
        randomJoin_ = true;
        rooms->joinRandom();
    }
}

void lobby::joinnamed(const std::string& name) {
    if (net::RoomClient* rooms = roomsOf(*this)) rooms->joinRoom(name);
}

void lobby::jointyped() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms || !roomField) return;
    // The list shows names without their track prefix: the full name is the listed one that ends so.
    std::string typed = roomField->text();
    // Typing "Night" finds "x2t-Night": 9 characters are 5 + 4, and the part from position 4 is
    // equal. The size test must come first, because compare throws when the position lies beyond
    // the end of a shorter name. Without a match the text is sent as typed.
    for (auto& r : rooms->rooms())
        if (r.name == typed || (r.name.size() == typed.size() + 4 && r.name.compare(4, std::string::npos, typed) == 0))
            typed = r.name;
    rooms->joinRoom(typed);
}

void lobby::listrooms() {
    if (net::RoomClient* rooms = roomsOf(*this)) rooms->listRooms();
}

void lobby::ready() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms || !rooms->inRoom()) return;
    const net::RoomPlayer* me = rooms->player(rooms->localPlayer());
    // The old value is read from the last room snapshot, so a second press before the server's
    // answer sends the same value again rather than toggling back.
    rooms->setProperty("IsPlayerReady", me && me->property("IsPlayerReady") == 1 ? 0 : 1);
}

void lobby::startmatch() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms || !rooms->isMaster()) return;
    int scene = race::raceSceneFor(prefs().getInt("levua"));
    // This only asks the server. The master's own scene changes like everyone else's, when
    // LoadLevel reaches update.
    if (scene >= 0) rooms->loadLevelForAll(scene);
}

void lobby::lobbystapois() {
    // disconnect raises no Disconnected event of its own, so leaving on purpose does not set off
    // the rejoin in update.
    if (net::RoomClient* rooms = roomsOf(*this)) rooms->disconnect();
    scenes().loadScene(0);
}

void lobby::update() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms) return show();
    rooms->poll();
    for (auto& e : rooms->takeEvents()) {
        switch (e.kind) {
        case Kind::Connected:
            status.clear();
            if (!autoRoom.empty()) {
                autoJoin_ = true;
                // This also runs after a resumed line. Asking for the same room name as last time
                // keeps the client's unconfirmed properties and spawns, where another name would
                // drop them.
                rooms->joinRoom(autoRoom);
            }
            break;
        case Kind::ConnectFailed:
        case Kind::Disconnected:
            // Why the race ended stays in view when the way back in fails too.
            if (status.empty() || status.find(e.text) != std::string::npos) status = e.text;
            else status += "\n" + e.text;
            // A line that dropped is taken up again at once, with the room's place if it is held;
            // a first try that found no answer gets one more (a lossy line's handshake can lose
            // every copy of a packet for a few seconds).
            if ((e.kind == Kind::Disconnected && rejoins_ < 3) || (e.kind == Kind::ConnectFailed && rejoins_ < 1)) {
                // Both kinds of failure share this count, and it is not set back while the lobby
                // lives. After one drop it is 1, so if the rejoin then ends in ConnectFailed, no
                // further try is made.
                ++rejoins_;
                std::string error;
                if (rooms->reconnect(error)) status += " Trying again...";
            }
            break;
        // With autoJoin_ set, a missing room is created, and if another player created it first,
        // RoomExists turns back to joining. autoJoin_ stays set until the first RoomChanged, so
        // the two steps can follow each other.
        case Kind::Refused:
            if (e.code == rp::Refusal::NoRoom && autoJoin_) rooms->createRoom(autoRoom, rp::MaxPlayers);
            else if (e.code == rp::Refusal::NoRoom && randomJoin_)
                rooms->createRoom("Room " + std::to_string(random().range(1000, 10000)), rp::MaxPlayers);
            else if (e.code == rp::Refusal::RoomExists && autoJoin_)
                rooms->joinRoom(autoRoom); // made by another at once
            else status = e.text;
            randomJoin_ = false;
            break;
        case Kind::RoomChanged:
            // RoomChanged comes with every new snapshot, not just on entry, so the first set-up is
            // guarded by joinedOnce_. Later ones only fill in a property the room does not hold,
            // told by the default -1; a value of 0 or 1 is left as it is.
            if (!joinedOnce_) {
                joinedOnce_ = true;
                autoJoin_ = false;
                status.clear();
                rooms->setProperty(names::PlayerLoadedLevel, 0);
                if (autoStartPlayers > 0) rooms->setProperty("IsPlayerReady", 1);
            } else if (const net::RoomPlayer* me = rooms->player(rooms->localPlayer())) {
                // A line that dropped and came back as a new player in the room starts bare.
                if (me->property(names::PlayerLoadedLevel, -1) == -1) rooms->setProperty(names::PlayerLoadedLevel, 0);
                if (autoStartPlayers > 0 && me->property("IsPlayerReady", -1) == -1)
                    rooms->setProperty("IsPlayerReady", 1);
            }
            break;
        // Returns at once, without drawing a lobby that is being left. takeEvents has already
        // emptied the client's list, so events behind this one go no further.
        case Kind::LoadLevel: scenes().loadScene(e.arg); return;
        default: break;
        }
    }
    if (autoStartPlayers > 0 && rooms->isMaster() && static_cast<int>(rooms->players().size()) >= autoStartPlayers) {
        bool allReady = true;
        // A player whose line is down still counts towards the number but is not present, and so
        // holds the start back.
        for (auto& p : rooms->players()) allReady = allReady && p.present && p.property("IsPlayerReady") == 1;
        if (allReady) {
            // Cleared before the request, because LoadLevel comes back only in a later poll and
            // the frames between would ask again.
            autoStartPlayers = 0; // once
            startmatch();
        }
    }
    // The timer starts at 0 and goes on falling while in a room, so the list is asked for on the
    // first connected frame and again straight after leaving a room.
    listTimer_ -= time().deltaTime();
    if (listTimer_ <= 0 && rooms->connected() && !rooms->inRoom()) {
        listTimer_ = 3;
        rooms->listRooms();
    }
    show();
}

// Rebuilds every text from the client's present state, so nothing needs to be marked as changed.
// Text fields that are not set are skipped, and without a client only the status is shown.
void lobby::show() {
    net::RoomClient* rooms = roomsOf(*this);
    if (ratingText) ratingText->text = "My rating points: " + std::to_string(prefs().getInt("munarvo"));
    std::string state;
    if (!rooms) state = status;
    else {
        switch (rooms->connection()) {
        case net::RoomConnection::Disconnected: state = "Not connected"; break;
        case net::RoomConnection::Connecting: state = "Connecting..."; break;
        case net::RoomConnection::Connected:
            state = "Connected, ping " + std::to_string(rooms->roundTripMs()) + " ms";
            break;
        case net::RoomConnection::InRoom:
            state = "In room " +
                    race::roomListEntry(rooms->roomName(), static_cast<int>(rooms->players().size()),
                                        rooms->roomMaxPlayers()) +
                    ", ping " + std::to_string(rooms->roundTripMs()) + " ms";
            break;
        }
        if (!status.empty()) state += "\n" + status;
    }
    if (statusText) statusText->text = state;
    if (rooms && roomsText) {
        std::string list;
        for (auto& r : rooms->rooms()) list += race::roomListEntry(r.name, r.players, r.maxPlayers) + "\n";
        roomsText->text = list;
    }
    if (rooms && playersText) {
        std::string list;
        for (auto& p : rooms->players())
            list += p.name + "  " + (p.property("IsPlayerReady") == 1 ? "Ready!" : "Ready?") +
                    (p.id == rooms->master() ? "  (master)" : "") + "\n";
        playersText->text = list;
    }
}

const MessageTable* lobby::messages() const {
    // Built on the first call and shared by all lobby objects. The strings are the message names,
    // so renaming a method leaves its callers by name untouched only if its string stays.
    static const MessageTable t = Messages<lobby>()
                                      .on("login", &lobby::login)
                                      .on("createroom", &lobby::createroom)
                                      .on("joinrandom", &lobby::joinrandom)
                                      .on("joinnamed", &lobby::joinnamed)
                                      .on("jointyped", &lobby::jointyped)
                                      .on("listrooms", &lobby::listrooms)
                                      .on("ready", &lobby::ready)
                                      .on("startmatch", &lobby::startmatch)
                                      .on("lobbystapois", &lobby::lobbystapois)
                                      .table;
    return &t;
}

} // namespace game
