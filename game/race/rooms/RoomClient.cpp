#include "game/race/rooms/RoomClient.hpp"

#include <enet/enet.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace net {

namespace rp = protocol::room;

namespace {

// ENet's clock wraps around: a time "after" now is a packet of this very round.
bool silentLine(enet_uint32 now, enet_uint32 lastReceived) {
    enet_uint32 d = now - lastReceived;
    return d < 0x80000000u && d > static_cast<enet_uint32>(net::protocol::room::SilentLineMs);
}

std::once_flag enetOnce;
bool enetReady() {
    static bool ready = false;
    std::call_once(enetOnce, [] {
        ready = enet_initialize() == 0;
        if (ready) std::atexit(enet_deinitialize);
    });
    return ready;
}

std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ENet drops unreliable packets itself on a line that loses some, taking it for a congested one.
// Ours is a trickle (twenty states a second and a few copies): on a lossy line those copies are
// what keeps the room's state arriving, so none are dropped on purpose. The server does the same.
void keepUnreliable(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

rp::Vec3 wire(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
rp::Quat wire(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
engine::Vector3 local(const rp::Vec3& v) { return {v.x, v.y, v.z}; }
engine::Quaternion local(const rp::Quat& q) { return {q.x, q.y, q.z, q.w}; }

} // namespace

struct RoomClient::Impl {
    RoomClientSettings settings;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    RoomConnection state = RoomConnection::Disconnected;
    std::int64_t connectStarted = 0;
    std::uint32_t heardPackets = 0; // datagrams the host has had, to see that the line lives
    std::int64_t heardAt = 0;
    bool resuming = false;
    bool leaving = false;
    // Left a room and asked for no other yet: what the server sent before it saw the leave
    // (the room as it was, its objects, its scene) is not for this client any more.
    bool outOfRoom = false;
    int id = 0;
    std::int64_t resume = 0;
    std::string name;
    std::vector<RoomEvent> events;
    std::vector<RoomListing> rooms;
    std::string roomName;
    int maxPlayers = 0;
    int master = 0;
    int scene = -1;
    bool countdown = false;
    std::vector<RoomPlayer> players;
    std::map<int, NetObject> objects;
    std::map<int, std::deque<NetState>> states;
    std::uint64_t sent = 0, received = 0;
    bool countdownOver = false;
    bool started = false;

    // What this client has asked of its room, kept until the room shows it: a line that drops
    // takes with it whatever was on the way, so after the place is given back it is asked again
    // (the server takes each of these as often as it comes).
    std::map<std::string, int> ownProperties;
    struct PendingSpawn {
        std::int32_t key;
        rp::Instantiate message;
    };
    std::vector<PendingSpawn> pendingSpawns;
    std::int32_t nextKey = 1;
    std::int32_t pendingFinish = 0; // ms; 0 none
    std::int64_t finishCopyAt = 0;
    std::vector<RoomPlayer> beforeLoss; // the room as it was, so changes while away are events
    std::int64_t attemptStarted = 0;
    bool handshaken = false; // ENet's handshake is done; the welcome may still be on its way
    rp::Bytes hello;
    std::string askedRoom;     // the room last asked for, to tell a rejoin's ask from a new room
    std::int32_t revision = 0; // of the newest room snapshot taken on this line
    std::int64_t copiedAt = 0;
    std::optional<rp::Result> lastResult; // a result comes in copies: one event
    std::set<int> gone;                   // views destroyed on this server

    void send(const rp::Bytes& b, bool reliable = true) {
        if (!peer || state == RoomConnection::Connecting || state == RoomConnection::Disconnected) return;
        ENetPacket* p = enet_packet_create(b.data(), b.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peer, reliable ? 0 : 1, p) == 0) sent += b.size();
        else enet_packet_destroy(p);
    }

    void event(RoomEvent::Kind k, std::string text = {}) {
        RoomEvent e;
        e.kind = k;
        e.text = std::move(text);
        events.push_back(std::move(e));
    }

    void forgetAsks() {
        ownProperties.clear();
        pendingSpawns.clear();
        pendingFinish = 0;
        lastResult.reset();
    }

    // Until the room shows them, this client's own properties and bicycles go as unreliable
    // copies too (see CopyMs): a reliable packet held up by resends holds up all behind it.
    void copyAsks() {
        const RoomPlayer* me = find(id);
        for (auto& [k, v] : ownProperties)
            if (!me || me->property(k, v + 1) != v) send(rp::encode(rp::SetProperty{id, k, v}), false);
        for (auto& p : pendingSpawns) send(rp::encode(p.message), false);
    }

    // The place was given back: everything asked that may not have come is asked again.
    void askAgain() {
        if (outOfRoom) {
            send(rp::encodeEmpty(rp::Op::LeaveRoom));
            return;
        }
        for (auto& [k, v] : ownProperties) send(rp::encode(rp::SetProperty{id, k, v}));
        for (auto& p : pendingSpawns) send(rp::encode(p.message));
        if (pendingFinish > 0) send(rp::encode(rp::Finish{pendingFinish}));
    }

    void clearRoom() {
        roomName.clear();
        players.clear();
        objects.clear();
        states.clear();
        master = 0;
        scene = -1;
        countdown = false;
        countdownOver = false;
        started = false;
    }

    std::string who() const { return "client " + std::to_string(id); }

    void lost(const std::string& why) {
        bool wasUp = state != RoomConnection::Connecting;
        if (rp::tracing() && peer && host)
            rp::trace(who(),
                      "line lost (" + why + "): last ack " + std::to_string(host->serviceTime - peer->lastReceiveTime) +
                          " ms ago, last datagram " + std::to_string(steadyMs() - heardAt) + " ms ago, rtt " +
                          std::to_string(peer->roundTripTime) + " var " + std::to_string(peer->roundTripTimeVariance) +
                          " resends " + std::to_string(peer->packetsLost) + " reliable in flight " +
                          std::to_string(enet_list_size(&peer->sentReliableCommands)));
        if (peer) enet_peer_reset(peer);
        peer = nullptr;
        if (state == RoomConnection::Disconnected) return;
        state = RoomConnection::Disconnected;
        if (!players.empty()) beforeLoss = players;
        clearRoom();
        event(wasUp ? RoomEvent::Kind::Disconnected : RoomEvent::Kind::ConnectFailed, why);
    }

    void snapshot(const rp::RoomSnapshot& m) {
        std::vector<RoomPlayer> next;
        for (auto& p : m.players) {
            RoomPlayer q;
            q.id = p.id;
            q.name = p.name;
            q.score = p.score;
            q.present = p.present != 0;
            for (auto& pr : p.properties) q.properties[pr.key] = pr.value;
            next.push_back(std::move(q));
        }
        // Property changes are events of their own: the race's result check watches one.
        const std::vector<RoomPlayer>& before = players.empty() ? beforeLoss : players;
        for (auto& q : next) {
            const RoomPlayer* old = nullptr;
            for (auto& o : before)
                if (o.id == q.id) old = &o;
            for (auto& [k, v] : q.properties)
                if (old && old->property(k, v + 1) != v) {
                    RoomEvent e;
                    e.kind = RoomEvent::Kind::PropertyChanged;
                    e.player = q.id;
                    e.name = k;
                    e.arg = v;
                    events.push_back(e);
                }
        }
        beforeLoss.clear();
        players = std::move(next);
        roomName = m.name;
        maxPlayers = m.maxPlayers;
        master = m.master;
        scene = m.scene;
        countdown = m.countdownSet != 0;
        started = m.started != 0;
        state = RoomConnection::InRoom;
        if (pendingFinish > 0)
            if (const RoomPlayer* me = find(id); me && me->score == -pendingFinish) pendingFinish = 0;
        event(RoomEvent::Kind::RoomChanged);
        // The countdown's end as the room's state: a client whose line was down at the moment
        // hears of it with its first snapshot.
        if (m.countdownOver && !countdownOver) event(RoomEvent::Kind::CountdownExpired);
        countdownOver = m.countdownOver != 0;
    }

    const RoomPlayer* find(int player) const {
        for (auto& p : players)
            if (p.id == player) return &p;
        return nullptr;
    }

    // ---- one handler per message from the server ----

    void onWelcome(const rp::Welcome& m) {
        if (state != RoomConnection::Connecting) return; // a copy
        rp::trace(who(),
                  "welcome as player " + std::to_string(m.player) + (m.resumedRoom ? " (place given back)" : ""));
        id = m.player;
        resume = m.resume;
        state = RoomConnection::Connected;
        if (m.resumedRoom) askAgain();
        else {
            forgetAsks(); // a new player, in no room
            beforeLoss.clear();
        }
        RoomEvent e;
        e.kind = RoomEvent::Kind::Connected;
        e.resumed = m.resumedRoom != 0;
        events.push_back(e);
    }

    void onRefused(const rp::Refused& m) {
        RoomEvent e;
        e.kind = RoomEvent::Kind::Refused;
        e.code = m.code;
        e.text = m.text;
        events.push_back(e);
        if (m.code == rp::Refusal::TimeRejected) pendingFinish = 0;
    }

    void onRoomList(const rp::RoomList& m) {
        rooms.clear();
        for (auto& r : m.rooms) rooms.push_back({r.name, r.players, r.maxPlayers});
        event(RoomEvent::Kind::RoomList);
    }

    void onRoomSnapshot(const rp::RoomSnapshot& m) {
        if (m.revision <= revision) return; // a copy of one taken, or one older
        revision = m.revision;
        bool ownIn = false;
        for (auto& p : m.players) ownIn = ownIn || p.id == id;
        if (ownIn) snapshot(m);
    }

    void onSpawned(const rp::Spawned& m) {
        if (auto it = objects.find(m.view); it != objects.end() && it->second.owner == m.owner) return; // a copy
        if (gone.count(m.view)) return; // a copy sent before it was destroyed (views are not reused)
        objects[m.view] = NetObject{m.view, m.owner, m.asset, local(m.position), local(m.rotation)};
        if (m.owner == id) std::erase_if(pendingSpawns, [&](const PendingSpawn& p) { return p.key == m.key; });
        RoomEvent e;
        e.kind = RoomEvent::Kind::Spawned;
        e.view = m.view;
        e.player = m.owner;
        e.name = m.asset;
        events.push_back(e);
    }

    void onDestroyed(const rp::Destroyed& m) {
        for (int v : m.views) {
            gone.insert(v);
            objects.erase(v);
            states.erase(v);
            RoomEvent e;
            e.kind = RoomEvent::Kind::Destroyed;
            e.view = v;
            events.push_back(e);
        }
    }

    void onState(const rp::State& m) {
        auto it = objects.find(m.view);
        if (it == objects.end()) return;
        it->second.position = local(m.position);
        it->second.rotation = local(m.rotation);
        auto& q = states[m.view];
        // Unreliable and sequenced by ENet, but a state from before the last is no use.
        if (!q.empty() && m.clientMs < q.back().senderMs) return;
        q.push_back(NetState{steadyMs(), m.clientMs, local(m.position), local(m.rotation), local(m.velocity)});
        while (q.size() > settings.keepStates) q.pop_front();
    }

    void onRpcOut(const rp::RpcOut& m) {
        RoomEvent e;
        e.kind = RoomEvent::Kind::Rpc;
        e.view = m.view;
        e.player = m.from;
        e.name = m.name;
        e.arg = m.arg;
        events.push_back(e);
    }

    void onLoadLevel(const rp::LoadLevel& m) {
        RoomEvent e;
        e.kind = RoomEvent::Kind::LoadLevel;
        e.arg = m.scene;
        events.push_back(e);
    }

    void onCountdownExpired() {
        if (!countdownOver) event(RoomEvent::Kind::CountdownExpired);
        countdownOver = true;
    }

    void onResult(const rp::Result& m) {
        if (lastResult && lastResult->points == m.points && lastResult->rating == m.rating &&
            lastResult->place == m.place)
            return; // a copy
        lastResult = m;
        RoomEvent e;
        e.kind = RoomEvent::Kind::Result;
        e.arg = m.points;
        e.rating = m.rating;
        e.place = m.place;
        events.push_back(e);
    }

    // Decodes `data` as an M for its handler; what does not decode is not read.
    template <class M, class Handler>
    static void decoded(std::span<const std::uint8_t> data, Handler handler) {
        M m;
        if (rp::decode(data, m)) handler(m);
    }

    void receive(std::span<const std::uint8_t> data) {
        received += data.size();
        using Op = rp::Op;
        auto op = static_cast<Op>(rp::opOf(data));
        // Until the welcome, nothing of a room is ours: an unreliable copy of the room's state
        // may come before it on a line given back.
        if (state == RoomConnection::Connecting && op != Op::Welcome && op != Op::Refused) return;
        if (outOfRoom && (op == Op::RoomSnapshot || op == Op::Spawned || op == Op::Destroyed || op == Op::State ||
                          op == Op::RpcOut || op == Op::LoadLevel || op == Op::CountdownExpired))
            return;
        switch (op) {
        case Op::Welcome: return decoded<rp::Welcome>(data, [&](auto& m) { onWelcome(m); });
        case Op::Refused: return decoded<rp::Refused>(data, [&](auto& m) { onRefused(m); });
        case Op::RoomList: return decoded<rp::RoomList>(data, [&](auto& m) { onRoomList(m); });
        case Op::RoomSnapshot: return decoded<rp::RoomSnapshot>(data, [&](auto& m) { onRoomSnapshot(m); });
        case Op::Spawned: return decoded<rp::Spawned>(data, [&](auto& m) { onSpawned(m); });
        case Op::Destroyed: return decoded<rp::Destroyed>(data, [&](auto& m) { onDestroyed(m); });
        case Op::State: return decoded<rp::State>(data, [&](auto& m) { onState(m); });
        case Op::RpcOut: return decoded<rp::RpcOut>(data, [&](auto& m) { onRpcOut(m); });
        case Op::LoadLevel: return decoded<rp::LoadLevel>(data, [&](auto& m) { onLoadLevel(m); });
        case Op::CountdownExpired: return onCountdownExpired();
        case Op::Result: return decoded<rp::Result>(data, [&](auto& m) { onResult(m); });
        default: return; // a newer server's message: not ours to read
        }
    }

    bool open(std::string& error) {
        if (!enetReady()) {
            error = "the network library could not start";
            return false;
        }
        if (peer) enet_peer_reset(peer);
        peer = nullptr;
        if (!host) host = enet_host_create(nullptr, 1, rp::Channels, 0, 0);
        if (!host) {
            error = "cannot open a network socket";
            return false;
        }
        ENetAddress address{};
        if (enet_address_set_host(&address, settings.host.c_str()) != 0) {
            error = "cannot find the server '" + settings.host + "'";
            return false;
        }
        address.port = static_cast<enet_uint16>(settings.port);
        peer = enet_host_connect(host, &address, rp::Channels, 0);
        if (!peer) {
            error = "cannot start a connection";
            return false;
        }
        enet_peer_timeout(peer, rp::PeerTimeoutLimit, rp::PeerTimeoutMinMs, rp::PeerTimeoutMaxMs);
        state = RoomConnection::Connecting;
        revision = 0; // the server may be another, with its own count
        handshaken = false;
        connectStarted = attemptStarted = steadyMs();
        leaving = false;
        return true;
    }
};

RoomClient::RoomClient() : impl_(std::make_unique<Impl>()) {}

RoomClient::~RoomClient() {
    if (impl_->peer) {
        enet_peer_disconnect_now(impl_->peer, 0);
        enet_host_flush(impl_->host);
    }
    if (impl_->host) enet_host_destroy(impl_->host);
}

bool RoomClient::connect(const RoomClientSettings& settings, std::string& error) {
    impl_->settings = settings;
    impl_->name = settings.playerName;
    impl_->resume = 0;
    impl_->resuming = false;
    impl_->outOfRoom = false;
    impl_->forgetAsks();
    impl_->beforeLoss.clear();
    impl_->gone.clear();
    return impl_->open(error);
}

void RoomClient::configure(const RoomClientSettings& settings) {
    impl_->settings = settings;
    impl_->name = settings.playerName;
}

bool RoomClient::reconnect(std::string& error) {
    if (!impl_->host) return connect(impl_->settings, error);
    impl_->resuming = true;
    // A client that had left its room stays out of it: if the server never heard the leave,
    // it is said again once the place is given back.
    impl_->state = RoomConnection::Disconnected;
    if (!impl_->players.empty()) impl_->beforeLoss = impl_->players;
    impl_->clearRoom();
    return impl_->open(error);
}

void RoomClient::poll() {
    Impl& m = *impl_;
    if (!m.host) return;
    ENetEvent e;
    while (m.host && enet_host_service(m.host, &e, 0) > 0) {
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            m.heardAt = steadyMs();
            m.handshaken = true;
            m.attemptStarted = steadyMs(); // from here the wait is for the welcome
            keepUnreliable(m.peer);        // once the line is up: ENet tells the server's side too
            rp::Hello h;
            h.name = m.name;
            h.account = m.settings.account;
            h.secret = m.settings.secret;
            h.resume = m.resuming ? m.resume : 0;
            rp::Bytes b = rp::encode(h);
            m.hello = b;
            m.copiedAt = steadyMs();
            ENetPacket* p = enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE);
            if (enet_peer_send(m.peer, 0, p) != 0) enet_packet_destroy(p);
            else m.sent += b.size();
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            if (e.packet->dataLength <= rp::MaxServerPacketBytes) m.receive({e.packet->data, e.packet->dataLength});
            enet_packet_destroy(e.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            m.peer = nullptr; // ENet has let go of it already
            if (m.leaving) {
                m.state = RoomConnection::Disconnected;
                m.clearRoom();
                m.event(RoomEvent::Kind::Disconnected, "Disconnected.");
            } else
                m.lost(m.state == RoomConnection::Connecting ? "The server cannot be reached."
                                                             : "The connection to the server was lost.");
            break;
        default: break;
        }
    }
    // Anything at all that came is a sign of life: ENet's own time of the last answer stands
    // still while one of our reliable packets waits for its resend, and it waits longer after
    // each loss, so on a lossy line that alone would give up on a line that is alive.
    if (m.host && m.host->totalReceivedPackets != m.heardPackets) {
        m.heardPackets = m.host->totalReceivedPackets;
        m.heardAt = steadyMs();
    }
    if (m.state == RoomConnection::Connecting && steadyMs() - m.connectStarted > m.settings.connectTimeoutMs)
        m.lost("The server cannot be reached.");
    else if (m.state == RoomConnection::Connecting && steadyMs() - m.attemptStarted > rp::ConnectRetryMs) {
        // ENet waits longer after each lost handshake packet; a new attempt starts afresh. So
        // does a handshake whose welcome never comes, though the hello has been said again and
        // again: the server gave that handshake up before it came through (it had too many).
        rp::trace(m.who(), "no answer to the handshake yet: a new attempt");
        std::int64_t started = m.connectStarted;
        std::string error;
        if (m.open(error)) m.connectStarted = started;
        else m.lost(error);
    } else if (m.peer && m.state != RoomConnection::Connecting && steadyMs() - m.heardAt > rp::SilentLineMs &&
               silentLine(m.host->serviceTime, m.peer->lastReceiveTime))
        m.lost("The connection to the server was lost.");
    // A finish is said once for sure and, until the room shows it, again a few times a second
    // without waiting for ENet's resends: the time check allows only for so much delay.
    // The hello too, until the welcome comes (the server welcomes a copy again, nothing more).
    if (m.state == RoomConnection::Connecting && m.handshaken && m.peer && steadyMs() - m.copiedAt >= rp::CopyMs) {
        m.copiedAt = steadyMs();
        ENetPacket* p = enet_packet_create(m.hello.data(), m.hello.size(), 0);
        if (enet_peer_send(m.peer, 1, p) != 0) enet_packet_destroy(p);
        else m.sent += m.hello.size();
    }
    if (m.state == RoomConnection::InRoom && steadyMs() - m.copiedAt >= rp::CopyMs) {
        m.copiedAt = steadyMs();
        m.copyAsks();
    }
    if (m.pendingFinish > 0 && m.state == RoomConnection::InRoom && steadyMs() - m.finishCopyAt >= rp::FinishCopyMs) {
        m.finishCopyAt = steadyMs();
        m.send(rp::encode(rp::Finish{m.pendingFinish}), false);
    }
    if (m.host) enet_host_flush(m.host);
}

std::vector<RoomEvent> RoomClient::takeEvents() { return std::exchange(impl_->events, {}); }

RoomConnection RoomClient::connection() const { return impl_->state; }
int RoomClient::roundTripMs() const { return impl_->peer ? static_cast<int>(impl_->peer->roundTripTime) : 0; }
int RoomClient::localPlayer() const { return impl_->id; }
const std::string& RoomClient::localName() const { return impl_->name; }
bool RoomClient::isMaster() const { return inRoom() && impl_->master == impl_->id; }

void RoomClient::setName(const std::string& name) {
    impl_->name = rp::cleanName(name);
    impl_->send(rp::encode(rp::SetName{impl_->name}));
}
void RoomClient::listRooms() { impl_->send(rp::encodeEmpty(rp::Op::ListRooms)); }
const std::vector<RoomListing>& RoomClient::rooms() const { return impl_->rooms; }
void RoomClient::createRoom(const std::string& name, int maxPlayers) {
    impl_->outOfRoom = false;
    impl_->forgetAsks();
    impl_->askedRoom = name;
    impl_->send(rp::encode(rp::CreateRoom{name, maxPlayers}));
}
void RoomClient::joinRoom(const std::string& name) {
    if (name != impl_->askedRoom) impl_->forgetAsks();
    impl_->askedRoom = name;
    impl_->outOfRoom = false;
    impl_->send(rp::encode(rp::JoinRoom{name}));
}
void RoomClient::joinRandom() {
    impl_->outOfRoom = false;
    impl_->forgetAsks();
    impl_->askedRoom.clear();
    impl_->send(rp::encodeEmpty(rp::Op::JoinRandom));
}

void RoomClient::leaveRoom() {
    impl_->send(rp::encodeEmpty(rp::Op::LeaveRoom));
    impl_->outOfRoom = true;
    impl_->forgetAsks();
    impl_->askedRoom.clear();
    impl_->clearRoom();
    if (impl_->state == RoomConnection::InRoom) impl_->state = RoomConnection::Connected;
}

void RoomClient::disconnect() {
    Impl& m = *impl_;
    // Off at once: the one who asked may load another scene this frame and poll no more, and
    // must not find a room it has left when it comes back. The server holds the place as for
    // any dropped line.
    if (m.peer) {
        enet_peer_disconnect_now(m.peer, 0);
        if (m.host) enet_host_flush(m.host);
    }
    m.peer = nullptr;
    m.leaving = false;
    m.state = RoomConnection::Disconnected;
    m.clearRoom();
}

const std::string& RoomClient::roomName() const { return impl_->roomName; }
int RoomClient::roomMaxPlayers() const { return impl_->maxPlayers; }
int RoomClient::master() const { return impl_->master; }
int RoomClient::roomScene() const { return impl_->scene; }
bool RoomClient::countdownSet() const { return impl_->countdown; }
bool RoomClient::countdownOver() const { return impl_->countdownOver; }
bool RoomClient::raceStarted() const { return impl_->started; }
const std::vector<RoomPlayer>& RoomClient::players() const { return impl_->players; }
const RoomPlayer* RoomClient::player(int id) const {
    for (auto& p : impl_->players)
        if (p.id == id) return &p;
    return nullptr;
}

void RoomClient::setProperty(const std::string& key, int value) {
    impl_->ownProperties[key] = value;
    impl_->send(rp::encode(rp::SetProperty{impl_->id, key, value}));
}
void RoomClient::loadLevelForAll(int scene) { impl_->send(rp::encode(rp::StartMatch{scene})); }
void RoomClient::setStartTime(int delayMs) { impl_->send(rp::encode(rp::SetStartTime{delayMs})); }
void RoomClient::reportFinish(int timeMs) {
    impl_->pendingFinish = timeMs;
    impl_->finishCopyAt = steadyMs();
    impl_->send(rp::encode(rp::Finish{timeMs}));
}

void RoomClient::instantiate(const std::string& asset, const engine::Vector3& position,
                             const engine::Quaternion& rotation) {
    Impl::PendingSpawn p{impl_->nextKey++, rp::Instantiate{asset, wire(position), wire(rotation), 0}};
    p.message.key = p.key;
    impl_->pendingSpawns.push_back(p);
    impl_->send(rp::encode(p.message));
}
const std::map<int, NetObject>& RoomClient::objects() const { return impl_->objects; }
bool RoomClient::isMine(int view) const {
    auto it = impl_->objects.find(view);
    return it != impl_->objects.end() && it->second.owner == impl_->id;
}
void RoomClient::sendState(int view, std::int32_t senderMs, const engine::Vector3& position,
                           const engine::Quaternion& rotation, const engine::Vector3& velocity) {
    impl_->send(rp::encode(rp::State{view, senderMs, wire(position), wire(rotation), wire(velocity)}), false);
}
const std::deque<NetState>* RoomClient::states(int view) const {
    auto it = impl_->states.find(view);
    return it == impl_->states.end() ? nullptr : &it->second;
}
void RoomClient::rpc(int view, const std::string& name, int arg) { impl_->send(rp::encode(rp::Rpc{view, name, arg})); }
void RoomClient::destroyMine() { impl_->send(rp::encodeEmpty(rp::Op::DestroyMine)); }
void RoomClient::send(const rp::Bytes& bytes, bool reliable) { impl_->send(bytes, reliable); }

std::uint64_t RoomClient::bytesSent() const { return impl_->sent; }
std::uint64_t RoomClient::bytesReceived() const { return impl_->received; }

} // namespace net
