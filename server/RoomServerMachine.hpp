#pragma once
// The race rooms themselves, with no sockets: sessions, rooms, slots and the race's timing and
// rating. A transport feeds it what came over each line (one line per client connection) and a
// clock, and sends what it answers in the order it answers. RoomServer is that transport over
// ENet; the tests drive it directly.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/Room.hpp"

namespace server {

class Database;

// The transport's number for one client connection; 0 is never a line.
using LineId = std::uint64_t;

// What the transport knows of a line when a packet comes over it.
struct LineQuality {
    std::int64_t roundTripMs = 0;
    std::int64_t roundTripVarianceMs = 0;
    bool lostPackets = false; // the line has lost packets lately
};

// Which rider's start signal a packet carries: the transport tells the rooms when the client
// has acknowledged it (RoomMachine::startHeard), the start of that rider's time check.
struct StartReceipt {
    std::string room;
    int player = 0;
    int race = 0;
};

struct Outgoing {
    enum class Kind {
        Send,       // bytes on `channel`
        CloseLater, // say goodbye once what is queued went out
        Reset,      // forget the line at once: a newer one took its place
    };
    Kind kind = Kind::Send;
    LineId line = 0;
    net::protocol::room::Bytes bytes;
    int channel = 0; // 0 reliable and ordered, 1 an unreliable copy, or the start channel
    std::optional<StartReceipt> receipt;
    bool reliable() const { return channel != 1; }
};

struct RoomMachineSettings {
    int holdMs = net::protocol::room::HoldSlotMs;
    int resultDelayMs = net::protocol::room::ResultDelayMs;
    int goAfterStartMs = net::protocol::room::GoAfterStartMs;
    // A race time may differ from the server's own measure by the client's round trip and this
    // much more (frame steps, the start sequencer's rounding to hundredths).
    int timeSlackMs = 400;
    // On a line that has lost packets, this many round-trip timeouts more: the start signal and
    // the finish may each have needed resends. A rider on a bad line gains at most this much.
    int resendAllowance = 6;
    // Milliseconds on a steady clock; none: the system's steady clock.
    std::function<std::int64_t()> clock;
    // Where rating points are kept per account ("rating" board); none keeps them in memory.
    Database* db = nullptr;
    std::function<void(const std::string&)> log = [](const std::string&) {};
};

struct RoomMachineStats {
    std::uint64_t dropped = 0; // did not decode, too long, or came before the hello
    std::uint64_t refused = 0; // decoded, but not the sender's to ask
    std::uint64_t timesRejected = 0;
    int rooms = 0;
    int sessions = 0;
};

class RoomMachine {
public:
    explicit RoomMachine(RoomMachineSettings settings);
    ~RoomMachine();
    RoomMachine(const RoomMachine&) = delete;
    RoomMachine& operator=(const RoomMachine&) = delete;

    // A line came up; nothing is said on it until its hello.
    void opened(LineId line);
    // One packet as it came over the line.
    void received(LineId line, std::span<const std::uint8_t> data, const LineQuality& quality = {});
    // The line is gone: its player's place in a room is held for a while.
    void closed(LineId line);
    // The client on the receipt's line has acknowledged its start signal.
    void startHeard(const StartReceipt& receipt);
    // The room timers: countdowns, held places given up, rankings due.
    void tick();
    // The unreliable copies of what each present rider must have (see CopyMs).
    void sendCopies();
    // What to send, close or reset, in order, since the last call.
    std::vector<Outgoing> takeOutgoing();

    RoomMachineStats stats() const;
    // The player's id on a line; 0 before its hello or for a line it does not know.
    int playerOn(LineId line) const;
    // The rating points kept for an account.
    std::int64_t rating(std::int64_t account) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace server
