#include "server/RoomServerMachine.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <unordered_map>

#include "server/Database.hpp"
#include "server/Secrets.hpp"

namespace server {

namespace rp = net::protocol::room;
using rp::Bytes;

namespace {

struct Slot {
    int id = 0;
    std::string name;
    std::int32_t score = 0;
    bool present = true;
    std::int64_t leftAt = 0;
    std::vector<rp::Property> props;
    std::int64_t account = 0;
    std::int64_t resume = 0;
    std::int64_t finishAt = -1;
    bool ranked = false;
    // This race on this rider's line, whichever session it came by: the time check allows for
    // what the line did to the start signal and the finish.
    bool lossy = false;             // its line has lost packets
    std::int64_t startHeardAt = -1; // when its client acknowledged its own start signal
    std::int64_t outageMs = 0;      // how long its line was down since the start
    std::int32_t rejectedMs = 0;    // a refused time, so its resends are not counted again
    Bytes result;                   // its ranking, once made, for copies
};

struct Object {
    int view = 0;
    int owner = 0;
    std::string asset;
    rp::Vec3 position;
    rp::Quat rotation;
    std::int32_t key = 0; // the owner's number for it
};

struct Room {
    std::string name;
    int maxPlayers = rp::MaxPlayers;
    int master = 0;
    int scene = -1;
    bool countdownSet = false;
    std::int64_t countdownAt = -1;
    std::int64_t goAt = -1;
    bool ended = false; // a rider's result check has ranked the race: later finishes do not count
    int race = 0;       // counts the master's starts, so a late receipt is not taken for the next race
    std::int32_t revision = 0;
    std::vector<Slot> players;
    std::vector<Object> objects;
    std::vector<rp::RpcOut> starts; // this race's start signals, one per bicycle, for a rider who comes back
    std::set<int> started;          // the riders whose bicycle had this race's start signal, gone or not

    Slot* slot(int id) {
        for (auto& s : players)
            if (s.id == id) return &s;
        return nullptr;
    }
    Object* object(int view) {
        for (auto& o : objects)
            if (o.view == view) return &o;
        return nullptr;
    }
};

struct Session {
    LineId line = 0;
    int id = 0; // 0 until the hello
    std::string name;
    std::int64_t account = 0;
    std::int64_t resume = 0;
    std::string room;     // empty: in the lobby
    bool lossy = false;   // this line has lost packets: race times get room for resends
    bool resumed = false; // its welcome gave a held place back
};

constexpr int UnreliableChannel = 1;

} // namespace

struct RoomMachine::Impl {
    RoomMachineSettings config;
    std::unordered_map<LineId, Session> sessions;
    std::unordered_map<int, LineId> lines; // by player id; 0 while a held place has no line
    std::map<std::string, Room> rooms;
    std::map<std::int64_t, std::int64_t> ratings; // kept here when there is no database
    RoomMachineStats stats;
    std::vector<Outgoing> out;
    int nextPlayer = 1;
    int nextView = 1;
    std::int32_t nextRevision = 1;
    std::mt19937_64 random{std::random_device{}()};

