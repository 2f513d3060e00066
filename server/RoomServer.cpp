#include "server/RoomServer.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/RoomServerMachine.hpp"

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
    std::unique_ptr<RoomMachine> rooms;
    // Each connected peer is a line of the rooms.
    std::unordered_map<ENetPeer*, LineId> lineOf;
    std::unordered_map<LineId, ENetPeer*> peerOf;
    LineId nextLine = 1;
    std::unordered_map<std::uint64_t, enet_uint32> heard; // the last datagram from each address
    RoomServerStats stats;
    enet_uint32 copiedAt = 0;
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

    void note(const std::string& what) {
        config.log(what);
        rp::trace("server", what);
    }

    void open(ENetPeer* peer) {
        LineId line = nextLine++;
        lineOf[peer] = line;
        peerOf[line] = peer;
        rooms->opened(line);
    }
    // The line is gone for the rooms; the peer itself is the caller's to reset or disconnect.
    void close(ENetPeer* peer) {
        auto it = lineOf.find(peer);
        if (it == lineOf.end()) return;
        LineId line = it->second;
        lineOf.erase(it);
        peerOf.erase(line);
        rooms->closed(line);
    }
    int playerOn(ENetPeer* peer) const {
        auto it = lineOf.find(peer);
        return it == lineOf.end() ? 0 : rooms->playerOn(it->second);
    }

    // A start signal's packet carries its receipt: ENet lets the packet go once the client has
    // acknowledged it, and the rooms hear of that moment.
    struct Receipt {
        Impl* impl;
        StartReceipt start;
    };
    static void ENET_CALLBACK startPacketDone(ENetPacket* p) {
        auto* receipt = static_cast<Receipt*>(p->userData);
        p->userData = nullptr;
        if (!receipt) return;
        if (p->flags & ENET_PACKET_FLAG_SENT) receipt->impl->rooms->startHeard(receipt->start);
        delete receipt;
    }

    // What the rooms said, in the order they said it.
    void flush() {
        for (Outgoing& g : rooms->takeOutgoing()) {
            auto it = peerOf.find(g.line);
            if (it == peerOf.end()) continue;
            ENetPeer* peer = it->second;
            switch (g.kind) {
            case Outgoing::Kind::Send: {
                ENetPacket* p =
                    enet_packet_create(g.bytes.data(), g.bytes.size(), g.reliable() ? ENET_PACKET_FLAG_RELIABLE : 0);
                if (g.receipt) {
                    p->userData = new Receipt{this, std::move(*g.receipt)};
                    p->freeCallback = startPacketDone;
                }
                if (enet_peer_send(peer, static_cast<enet_uint8>(g.channel), p) == 0) stats.bytesOut += g.bytes.size();
                else enet_packet_destroy(p);
                break;
            }
            case Outgoing::Kind::CloseLater: enet_peer_disconnect_later(peer, 0); break;
            case Outgoing::Kind::Reset:
                // The rooms have forgotten the line already.
                lineOf.erase(peer);
                peerOf.erase(it);
                enet_peer_reset(peer);
                break;
            }
        }
    }

    static LineQuality qualityOf(const ENetPeer* peer) {
        return {static_cast<std::int64_t>(peer->roundTripTime), static_cast<std::int64_t>(peer->roundTripTimeVariance),
                peer->packetLoss > 0 || peer->packetsLost > 0};
    }

    void connected(ENetPeer* fresh) {
        std::erase_if(handshakes,
                      [&](auto& x) { return x.key == addressKey(fresh->address) && x.connectId == fresh->connectID; });
        // A new connection from the very socket of an open one: that client gave the old
        // line up (a rejoin), so it is gone, and its place is held as for any lost line.
        std::vector<ENetPeer*> stale;
        for (auto& [peer, line] : lineOf)
            if (peer != fresh && addressKey(peer->address) == addressKey(fresh->address)) stale.push_back(peer);
        for (ENetPeer* peer : stale) {
            note("player " + std::to_string(playerOn(peer)) + ": a new line from the same socket");
            close(peer);
            flush();
            enet_peer_reset(peer);
        }
        open(fresh);
        // A vanished client is noticed in seconds, so its held place starts counting.
        enet_peer_timeout(fresh, rp::PeerTimeoutLimit, rp::PeerTimeoutMinMs, rp::PeerTimeoutMaxMs);
        // ENet drops unreliable packets itself on a line that loses some, taking it for a
        // congested one; ours are a trickle, and on a lossy line the copies of the room's
        // state are what keeps it arriving: none are dropped on purpose.
        enet_peer_throttle_configure(fresh, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    }

    // A line that has been silent this long is gone, whatever ENet still hopes. Silent means
    // nothing came at all: ENet's time of the last answer stands still while one of our
    // reliable packets waits for a resend, longer after each loss, on a line that is alive.
    void dropSilentLines() {
        std::vector<ENetPeer*> silent;
        for (auto& [peer, line] : lineOf) {
            auto it = heard.find(addressKey(peer->address));
            enet_uint32 last = it == heard.end() ? peer->lastReceiveTime : it->second;
            if (silentLine(host->serviceTime, peer->lastReceiveTime) && silentLine(host->serviceTime, last))
                silent.push_back(peer);
        }
        for (ENetPeer* peer : silent) {
            rp::trace("server", "player " + std::to_string(playerOn(peer)) + " silent: last ack " +
                                    std::to_string(host->serviceTime - peer->lastReceiveTime) + " ms ago, rtt " +
                                    std::to_string(peer->roundTripTime) + " resends " +
                                    std::to_string(peer->packetsLost) + " reliable in flight " +
                                    std::to_string(enet_list_size(&peer->sentReliableCommands)));
            note("player " + std::to_string(playerOn(peer)) + ": nothing heard for " +
                 std::to_string(rp::SilentLineMs) + " ms; the line is taken for lost");
            close(peer);
            flush();
            enet_peer_disconnect_now(peer, 0); // says so, in case anything still gets through
        }
    }

    // Datagrams from addresses with no line (stray or hostile ones) are not kept for long.
    void forgetStrayAddresses() {
        if (heard.size() > 2 * lineOf.size() + 64) {
            std::unordered_map<std::uint64_t, enet_uint32> kept;
            for (auto& [peer, line] : lineOf)
                if (auto it = heard.find(addressKey(peer->address)); it != heard.end()) kept.insert(*it);
            heard = std::move(kept);
        }
    }

    void poll(int waitMs) {
        if (!host) return;
        servicing = this;
        ENetEvent e;
        int got = enet_host_service(host, &e, static_cast<enet_uint32>(std::max(0, waitMs)));
        while (got > 0) {
            switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: connected(e.peer); break;
            case ENET_EVENT_TYPE_RECEIVE: {
                ++stats.packetsIn;
                stats.bytesIn += e.packet->dataLength;
                auto it = lineOf.find(e.peer);
                if (it == lineOf.end()) ++stats.dropped;
                else rooms->received(it->second, {e.packet->data, e.packet->dataLength}, qualityOf(e.peer));
                enet_packet_destroy(e.packet);
                flush();
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                heard.erase(addressKey(e.peer->address));
                close(e.peer);
                flush();
                break;
            default: break;
            }
            got = enet_host_check_events(host, &e);
        }
        servicing = nullptr;
        expireHandshakes();
        dropSilentLines();
        forgetStrayAddresses();
        rooms->tick();
        if (host->serviceTime - copiedAt >= static_cast<enet_uint32>(rp::CopyMs)) {
            copiedAt = host->serviceTime;
            rooms->sendCopies();
        }
        flush();
        enet_host_flush(host);
        RoomMachineStats r = rooms->stats();
        stats.rooms = r.rooms;
        stats.sessions = r.sessions;
        stats.handshakes = 0;
        for (std::size_t i = 0; i < host->peerCount; ++i)
            stats.handshakes += host->peers[i].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
    }
};

thread_local RoomServer::Impl* RoomServer::Impl::servicing = nullptr;

RoomServer::RoomServer(RoomServerConfig config) : impl_(std::make_unique<Impl>()) {
    impl_->config = std::move(config);
    const RoomServerConfig& c = impl_->config;
    impl_->rooms = std::make_unique<RoomMachine>(RoomMachineSettings{
        .holdMs = c.holdMs,
        .resultDelayMs = c.resultDelayMs,
        .goAfterStartMs = c.goAfterStartMs,
        .timeSlackMs = c.timeSlackMs,
        .resendAllowance = c.resendAllowance,
        .clock = c.clock,
        .db = c.db,
        .log = c.log,
    });
}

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
    RoomServerStats s = impl_->stats;
    RoomMachineStats r = impl_->rooms->stats();
    s.dropped += r.dropped;
    s.refused = r.refused;
    s.timesRejected = r.timesRejected;
    return s;
}

std::int64_t RoomServer::rating(std::int64_t account) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->rooms->rating(account);
}

} // namespace server
