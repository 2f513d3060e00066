#include "server/RoomServer.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/Database.hpp"
#include "server/Secrets.hpp"

namespace server {

namespace rp = net::protocol::room;
using rp::Bytes;

namespace {

// ENet's clock wraps around: a time "after" now is a packet of this very round.
bool silentLine(enet_uint32 now, enet_uint32 lastReceived) {
    enet_uint32 d = now - lastReceived;
    return d < 0x80000000u && d > static_cast<enet_uint32>(net::protocol::room::SilentLineMs);
}

std::uint64_t addressKey(const ENetAddress& a) { return (static_cast<std::uint64_t>(a.host) << 16) | a.port; }

// A datagram that asks for a new connection: it names no peer yet, and ENet reads a connect as
// its first command or nothing of it. (No compressor or checksum is set, so the header is plain.)
// Gives the connect's id, which tells one client's resends from a new connection.
bool asksToConnect(const std::uint8_t* d, std::size_t n, enet_uint32& connectId) {
    if (n < 2) return false;
    unsigned header = (static_cast<unsigned>(d[0]) << 8) | d[1];
    if ((header & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID ||
        (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED))
        return false;
    std::size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    if (n < at + sizeof(ENetProtocolConnect) || (d[at] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return false;
    ENetProtocolConnect c;
    std::memcpy(&c, d + at, sizeof c);
    connectId = c.connectID; // as ENet compares it, unconverted
    return true;
}

std::once_flag enetOnce;
void initEnet() {
    std::call_once(enetOnce, [] {
        if (enet_initialize() == 0) std::atexit(enet_deinitialize);
    });
}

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
};

struct Session {
    ENetPeer* peer = nullptr;
    int id = 0; // 0 until the hello
    std::string name;
    std::int64_t account = 0;
    std::int64_t resume = 0;
    std::string room;     // empty: in the lobby
    bool lossy = false;   // this line has lost packets: race times get room for resends
    bool resumed = false; // its welcome gave a held place back
};

} // namespace

struct RoomServer::Impl {
    RoomServerConfig config;
    ENetHost* host = nullptr;
    // A connect that ENet has answered and that has not come through yet, by its sender.
    struct Handshake {
        std::uint64_t key = 0;
        enet_uint32 connectId = 0;
        enet_uint32 address = 0;
        enet_uint32 since = 0; // ENet's clock
    };
    std::vector<Handshake> handshakes;
    enet_uint32 crowdNotedAt = 0;
    std::uint64_t crowdNoted = 0;
    std::unordered_map<ENetPeer*, Session> sessions;
    std::unordered_map<int, ENetPeer*> peers;             // by player id
    std::unordered_map<std::uint64_t, enet_uint32> heard; // the last datagram from each address
    std::map<std::string, Room> rooms;
    std::map<std::int64_t, std::int64_t> ratings; // kept here when there is no database
    RoomServerStats stats;
    int nextPlayer = 1;
    int nextView = 1;
    std::int32_t nextRevision = 1;
    enet_uint32 copiedAt = 0;
    std::mt19937_64 random{std::random_device{}()};
    mutable std::mutex mutex;
    std::thread thread;
    std::atomic<bool> stopping{false};

    // Set while this thread's server services its host: ENet's callback has no room for our data.
    static thread_local Impl* servicing;
    // Every datagram, before ENet reads it: each is a sign of life of its line, and a connect is
    // let through only within the limits on handshakes.
    static int ENET_CALLBACK intercept(ENetHost* h, ENetEvent*) {
        Impl* me = servicing;
        if (!me) return 0;
        me->heard[addressKey(h->receivedAddress)] = h->serviceTime;
        if (enet_uint32 id = 0; asksToConnect(h->receivedData, h->receivedDataLength, id))
            if (!me->admit(h->receivedAddress, id)) {
                ++me->stats.connectsRefused;
                return 1; // not read: the client says it again soon
            }
        return 0; // ENet reads it as ever
    }

    // Someone who sends connects and never finishes them would otherwise hold every place ENet
    // has for half a minute each: a new connect from an address at its limit, or when all
    // addresses are or ENet has no place left, takes the place of the oldest handshake there. A
    // real client finishes its handshake within a round trip, long before a flood gets round to
    // crowding it out; and a handshake younger than YoungMs is not crowded out, so that many
    // clients starting at once from one address get in a few at a time instead of crowding out
    // each other before their answers come back. False: the connect is not let in now.
    static constexpr enet_uint32 YoungMs = 50;
    bool admit(const ENetAddress& a, enet_uint32 connectId) {
        std::uint64_t key = addressKey(a);
        for (auto& x : handshakes)
            if (x.key == key && x.connectId == connectId) return true; // a resend: ENet knows it already
        std::size_t same = static_cast<std::size_t>(
            std::count_if(handshakes.begin(), handshakes.end(), [&](auto& x) { return x.address == a.host; }));
        enet_uint32 t = enet_time_get();
        if (same >= std::max<std::size_t>(1, config.pendingPerAddress) &&
            !giveUpOldest(t, [&](const Handshake& x) { return x.address == a.host; }))
            return false;
        bool full = handshakes.size() >= std::max<std::size_t>(1, config.maxClients / 2);
        if (!full) {
            full = true;
            for (std::size_t i = 0; i < host->peerCount && full; ++i)
                full = host->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
        }
        if (full && !giveUpOldest(t, [](const Handshake&) { return true; })) return false;
        handshakes.push_back({key, connectId, a.host, t});
        return true;
    }
    // False when every handshake `which` picks is too young to give up.
    template <class Which>
    bool giveUpOldest(enet_uint32 t, Which which) {
        auto oldest = handshakes.end();
        for (auto it = handshakes.begin(); it != handshakes.end(); ++it)
            if (which(*it) && (oldest == handshakes.end() || t - it->since > t - oldest->since)) oldest = it;
        if (oldest == handshakes.end() || t - oldest->since < YoungMs) {
            noteCrowd();
            return false;
        }
        Handshake gone = *oldest;
        handshakes.erase(oldest);
        giveUp([&](std::uint64_t k, enet_uint32 id) { return k == gone.key && id == gone.connectId; });
        noteCrowd();
        return true;
    }
    // Resets the peers still waiting for the answer to the connect `which` picks (by its
    // sender and the connect's id).
    template <class Which>
    void giveUp(Which which) {
        for (std::size_t i = 0; i < host->peerCount; ++i) {
            ENetPeer* p = &host->peers[i];
            if (p->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && which(addressKey(p->address), p->connectID)) {
                enet_peer_reset(p);
                ++stats.handshakesGivenUp;
            }
        }
    }
    void noteCrowd() {
        ++crowdNoted;
        enet_uint32 t = enet_time_get();
        if (crowdNoted > 1 && t - crowdNotedAt < 10'000) return; // said at most every ten seconds
        crowdNotedAt = t;
        note("more connection requests than the handshake limits allow (" + std::to_string(crowdNoted) +
             " so far): the oldest unfinished ones are given up");
    }
    // Handshakes that have not come through in handshakeMs never will (a real client starts
    // again by then): their places go back.
    void expireHandshakes() {
        enet_uint32 t = enet_time_get();
        std::vector<Handshake> old;
        std::erase_if(handshakes, [&](const Handshake& x) {
            if (t - x.since < static_cast<enet_uint32>(std::max(0, config.handshakeMs))) return false;
            old.push_back(x);
            return true;
        });
        if (!old.empty())
            giveUp([&](std::uint64_t k, enet_uint32 id) {
                return std::any_of(old.begin(), old.end(), [&](auto& x) { return x.key == k && x.connectId == id; });
            });
    }

    std::int64_t now() const {
        if (config.clock) return config.clock();
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void note(const std::string& what) {
        config.log(what);
        rp::trace("server", what);
    }

    void send(ENetPeer* peer, const Bytes& b, bool reliable = true) {
        if (!peer) return;
        ENetPacket* p = enet_packet_create(b.data(), b.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peer, reliable ? 0 : 1, p) == 0) stats.bytesOut += b.size();
        else enet_packet_destroy(p);
    }
    void sendTo(int player, const Bytes& b, bool reliable = true) {
        auto it = peers.find(player);
        if (it != peers.end()) send(it->second, b, reliable);
    }
    void toRoom(Room& r, const Bytes& b, bool reliable = true, int except = 0) {
        for (auto& s : r.players)
            if (s.present && s.id != except) sendTo(s.id, b, reliable);
    }
    void refuse(ENetPeer* peer, rp::Refusal code) {
        ++stats.refused;
        send(peer, rp::encode(rp::Refused{code, std::string(rp::refusalText(code))}));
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

    // The unreliable copies of what each present rider must have (see CopyMs); a client takes
    // each as often as it comes.
    void copies() {
        for (auto& [name, r] : rooms) {
            Bytes state = snapshot(r);
            bool loading = r.scene >= 0 && r.goAt < 0 && !r.ended;
            for (auto& p : r.players) {
                if (!p.present) continue;
                sendTo(p.id, state, false);
                auto loaded = std::find_if(p.props.begin(), p.props.end(),
                                           [](auto& q) { return q.key == "PlayerLoadedLevel" && q.value == 1; });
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

    // A start signal to the rider whose bicycle it starts: ENet lets the packet go once the
    // client has acknowledged it, and that moment is kept. However often the signal had to be
    // sent again, the rider's clock started no later than that.
    struct StartReceipt {
        Impl* impl;
        std::string room;
        int player;
        int race;
    };
    static void ENET_CALLBACK startPacketDone(ENetPacket* p) {
        auto* receipt = static_cast<StartReceipt*>(p->userData);
        p->userData = nullptr;
        if (!receipt) return;
        if (p->flags & ENET_PACKET_FLAG_SENT) receipt->impl->startHeard(receipt->room, receipt->player, receipt->race);
        delete receipt;
    }
    void startHeard(const std::string& room, int player, int race) {
        auto it = rooms.find(room);
        if (it == rooms.end() || it->second.race != race) return;
        Slot* me = it->second.slot(player);
        if (!me || me->startHeardAt >= 0) return;
        me->startHeardAt = now();
        rp::trace("server", "player " + std::to_string(player) + " has its start signal, " +
                                std::to_string(me->startHeardAt - (it->second.goAt - config.goAfterStartMs)) +
                                " ms after it went out");
    }
    void sendStart(Room& r, int to, const rp::RpcOut& m) {
        auto it = peers.find(to);
        if (it == peers.end() || !it->second) return;
        Bytes b = rp::encode(m);
        ENetPacket* p = enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE);
        Slot* me = r.slot(to);
        auto o = std::find_if(r.objects.begin(), r.objects.end(), [&](auto& x) { return x.view == m.view; });
        bool own = o != r.objects.end() && o->owner == to;
        if (me && me->startHeardAt < 0 && own) {
            p->userData = new StartReceipt{this, r.name, to, r.race};
            p->freeCallback = startPacketDone;
        }
        if (enet_peer_send(it->second, own ? rp::StartChannel : 0, p) == 0) stats.bytesOut += b.size();
        else enet_packet_destroy(p);
    }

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
        for (auto& o : r.objects) send(s.peer, spawned(o));
    }

    Room* roomOf(Session& s) {
        if (s.room.empty()) return nullptr;
        auto it = rooms.find(s.room);
        return it == rooms.end() ? nullptr : &it->second;
    }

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
            peers.erase(id);
            removeFromRoom(name, id);
        }
    }

    void hello(Session& s, const rp::Hello& m) {
        if (m.version != rp::Version) {
            refuse(s.peer, rp::Refusal::BadVersion);
            enet_peer_disconnect_later(s.peer, 0);
            return;
        }
        s.name = rp::cleanName(m.name);
        if (s.name.empty()) s.name = "noname";
        s.account = 0;
        if (m.account != 0) {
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
                send(s.peer, rp::encode(rp::Refused{rp::Refusal::BadValue,
                                                    "The account could not be proven: racing without rating points."}));
            }
        }
        // A returning player whose place is still held gets it back, with its properties.
        if (m.resume != 0) {
            for (auto& [name, r] : rooms)
                for (auto& slot : r.players)
                    if (slot.resume == m.resume) {
                        std::int64_t down = rp::SilentLineMs; // nothing came for this long before it was seen
                        if (slot.present) {
                            // The old line is still open on our side: the new one replaces it.
                            if (ENetPeer* old = peers[slot.id]; old && old != s.peer) {
                                sessions.erase(old);
                                enet_peer_reset(old);
                            }
                        } else down += now() - slot.leftAt;
                        slot.lossy = true; // a line that dropped is a bad one
                        if (r.goAt >= 0)
                            slot.outageMs =
                                std::min<std::int64_t>(slot.outageMs + down, config.holdMs + rp::SilentLineMs);
                        s.id = slot.id;
                        s.resume = slot.resume;
                        s.room = name;
                        slot.present = true;
                        slot.name = s.name;
                        peers[s.id] = s.peer;
                        note("player " + std::to_string(s.id) + ": back in room '" + name + "'");
                        s.resumed = true;
                        send(s.peer, rp::encode(rp::Welcome{s.id, s.resume, 1}));
                        pickMaster(r);
                        changed(r);
                        // All that was said to the room while the line was down, as it stands
                        // now: a client takes each of these as often as it comes.
                        for (auto& o : r.objects) send(s.peer, spawned(o));
                        if (r.scene >= 0 && !r.ended) send(s.peer, rp::encode(rp::LoadLevel{r.scene}));
                        for (auto& st : r.starts) sendStart(r, s.id, st);
                        return;
                    }
        }
        s.id = nextPlayer++;
        s.resume = static_cast<std::int64_t>(random() >> 1) | 1;
        peers[s.id] = s.peer;
        send(s.peer, rp::encode(rp::Welcome{s.id, s.resume, 0}));
    }

    void handle(Session& s, std::span<const std::uint8_t> data) {
        auto op = static_cast<rp::Op>(rp::opOf(data));
        bool ok = true;
        auto drop = [&] { ok = false; };
        if (s.id == 0 && op != rp::Op::Hello) return drop(), void(++stats.dropped);
        switch (op) {
        case rp::Op::Hello: {
            rp::Hello m;
            if (!rp::decode(data, m)) drop();
            // A copy of the hello on a line already welcomed: the welcome again, and nothing more.
            else if (s.id != 0) send(s.peer, rp::encode(rp::Welcome{s.id, s.resume, s.resumed ? 1 : 0}), false);
            else hello(s, m);
            break;
        }
        case rp::Op::SetName: {
            rp::SetName m;
            if (!rp::decode(data, m)) drop();
            else if (std::string n = rp::cleanName(m.name); n.empty()) refuse(s.peer, rp::Refusal::BadValue);
            else {
                s.name = n;
                if (Room* r = roomOf(s)) {
                    r->slot(s.id)->name = n;
                    changed(*r);
                }
            }
            break;
        }
        case rp::Op::ListRooms: {
            if (data.size() != 1) drop();
            else {
                rp::RoomList list;
                for (auto& [name, r] : rooms) {
                    if (list.rooms.size() >= rp::MaxRoomsListed) break;
                    list.rooms.push_back({name, static_cast<std::int32_t>(r.players.size()), r.maxPlayers});
                }
                send(s.peer, rp::encode(list));
            }
            break;
        }
        case rp::Op::CreateRoom: {
            rp::CreateRoom m;
            if (!rp::decode(data, m)) drop();
            else if (std::string name = rp::cleanRoomName(m.name); name.empty() || m.maxPlayers < 1)
                refuse(s.peer, rp::Refusal::BadValue);
            else if (rooms.count(name)) refuse(s.peer, rp::Refusal::RoomExists);
            else {
                leaveRoom(s);
                Room& r = rooms[name];
                r.name = name;
                r.maxPlayers = std::min(m.maxPlayers, rp::MaxPlayers);
                enter(s, r);
            }
            break;
        }
        case rp::Op::JoinRoom: {
            rp::JoinRoom m;
            if (!rp::decode(data, m)) drop();
            else if (auto it = rooms.find(rp::cleanRoomName(m.name)); it == rooms.end())
                refuse(s.peer, rp::Refusal::NoRoom);
            else if (s.room == it->first) changed(it->second);
            else if (static_cast<int>(it->second.players.size()) >= it->second.maxPlayers)
                refuse(s.peer, rp::Refusal::RoomFull);
            else {
                leaveRoom(s);
                enter(s, it->second);
            }
            break;
        }
        case rp::Op::JoinRandom: {
            if (data.size() != 1) drop();
            else {
                std::vector<Room*> open;
                for (auto& [name, r] : rooms)
                    if (static_cast<int>(r.players.size()) < r.maxPlayers && name != s.room) open.push_back(&r);
                if (open.empty()) refuse(s.peer, rp::Refusal::NoRoom);
                else {
                    Room* r = open[random() % open.size()];
                    leaveRoom(s);
                    enter(s, *r);
                }
            }
            break;
        }
        case rp::Op::LeaveRoom:
            if (data.size() != 1) drop();
            else leaveRoom(s);
            break;
        case rp::Op::SetProperty: {
            rp::SetProperty m;
            Room* r = roomOf(s);
            if (!rp::decode(data, m) || m.key.empty()) drop();
            else if (!r) refuse(s.peer, rp::Refusal::NotInRoom);
            else if (m.player != s.id) refuse(s.peer, rp::Refusal::NotOwner);
            else {
                Slot* me = r->slot(s.id);
                auto it = std::find_if(me->props.begin(), me->props.end(), [&](auto& p) { return p.key == m.key; });
                // The same value again (a client's resend after its line came back) changes nothing.
                if (it != me->props.end() && it->value == m.value) break;
                if (it != me->props.end()) it->value = m.value;
                else if (me->props.size() >= rp::MaxPropertiesPerPlayer) {
                    refuse(s.peer, rp::Refusal::TooMany);
                    break;
                } else me->props.push_back({m.key, m.value});
                changed(*r);
                // A rider's "PlayerLives" changing ends the race on every client at once (their
                // result checks watch it): the server ranks every accepted time at that moment too.
                if (m.key == "PlayerLives" && r->goAt >= 0) r->ended = true;
                if (m.key == "PlayerLives")
                    for (auto& p : r->players)
                        if (p.finishAt >= 0 && !p.ranked) rankRider(*r, p);
            }
            break;
        }
        case rp::Op::StartMatch: {
            rp::StartMatch m;
            Room* r = roomOf(s);
            if (!rp::decode(data, m)) drop();
            else if (!r) refuse(s.peer, rp::Refusal::NotInRoom);
            else if (r->master != s.id) refuse(s.peer, rp::Refusal::NotMaster);
            else {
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
            }
            break;
        }
        case rp::Op::SetStartTime: {
            rp::SetStartTime m;
            Room* r = roomOf(s);
            if (!rp::decode(data, m) || m.delayMs < 0 || m.delayMs > rp::MaxCountdownMs) drop();
            else if (!r) refuse(s.peer, rp::Refusal::NotInRoom);
            else if (r->master != s.id) refuse(s.peer, rp::Refusal::NotMaster);
            else if (!r->countdownSet) {
                r->countdownSet = true;
                r->countdownAt = now() + m.delayMs;
                changed(*r);
            }
            break;
        }
        case rp::Op::Instantiate: {
            rp::Instantiate m;
            Room* r = roomOf(s);
            if (!rp::decode(data, m) || m.asset.empty()) drop();
            else if (!r) refuse(s.peer, rp::Refusal::NotInRoom);
            else if (auto same = std::find_if(r->objects.begin(), r->objects.end(),
                                              [&](auto& o) { return m.key != 0 && o.owner == s.id && o.key == m.key; });
                     same != r->objects.end())
                send(s.peer, spawned(*same)); // made already: the owner hears of it once more
            else if (std::count_if(r->objects.begin(), r->objects.end(), [&](auto& o) { return o.owner == s.id; }) >=
                     rp::MaxObjectsPerPlayer)
                refuse(s.peer, rp::Refusal::TooMany);
            else {
                Object o{nextView++, s.id, m.asset, m.position, m.rotation, m.key};
                r->objects.push_back(o);
                toRoom(*r, spawned(o));
            }
            break;
        }
        case rp::Op::State: {
            rp::State m;
            Room* r = roomOf(s);
            // ENet counts its resends per ten seconds only: what a line lost is kept here.
            s.lossy = s.lossy || s.peer->packetLoss > 0 || s.peer->packetsLost > 0;
            if (!rp::decode(data, m)) drop();
            else if (!r) ++stats.refused; // states are not answered: they come 20 times a second
            else {
                if (Slot* me = r->slot(s.id)) me->lossy = me->lossy || s.lossy;
                auto it = std::find_if(r->objects.begin(), r->objects.end(), [&](auto& o) { return o.view == m.view; });
                if (it == r->objects.end() || it->owner != s.id) ++stats.refused;
                else {
                    it->position = m.position;
                    it->rotation = m.rotation;
                    Bytes b(data.begin(), data.end());
                    toRoom(*r, b, false, s.id);
                }
            }
            break;
        }
        case rp::Op::Rpc: {
            rp::Rpc m;
            Room* r = roomOf(s);
            if (!rp::decode(data, m) || m.name.empty()) drop();
            else if (!r) refuse(s.peer, rp::Refusal::NotInRoom);
            else {
                auto it = std::find_if(r->objects.begin(), r->objects.end(), [&](auto& o) { return o.view == m.view; });
                bool master = r->master == s.id;
                if (it == r->objects.end()) refuse(s.peer, rp::Refusal::BadValue);
                else if (m.name == "startracee" && !master) refuse(s.peer, rp::Refusal::NotMaster);
                else if (it->owner != s.id && !master) refuse(s.peer, rp::Refusal::NotOwner);
                else if (m.name != "startracee") toRoom(*r, rp::encode(rp::RpcOut{m.view, s.id, m.name, m.arg}));
                else if (std::none_of(r->starts.begin(), r->starts.end(),
                                      [&](auto& st) { return st.view == m.view; })) {
                    // The start signal fixes "Go!" on the server's clock: the start sequencer
                    // says "Go!" a fixed time after it. One per bicycle and race: a master that
                    // sends it again (after its own line came back) starts nobody twice.
                    bool first = r->goAt < 0;
                    if (first) r->goAt = now() + config.goAfterStartMs;
                    rp::RpcOut out{m.view, s.id, m.name, m.arg};
                    r->starts.push_back(out);
                    r->started.insert(it->owner);
                    for (auto& p : r->players)
                        if (p.present) sendStart(*r, p.id, out);
                    if (first) changed(*r);
                }
            }
            break;
        }
        case rp::Op::DestroyMine:
            if (data.size() != 1) drop();
            else if (Room* r = roomOf(s)) destroyObjectsOf(*r, s.id);
            break;
        case rp::Op::Finish: {
            rp::Finish m;
            Room* r = roomOf(s);
            if (!rp::decode(data, m)) drop();
            else if (!r) refuse(s.peer, rp::Refusal::NotInRoom);
            else {
                Slot* me = r->slot(s.id);
                std::int64_t t = now();
                std::int64_t elapsed = r->goAt < 0 ? -1 : t - r->goAt;
                // A rider whose line dropped says its finish again once back, and a client says
                // it more than once on a bad line: counted, or refused, once.
                if (me->score != 0 && me->score == -m.timeMs) break;
                if (me->rejectedMs != 0 && me->rejectedMs == m.timeMs) break;
                // The client's clock starts when its start signal reaches it, and its finish
                // reaches us a while later. The start is measured: from the acknowledgement of
                // the rider's own start signal, which came after the signal reached it, however
                // many resends that took (at most the longest a place is held after it went out).
                // The finish may have needed resends of its own, each a round-trip timeout or more
                // later, and waited out the time the rider's line was down.
                std::int64_t sentAt = r->goAt - config.goAfterStartMs;
                std::int64_t heard =
                    me->startHeardAt < 0
                        ? sentAt
                        : std::min<std::int64_t>(me->startHeardAt, sentAt + config.holdMs + rp::SilentLineMs);
                std::int64_t sinceHeardGo = t - (heard + config.goAfterStartMs);
                std::int64_t rtt = s.peer->roundTripTime;
                std::int64_t resend =
                    s.peer->roundTripTime + 4 * static_cast<std::int64_t>(s.peer->roundTripTimeVariance);
                s.lossy = s.lossy || s.peer->packetLoss > 0 || s.peer->packetsLost > 0;
                me->lossy = me->lossy || s.lossy;
                std::int64_t late =
                    rtt + config.timeSlackMs + (me->lossy ? config.resendAllowance * resend : 0) + me->outageMs;
                bool fits = elapsed >= 0 && !r->ended && me->score == 0 && m.timeMs > 0 &&
                            m.timeMs <= elapsed + config.timeSlackMs && m.timeMs >= sinceHeardGo - late;
                rp::trace("server", "player " + std::to_string(s.id) + " finish " + std::to_string(m.timeMs) +
                                        " server elapsed " + std::to_string(elapsed) + " since its start " +
                                        std::to_string(sinceHeardGo) + " late allowed " + std::to_string(late) +
                                        " lossy " + std::to_string(me->lossy) + " outage " +
                                        std::to_string(me->outageMs) + " ended " + std::to_string(r->ended));
                if (!fits) {
                    me->rejectedMs = m.timeMs;
                    ++stats.timesRejected;
                    refuse(s.peer, rp::Refusal::TimeRejected);
                } else {
                    me->score = -m.timeMs;
                    me->finishAt = now();
                    changed(*r);
                }
            }
            break;
        }
        default: drop();
        }
        if (!ok) ++stats.dropped;
    }

    void disconnected(ENetPeer* peer) {
        auto it = sessions.find(peer);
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
            peers[s.id] = nullptr;
        } else peers.erase(s.id);
        sessions.erase(it);
    }

    void poll(int waitMs) {
        if (!host) return;
        servicing = this;
        ENetEvent e;
        int got = enet_host_service(host, &e, static_cast<enet_uint32>(std::max(0, waitMs)));
        while (got > 0) {
            switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                std::erase_if(handshakes, [&](auto& x) {
                    return x.key == addressKey(e.peer->address) && x.connectId == e.peer->connectID;
                });
                // A new connection from the very socket of an open one: that client gave the old
                // line up (a rejoin), so it is gone, and its place is held as for any lost line.
                std::vector<ENetPeer*> stale;
                for (auto& [peer, s] : sessions)
                    if (peer != e.peer && addressKey(peer->address) == addressKey(e.peer->address))
                        stale.push_back(peer);
                for (ENetPeer* peer : stale) {
                    note("player " + std::to_string(sessions[peer].id) + ": a new line from the same socket");
                    disconnected(peer);
                    enet_peer_reset(peer);
                }
                sessions[e.peer].peer = e.peer;
                // A vanished client is noticed in seconds, so its held place starts counting.
                enet_peer_timeout(e.peer, rp::PeerTimeoutLimit, rp::PeerTimeoutMinMs, rp::PeerTimeoutMaxMs);
                // ENet drops unreliable packets itself on a line that loses some, taking it for a
                // congested one; ours are a trickle, and on a lossy line the copies of the room's
                // state are what keeps it arriving: none are dropped on purpose.
                enet_peer_throttle_configure(e.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_SCALE, 0);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                ++stats.packetsIn;
                stats.bytesIn += e.packet->dataLength;
                auto it = sessions.find(e.peer);
                if (it == sessions.end() || e.packet->dataLength > rp::MaxClientPacketBytes) ++stats.dropped;
                else handle(it->second, {e.packet->data, e.packet->dataLength});
                enet_packet_destroy(e.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                heard.erase(addressKey(e.peer->address));
                disconnected(e.peer);
                break;
            default: break;
            }
            got = enet_host_check_events(host, &e);
        }
        servicing = nullptr;
        expireHandshakes();
        // A line that has been silent this long is gone, whatever ENet still hopes. Silent means
        // nothing came at all: ENet's time of the last answer stands still while one of our
        // reliable packets waits for a resend, longer after each loss, on a line that is alive.
        std::vector<ENetPeer*> silent;
        for (auto& [peer, s] : sessions) {
            auto it = heard.find(addressKey(peer->address));
            enet_uint32 last = it == heard.end() ? peer->lastReceiveTime : it->second;
            if (silentLine(host->serviceTime, peer->lastReceiveTime) && silentLine(host->serviceTime, last))
                silent.push_back(peer);
        }
        for (ENetPeer* peer : silent) {
            rp::trace("server", "player " + std::to_string(sessions[peer].id) + " silent: last ack " +
                                    std::to_string(host->serviceTime - peer->lastReceiveTime) + " ms ago, rtt " +
                                    std::to_string(peer->roundTripTime) + " resends " +
                                    std::to_string(peer->packetsLost) + " reliable in flight " +
                                    std::to_string(enet_list_size(&peer->sentReliableCommands)));
            note("player " + std::to_string(sessions[peer].id) + ": nothing heard for " +
                 std::to_string(rp::SilentLineMs) + " ms; the line is taken for lost");
            disconnected(peer);
            enet_peer_disconnect_now(peer, 0); // says so, in case anything still gets through
        }
        // Datagrams from addresses with no line (stray or hostile ones) are not kept for long.
        if (heard.size() > 2 * sessions.size() + 64) {
            std::unordered_map<std::uint64_t, enet_uint32> kept;
            for (auto& [peer, s] : sessions)
                if (auto it = heard.find(addressKey(peer->address)); it != heard.end()) kept.insert(*it);
            heard = std::move(kept);
        }
        timers();
        if (host->serviceTime - copiedAt >= static_cast<enet_uint32>(rp::CopyMs)) {
            copiedAt = host->serviceTime;
            copies();
        }
        enet_host_flush(host);
        stats.rooms = static_cast<int>(rooms.size());
        stats.sessions = static_cast<int>(sessions.size());
        stats.handshakes = 0;
        for (std::size_t i = 0; i < host->peerCount; ++i)
            stats.handshakes += host->peers[i].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
    }
};

thread_local RoomServer::Impl* RoomServer::Impl::servicing = nullptr;

RoomServer::RoomServer(RoomServerConfig config) : impl_(std::make_unique<Impl>()) { impl_->config = std::move(config); }

RoomServer::~RoomServer() {
    stop();
    if (impl_->host) enet_host_destroy(impl_->host);
}

bool RoomServer::start(std::string& error) {
    initEnet();
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, impl_->config.host.c_str()) != 0 &&
        enet_address_set_host(&address, impl_->config.host.c_str()) != 0) {
        error = "cannot use the address '" + impl_->config.host + "'";
        return false;
    }
    address.port = static_cast<enet_uint16>(impl_->config.port);
    impl_->host = enet_host_create(&address, impl_->config.maxClients, rp::Channels, 0, 0);
    if (!impl_->host) {
        error = "cannot listen for race rooms on " + impl_->config.host + ":" + std::to_string(impl_->config.port);
        return false;
    }
    // Bounds what a peer can make us assemble from fragments before the length check sees it.
    // Above this ENet refuses the fragments itself, which stalls only that peer's own channel.
    impl_->host->maximumPacketSize = 64 * 1024;
    impl_->host->intercept = &Impl::intercept;
    return true;
}

void RoomServer::poll(int waitMs) {
    std::lock_guard lock(impl_->mutex);
    impl_->poll(waitMs);
}

void RoomServer::startThread() {
    impl_->thread = std::thread([this] {
        while (!impl_->stopping) {
            poll(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

void RoomServer::stop() {
    impl_->stopping = true;
    if (impl_->thread.joinable()) impl_->thread.join();
}

int RoomServer::port() const { return impl_->host ? impl_->host->address.port : 0; }

RoomServerStats RoomServer::stats() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->stats;
}

std::int64_t RoomServer::rating(std::int64_t account) const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->config.db) {
        auto it = impl_->ratings.find(account);
        return it == impl_->ratings.end() ? 0 : it->second;
    }
    for (auto& [k, v] : impl_->config.db->statistics(account))
        if (k == "rating") return v;
    return 0;
}

} // namespace server