    std::int64_t now() const {
        if (config.clock) return config.clock();
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void note(const std::string& what) {
        config.log(what);
        rp::trace("server", what);
    }

    // ---- what goes out ----

    void send(LineId line, const Bytes& b, bool reliable = true) {
        if (line == 0) return;
        out.push_back({Outgoing::Kind::Send, line, b, reliable ? 0 : UnreliableChannel, std::nullopt});
    }
    void sendTo(int player, const Bytes& b, bool reliable = true) {
        auto it = lines.find(player);
        if (it != lines.end()) send(it->second, b, reliable);
    }
    void toRoom(Room& r, const Bytes& b, bool reliable = true, int except = 0) {
        for (auto& s : r.players)
            if (s.present && s.id != except) sendTo(s.id, b, reliable);
    }
    void refuse(const Session& s, rp::Refusal code) {
        ++stats.refused;
        send(s.line, rp::encode(rp::Refused{code, std::string(rp::refusalText(code))}));
    }

    Bytes snapshot(const Room& r) {
        rp::RoomSnapshot m;
        m.revision = r.revision;
        m.name = r.name;
        m.maxPlayers = r.maxPlayers;
        m.master = r.master;
        m.scene = r.scene;
        m.countdownSet = r.countdownSet ? 1 : 0;
        m.countdownOver = r.countdownSet && r.countdownAt < 0 ? 1 : 0;
        m.started = r.goAt >= 0 ? 1 : 0;
        for (auto& s : r.players)
            m.players.push_back({s.id, s.name, s.score, static_cast<std::uint8_t>(s.present ? 1 : 0), s.props});
        return rp::encode(m);
    }
    void changed(Room& r) {
        r.revision = nextRevision++;
        toRoom(r, snapshot(r));
    }

    void copies() {
        for (auto& [name, r] : rooms) {
            Bytes state = snapshot(r);
            bool loading = r.scene >= 0 && r.goAt < 0 && !r.ended;
            for (auto& p : r.players) {
                if (!p.present) continue;
                sendTo(p.id, state, false);
                auto loaded = std::find_if(p.props.begin(), p.props.end(), [](auto& q) {
                    return q.key == rp::names::PlayerLoadedLevel && q.value == 1;
                });
                if (loading && loaded == p.props.end()) sendTo(p.id, rp::encode(rp::LoadLevel{r.scene}), false);
                for (auto& o : r.objects) sendTo(p.id, spawned(o), false);
                if (p.startHeardAt < 0 && !r.ended)
                    for (auto& st : r.starts)
                        for (auto& o : r.objects)
                            if (o.view == st.view && o.owner == p.id) sendTo(p.id, rp::encode(st), false);
                if (!p.result.empty()) sendTo(p.id, p.result, false);
            }
        }
    }

    static Bytes spawned(const Object& o) {
        return rp::encode(rp::Spawned{o.view, o.owner, o.asset, o.position, o.rotation, o.key});
    }

    // A start signal to the rider whose bicycle it starts goes on the start channel with a
    // receipt: the moment the client acknowledged it is kept, and however often the signal had
    // to be sent again, the rider's clock started no later than that.
    void sendStart(Room& r, int to, const rp::RpcOut& m) {
        auto it = lines.find(to);
        if (it == lines.end() || it->second == 0) return;
        Slot* me = r.slot(to);
        Object* o = r.object(m.view);
        bool own = o && o->owner == to;
        Outgoing g{Outgoing::Kind::Send, it->second, rp::encode(m), own ? rp::StartChannel : 0, std::nullopt};
        if (me && me->startHeardAt < 0 && own) g.receipt = StartReceipt{r.name, to, r.race};
        out.push_back(std::move(g));
    }

    void startHeard(const StartReceipt& receipt) {
        auto it = rooms.find(receipt.room);
        if (it == rooms.end() || it->second.race != receipt.race) return;
        Slot* me = it->second.slot(receipt.player);
        if (!me || me->startHeardAt >= 0) return;
        me->startHeardAt = now();
        rp::trace("server", "player " + std::to_string(receipt.player) + " has its start signal, " +
                                std::to_string(me->startHeardAt - (it->second.goAt - config.goAfterStartMs)) +
                                " ms after it went out");
    }

    // ---- rooms and places ----

    void pickMaster(Room& r) {
        if (Slot* m = r.slot(r.master); m && m->present) return;
        r.master = 0;
        for (auto& s : r.players)
            if (s.present) {
                r.master = s.id;
                break;
            }
    }

    void destroyObjectsOf(Room& r, int owner) {
        rp::Destroyed d;
        std::erase_if(r.objects, [&](const Object& o) {
            if (o.owner != owner) return false;
            d.views.push_back(o.view);
            return true;
        });
        if (!d.views.empty()) toRoom(r, rp::encode(d));
    }

    // Takes the player out of the room's list for good; deletes a room nobody is left in.
    void removeFromRoom(const std::string& name, int id) {
        auto it = rooms.find(name);
        if (it == rooms.end()) return;
        Room& r = it->second;
        // A rider who finished and goes before the ranking still earns what the time earned.
        if (Slot* me = r.slot(id); me && me->finishAt >= 0 && !me->ranked) rankRider(r, *me);
        destroyObjectsOf(r, id);
        std::erase_if(r.players, [&](const Slot& s) { return s.id == id; });
        if (r.players.empty()) {
            rooms.erase(it);
            return;
        }
        pickMaster(r);
        changed(r);
    }

    void leaveRoom(Session& s) {
        if (s.room.empty()) return;
        std::string name = std::move(s.room);
        s.room.clear();
        removeFromRoom(name, s.id);
    }

    void enter(Session& s, Room& r) {
        Slot slot;
        slot.id = s.id;
        slot.name = s.name;
        slot.account = s.account;
        slot.resume = s.resume;
        r.players.push_back(std::move(slot));
        s.room = r.name;
        pickMaster(r);
        changed(r);
        for (auto& o : r.objects) send(s.line, spawned(o));
    }

    Room* roomOf(Session& s) {
        if (s.room.empty()) return nullptr;
        auto it = rooms.find(s.room);
        return it == rooms.end() ? nullptr : &it->second;
    }

    // ---- rating ----

    std::int64_t addRating(std::int64_t account, int points) {
        if (account == 0) return -1;
        if (!config.db) return ratings[account] += points;
        try {
            std::int64_t total = 0;
            for (auto& [k, v] : config.db->statistics(account))
                if (k == "rating") total = v;
            total += points;
            if (points > 0) config.db->updateStatistics(account, {{"rating", total}});
            return total;
        } catch (const std::exception& e) {
            note(std::string("rating points not stored: ") + e.what());
            return -1;
        }
    }

    // The ranking each client makes ten seconds after its own finish, made here with the
    // server's accepted times, so the points kept for the account are the server's.
    void rankRider(Room& r, Slot& me) {
        me.ranked = true;
        std::int32_t slots[4] = {rp::AbsentScore, rp::AbsentScore, rp::AbsentScore, rp::AbsentScore};
        int own = -1;
        for (std::size_t i = 0; i < r.players.size() && i < 4; ++i) {
            slots[i] = r.players[i].score == 0 ? rp::AbsentScore : r.players[i].score;
            if (r.players[i].id == me.id) own = static_cast<int>(i);
        }
        rp::Result result;
        rp::Ranking k = rp::rank(slots, own, static_cast<int>(r.started.size()));
        result.points = k.points;
        if (me.score != 0) {
            result.place = 1;
            for (auto& o : r.players)
                if (o.id != me.id && o.score != 0 && o.score > me.score) ++result.place;
        }
        result.rating = static_cast<std::int32_t>(addRating(me.account, result.points));
        me.result = rp::encode(result);
        if (me.present) sendTo(me.id, me.result);
    }

    void timers() {
        std::int64_t t = now();
        std::vector<std::pair<std::string, int>> expired;
        for (auto& [name, r] : rooms) {
            if (r.countdownSet && r.countdownAt >= 0 && t >= r.countdownAt) {
                r.countdownAt = -1;
                toRoom(r, rp::encodeEmpty(rp::Op::CountdownExpired));
                changed(r); // and as the room's state, for a client that missed the moment
            }
            for (auto& s : r.players) {
                if (!s.present && t - s.leftAt > config.holdMs) expired.emplace_back(name, s.id);
                if (s.finishAt >= 0 && !s.ranked && t - s.finishAt >= config.resultDelayMs) rankRider(r, s);
            }
        }
        for (auto& [name, id] : expired) {
            note("player " + std::to_string(id) + ": held place in room '" + name + "' given up");
            lines.erase(id);
            removeFromRoom(name, id);
        }
    }

    void closed(LineId line) {
        auto it = sessions.find(line);
        if (it == sessions.end()) return;
        Session& s = it->second;
        if (!s.room.empty()) note("player " + std::to_string(s.id) + ": line lost; place held");
        if (Room* r = roomOf(s)) {
            // The place is held: a player whose line dropped may come back.
            Slot* slot = r->slot(s.id);
            slot->present = false;
            slot->leftAt = now();
            pickMaster(*r);
            changed(*r);
            lines[s.id] = 0;
        } else lines.erase(s.id);
        sessions.erase(it);
    }

    // ---- one handler per message; false: the message was malformed and is dropped ----

    bool onHello(Session& s, const rp::Hello& m) {
        // A copy of the hello on a line already welcomed: the welcome again, and nothing more.
        if (s.id != 0) {
            send(s.line, rp::encode(rp::Welcome{s.id, s.resume, s.resumed ? 1 : 0}), false);
            return true;
        }
        if (m.version != rp::Version) {
            refuse(s, rp::Refusal::BadVersion);
            out.push_back({Outgoing::Kind::CloseLater, s.line, {}, 0, std::nullopt});
            return true;
        }
        s.name = rp::cleanName(m.name);
        if (s.name.empty()) s.name = "noname";
        proveAccount(s, m);
        if (m.resume != 0 && resume(s, m.resume)) return true;
        s.id = nextPlayer++;
        s.resume = static_cast<std::int64_t>(random() >> 1) | 1;
        lines[s.id] = s.line;
        send(s.line, rp::encode(rp::Welcome{s.id, s.resume, 0}));
        return true;
    }

    void proveAccount(Session& s, const rp::Hello& m) {
        s.account = 0;
        if (m.account == 0) return;
        bool proven = false;
        if (!config.db) proven = true; // a server without a store keeps points in memory only
        else {
            try {
                auto rec = config.db->findAccount(m.account);
                proven = rec && sameHash(hashSecret(m.secret), rec->secretHash);
            } catch (const std::exception& e) { note(std::string("account check failed: ") + e.what()); }
        }
        if (proven) s.account = m.account;
        else {
            // Plays on, without rating points; the player is told why.
            ++stats.refused;
            send(s.line, rp::encode(rp::Refused{rp::Refusal::BadValue,
                                                "The account could not be proven: racing without rating points."}));
        }
    }

    // A returning player whose place is still held gets it back, with its properties; false
    // when no place is held for the token.
    bool resume(Session& s, std::int64_t token) {
        for (auto& [name, r] : rooms)
            for (auto& slot : r.players) {
                if (slot.resume != token) continue;
                std::int64_t down = rp::SilentLineMs; // nothing came for this long before it was seen
                if (slot.present) {
                    // The old line is still open on our side: the new one replaces it.
                    if (LineId old = lines[slot.id]; old != 0 && old != s.line) {
                        sessions.erase(old);
                        out.push_back({Outgoing::Kind::Reset, old, {}, 0, std::nullopt});
                    }
                } else down += now() - slot.leftAt;
                slot.lossy = true; // a line that dropped is a bad one
                if (r.goAt >= 0)
                    slot.outageMs = std::min<std::int64_t>(slot.outageMs + down, config.holdMs + rp::SilentLineMs);
                s.id = slot.id;
                s.resume = slot.resume;
                s.room = name;
                slot.present = true;
                slot.name = s.name;
                lines[s.id] = s.line;
                note("player " + std::to_string(s.id) + ": back in room '" + name + "'");
                s.resumed = true;
                send(s.line, rp::encode(rp::Welcome{s.id, s.resume, 1}));
                pickMaster(r);
                changed(r);
                // All that was said to the room while the line was down, as it stands now: a
                // client takes each of these as often as it comes.
                for (auto& o : r.objects) send(s.line, spawned(o));
                if (r.scene >= 0 && !r.ended) send(s.line, rp::encode(rp::LoadLevel{r.scene}));
                for (auto& st : r.starts) sendStart(r, s.id, st);
                return true;
            }
        return false;
    }

    bool onSetName(Session& s, const rp::SetName& m) {
        std::string n = rp::cleanName(m.name);
        if (n.empty()) return refuse(s, rp::Refusal::BadValue), true;
        s.name = n;
        if (Room* r = roomOf(s)) {
            r->slot(s.id)->name = n;
            changed(*r);
        }
        return true;
    }

    void onListRooms(Session& s) {
        rp::RoomList list;
        for (auto& [name, r] : rooms) {
            if (list.rooms.size() >= rp::MaxRoomsListed) break;
            list.rooms.push_back({name, static_cast<std::int32_t>(r.players.size()), r.maxPlayers});
        }
        send(s.line, rp::encode(list));
    }

    bool onCreateRoom(Session& s, const rp::CreateRoom& m) {
        std::string name = rp::cleanRoomName(m.name);
        if (name.empty() || m.maxPlayers < 1) refuse(s, rp::Refusal::BadValue);
        else if (rooms.count(name)) refuse(s, rp::Refusal::RoomExists);
        else {
            leaveRoom(s);
            Room& r = rooms[name];
            r.name = name;
            r.maxPlayers = std::min(m.maxPlayers, rp::MaxPlayers);
            enter(s, r);
        }
        return true;
    }

    bool onJoinRoom(Session& s, const rp::JoinRoom& m) {
        auto it = rooms.find(rp::cleanRoomName(m.name));
        if (it == rooms.end()) refuse(s, rp::Refusal::NoRoom);
        else if (s.room == it->first) changed(it->second);
        else if (static_cast<int>(it->second.players.size()) >= it->second.maxPlayers) refuse(s, rp::Refusal::RoomFull);
        else {
            leaveRoom(s);
            enter(s, it->second);
        }
        return true;
    }

    void onJoinRandom(Session& s) {
        std::vector<Room*> open;
        for (auto& [name, r] : rooms)
            if (static_cast<int>(r.players.size()) < r.maxPlayers && name != s.room) open.push_back(&r);
        if (open.empty()) return refuse(s, rp::Refusal::NoRoom);
        Room* r = open[random() % open.size()];
        leaveRoom(s);
        enter(s, *r);
    }

    bool onSetProperty(Session& s, const rp::SetProperty& m) {
        if (m.key.empty()) return false;
        Room* r = roomOf(s);
        if (!r) return refuse(s, rp::Refusal::NotInRoom), true;
        if (m.player != s.id) return refuse(s, rp::Refusal::NotOwner), true;
        Slot* me = r->slot(s.id);
        auto it = std::find_if(me->props.begin(), me->props.end(), [&](auto& p) { return p.key == m.key; });
        // The same value again (a client's resend after its line came back) changes nothing.
        if (it != me->props.end() && it->value == m.value) return true;
        if (it != me->props.end()) it->value = m.value;
        else if (me->props.size() >= rp::MaxPropertiesPerPlayer) return refuse(s, rp::Refusal::TooMany), true;
        else me->props.push_back({m.key, m.value});
        changed(*r);
        // A rider's "PlayerLives" changing ends the race on every client at once (their result
        // checks watch it): the server ranks every accepted time at that moment too.
        if (m.key == rp::names::PlayerLives) {
            if (r->goAt >= 0) r->ended = true;
            for (auto& p : r->players)
                if (p.finishAt >= 0 && !p.ranked) rankRider(*r, p);
        }
        return true;
    }

    bool onStartMatch(Session& s, const rp::StartMatch& m) {
        Room* r = roomOf(s);
        if (!r) return refuse(s, rp::Refusal::NotInRoom), true;
        if (r->master != s.id) return refuse(s, rp::Refusal::NotMaster), true;
        // A new race: nothing of the last one counts.
        r->scene = m.scene;
        r->countdownSet = false;
        r->countdownAt = -1;
        r->goAt = -1;
        r->ended = false;
        ++r->race;
        r->starts.clear();
        r->started.clear();
        for (auto& p : r->players) {
            p.score = 0, p.finishAt = -1, p.ranked = false;
            p.startHeardAt = -1, p.outageMs = 0, p.rejectedMs = 0;
            p.result.clear();
        }
        toRoom(*r, rp::encode(rp::LoadLevel{m.scene}));
        changed(*r);
        return true;
    }

    bool onSetStartTime(Session& s, const rp::SetStartTime& m) {
        if (m.delayMs < 0 || m.delayMs > rp::MaxCountdownMs) return false;
        Room* r = roomOf(s);
        if (!r) refuse(s, rp::Refusal::NotInRoom);
        else if (r->master != s.id) refuse(s, rp::Refusal::NotMaster);
        else if (!r->countdownSet) {
            r->countdownSet = true;
            r->countdownAt = now() + m.delayMs;
            changed(*r);
        }
        return true;
    }

    bool onInstantiate(Session& s, const rp::Instantiate& m) {
        if (m.asset.empty()) return false;
        Room* r = roomOf(s);
        if (!r) return refuse(s, rp::Refusal::NotInRoom), true;
        auto same = std::find_if(r->objects.begin(), r->objects.end(),
                                 [&](auto& o) { return m.key != 0 && o.owner == s.id && o.key == m.key; });
        if (same != r->objects.end()) send(s.line, spawned(*same)); // made already: the owner hears of it once more
        else if (std::count_if(r->objects.begin(), r->objects.end(), [&](auto& o) { return o.owner == s.id; }) >=
                 rp::MaxObjectsPerPlayer)
            refuse(s, rp::Refusal::TooMany);
        else {
            Object o{nextView++, s.id, m.asset, m.position, m.rotation, m.key};
            r->objects.push_back(o);
            toRoom(*r, spawned(o));
        }
        return true;
    }

    // Relayed as it came (`data`), to everyone in the room but its sender.
    void onState(Session& s, const rp::State& m, std::span<const std::uint8_t> data) {
        Room* r = roomOf(s);
        if (!r) return void(++stats.refused); // states are not answered: they come 20 times a second
        if (Slot* me = r->slot(s.id)) me->lossy = me->lossy || s.lossy;
        Object* o = r->object(m.view);
        if (!o || o->owner != s.id) return void(++stats.refused);
        o->position = m.position;
        o->rotation = m.rotation;
        toRoom(*r, Bytes(data.begin(), data.end()), false, s.id);
    }

    bool onRpc(Session& s, const rp::Rpc& m) {
        if (m.name.empty()) return false;
        Room* r = roomOf(s);
        if (!r) return refuse(s, rp::Refusal::NotInRoom), true;
        Object* o = r->object(m.view);
        bool master = r->master == s.id;
        bool start = m.name == rp::names::StartRace;
        if (!o) refuse(s, rp::Refusal::BadValue);
        else if (start && !master) refuse(s, rp::Refusal::NotMaster);
        else if (o->owner != s.id && !master) refuse(s, rp::Refusal::NotOwner);
        else if (!start) toRoom(*r, rp::encode(rp::RpcOut{m.view, s.id, m.name, m.arg}));
        else startRace(*r, s, m, o->owner);
        return true;
    }

    // The start signal fixes "Go!" on the server's clock: the start sequencer says "Go!" a fixed
    // time after it. One per bicycle and race: a master that sends it again (after its own line
    // came back) starts nobody twice.
    void startRace(Room& r, const Session& s, const rp::Rpc& m, int owner) {
        if (std::any_of(r.starts.begin(), r.starts.end(), [&](auto& st) { return st.view == m.view; })) return;
        bool first = r.goAt < 0;
        if (first) r.goAt = now() + config.goAfterStartMs;
        rp::RpcOut start{m.view, s.id, m.name, m.arg};
        r.starts.push_back(start);
        r.started.insert(owner);
        for (auto& p : r.players)
            if (p.present) sendStart(r, p.id, start);
        if (first) changed(r);
    }

    void onFinish(Session& s, const rp::Finish& m, const LineQuality& line) {
        Room* r = roomOf(s);
        if (!r) return refuse(s, rp::Refusal::NotInRoom);
        Slot* me = r->slot(s.id);
        // A rider whose line dropped says its finish again once back, and a client says it more
        // than once on a bad line: counted, or refused, once.
        if (me->score != 0 && me->score == -m.timeMs) return;
        if (me->rejectedMs != 0 && me->rejectedMs == m.timeMs) return;
        s.lossy = s.lossy || line.lostPackets;
        me->lossy = me->lossy || s.lossy;
        if (!timeFits(*r, *me, m.timeMs, line)) {
            me->rejectedMs = m.timeMs;
            ++stats.timesRejected;
            return refuse(s, rp::Refusal::TimeRejected);
        }
        me->score = -m.timeMs;
        me->finishAt = now();
        changed(*r);
    }

    // Whether a race time fits the server's own measure of the rider's race. The client's clock
    // starts when its start signal reaches it, and its finish reaches us a while later. The start
    // is measured: from the acknowledgement of the rider's own start signal, which came after the
    // signal reached it, however many resends that took (at most the longest a place is held
    // after it went out). The finish may have needed resends of its own, each a round-trip
    // timeout or more later, and waited out the time the rider's line was down.
    bool timeFits(const Room& r, const Slot& me, std::int32_t timeMs, const LineQuality& line) const {
        std::int64_t t = now();
        std::int64_t elapsed = r.goAt < 0 ? -1 : t - r.goAt;
        std::int64_t sentAt = r.goAt - config.goAfterStartMs;
        std::int64_t heard = me.startHeardAt < 0
                                 ? sentAt
                                 : std::min<std::int64_t>(me.startHeardAt, sentAt + config.holdMs + rp::SilentLineMs);
        std::int64_t sinceHeardGo = t - (heard + config.goAfterStartMs);
        std::int64_t resend = line.roundTripMs + 4 * line.roundTripVarianceMs;
        std::int64_t late =
            line.roundTripMs + config.timeSlackMs + (me.lossy ? config.resendAllowance * resend : 0) + me.outageMs;
        bool fits = elapsed >= 0 && !r.ended && me.score == 0 && timeMs > 0 && timeMs <= elapsed + config.timeSlackMs &&
                    timeMs >= sinceHeardGo - late;
        rp::trace("server", "player " + std::to_string(me.id) + " finish " + std::to_string(timeMs) +
                                " server elapsed " + std::to_string(elapsed) + " since its start " +
                                std::to_string(sinceHeardGo) + " late allowed " + std::to_string(late) + " lossy " +
                                std::to_string(me.lossy) + " outage " + std::to_string(me.outageMs) + " ended " +
                                std::to_string(r.ended));
        return fits;
    }

    void onDestroyMine(Session& s) {
        if (Room* r = roomOf(s)) destroyObjectsOf(*r, s.id);
    }

    // Decodes `data` as an M and hands it on; false when it does not decode.
    template <class M, class Handler>
    static bool decoded(std::span<const std::uint8_t> data, Handler handler) {
        M m;
        return rp::decode(data, m) && handler(m);
    }

    // The message to its handler; false when it is malformed.
    bool dispatch(Session& s, std::span<const std::uint8_t> data, const LineQuality& line) {
        using Op = rp::Op;
        auto op = static_cast<Op>(rp::opOf(data));
        bool bare = data.size() == 1; // the messages with no fields
        switch (op) {
        case Op::Hello: return decoded<rp::Hello>(data, [&](auto& m) { return onHello(s, m); });
        case Op::SetName: return decoded<rp::SetName>(data, [&](auto& m) { return onSetName(s, m); });
        case Op::ListRooms: return bare && (onListRooms(s), true);
        case Op::CreateRoom: return decoded<rp::CreateRoom>(data, [&](auto& m) { return onCreateRoom(s, m); });
        case Op::JoinRoom: return decoded<rp::JoinRoom>(data, [&](auto& m) { return onJoinRoom(s, m); });
        case Op::JoinRandom: return bare && (onJoinRandom(s), true);
        case Op::LeaveRoom: return bare && (leaveRoom(s), true);
        case Op::SetProperty: return decoded<rp::SetProperty>(data, [&](auto& m) { return onSetProperty(s, m); });
        case Op::StartMatch: return decoded<rp::StartMatch>(data, [&](auto& m) { return onStartMatch(s, m); });
        case Op::SetStartTime: return decoded<rp::SetStartTime>(data, [&](auto& m) { return onSetStartTime(s, m); });
        case Op::Instantiate: return decoded<rp::Instantiate>(data, [&](auto& m) { return onInstantiate(s, m); });
        case Op::State:
            // ENet counts its resends per ten seconds only: what a line lost is kept here.
            s.lossy = s.lossy || line.lostPackets;
            return decoded<rp::State>(data, [&](auto& m) { return onState(s, m, data), true; });
        case Op::Rpc: return decoded<rp::Rpc>(data, [&](auto& m) { return onRpc(s, m); });
        case Op::DestroyMine: return bare && (onDestroyMine(s), true);
        case Op::Finish: return decoded<rp::Finish>(data, [&](auto& m) { return onFinish(s, m, line), true; });
        default: return false;
        }
    }

    void received(LineId line, std::span<const std::uint8_t> data, const LineQuality& quality) {
        auto it = sessions.find(line);
        if (it == sessions.end() || data.size() > rp::MaxClientPacketBytes) return void(++stats.dropped);
        Session& s = it->second;
        if (s.id == 0 && static_cast<rp::Op>(rp::opOf(data)) != rp::Op::Hello) return void(++stats.dropped);
        if (!dispatch(s, data, quality)) ++stats.dropped;
    }
};

RoomMachine::RoomMachine(RoomMachineSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->config = std::move(settings);
}
RoomMachine::~RoomMachine() = default;

void RoomMachine::opened(LineId line) { impl_->sessions[line].line = line; }
void RoomMachine::received(LineId line, std::span<const std::uint8_t> data, const LineQuality& quality) {
    impl_->received(line, data, quality);
}
void RoomMachine::closed(LineId line) { impl_->closed(line); }
void RoomMachine::startHeard(const StartReceipt& receipt) { impl_->startHeard(receipt); }
void RoomMachine::tick() { impl_->timers(); }
void RoomMachine::sendCopies() { impl_->copies(); }
std::vector<Outgoing> RoomMachine::takeOutgoing() { return std::exchange(impl_->out, {}); }

RoomMachineStats RoomMachine::stats() const {
    RoomMachineStats s = impl_->stats;
    s.rooms = static_cast<int>(impl_->rooms.size());
    s.sessions = static_cast<int>(impl_->sessions.size());
    return s;
}

int RoomMachine::playerOn(LineId line) const {
    auto it = impl_->sessions.find(line);
    return it == impl_->sessions.end() ? 0 : it->second.id;
}

std::int64_t RoomMachine::rating(std::int64_t account) const {
    if (!impl_->config.db) {
        auto it = impl_->ratings.find(account);
        return it == impl_->ratings.end() ? 0 : it->second;
    }
    for (auto& [k, v] : impl_->config.db->statistics(account))
        if (k == "rating") return v;
    return 0;
}

} // namespace server
