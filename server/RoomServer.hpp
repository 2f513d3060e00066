#pragma once
// wheelie-server's race rooms over ENet. The server is the authority for everything another
// player sees: who is in a room and in which slot, who is master, which scene was loaded, the
// shared start time, the "Go!" moment, which race times are accepted and the rating points.
// A client asks; packets that do not decode, are too long or ask for what the sender may not
// do are dropped or refused and counted, never trusted.
//
// The rooms themselves are RoomMachine (RoomServerMachine.hpp); this is their transport: the
// ENet host, the limits on handshakes, lines gone silent, and the receipts of start signals.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "protocol/Room.hpp"

namespace server {

class Database;

struct RoomServerConfig {
    std::string host = "127.0.0.1";              // this machine only, unless the operator says otherwise
    int port = net::protocol::room::DefaultPort; // 0: any free port (tests)
    std::size_t maxClients = 1024;
    // Handshakes not yet through: ENet would keep each for half a minute and, full, answer nobody.
    // One address may have this many open at once (the oldest is given up for a new one), all
    // addresses half of maxClients, and each is given up after handshakeMs.
    std::size_t pendingPerAddress = 256;
    int handshakeMs = 4000;
    int holdMs = net::protocol::room::HoldSlotMs;
    int resultDelayMs = net::protocol::room::ResultDelayMs;
    int goAfterStartMs = net::protocol::room::GoAfterStartMs;
    // A race time may differ from the server's own measure by the client's round trip and this
    // much more (frame steps, the start sequencer's rounding to hundredths).
    int timeSlackMs = 400;
    // On a line that has lost packets, this many round-trip timeouts more: the start signal and
    // the finish may each have needed resends. A rider on a bad line gains at most this much.
    int resendAllowance = 6;
    // Milliseconds on a steady clock; tests give their own so a race runs at simulation speed.
    std::function<std::int64_t()> clock;
    // Where rating points are kept per account ("rating" board); none keeps them in memory.
    Database* db = nullptr;
    std::function<void(const std::string&)> log = [](const std::string&) {};
};

struct RoomServerStats {
    std::uint64_t packetsIn = 0;
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
    std::uint64_t dropped = 0; // did not decode, too long, or came before the hello
    std::uint64_t refused = 0; // decoded, but not the sender's to ask
    std::uint64_t timesRejected = 0;
    std::uint64_t handshakesGivenUp = 0; // never finished: crowded out by newer ones or too old
    std::uint64_t connectsRefused = 0;   // not let in while the handshakes there were all new
    int rooms = 0;
    int sessions = 0;
    int handshakes = 0; // places held by connects answered and not yet through
};

class RoomServer {
public:
    explicit RoomServer(RoomServerConfig config);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds; false (with `error`) when it cannot.
    bool start(std::string& error);
    // One round: every waiting packet, then the room timers. Waits at most `waitMs` for a packet.
    void poll(int waitMs = 0);
    // Serves on a thread of its own until stop().
    void startThread();
    void stop();
    int port() const;
    RoomServerStats stats() const;
    // The rating points the server keeps for an account (for the tests and the log).
    std::int64_t rating(std::int64_t account) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace server
