#pragma once
// The race-room wire protocol that the game and wheelie-server share. Packets travel over ENet:
// channel 0 reliable and ordered (everything that changes the room), channel 1 unreliable and
// sequenced (bicycle states, where only the newest matters, and the copies, see CopyMs), channel
// 2 reliable with a rider's own start signal alone (see StartChannel). Every packet is one opcode byte and
// its fields in a fixed order, little-endian; strings are a u16 byte count and UTF-8 bytes.
// Both sides decode with the limits below, so a short, long or lying packet fails to decode
// instead of reading past its end.
//
// The server holds the room's truth: membership, master, scene, countdown, the "Go!" moment and
// the accepted race times. A client asks; the server answers with the whole room when it changed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net::protocol::room {

inline constexpr std::int32_t Version = 2;
inline constexpr int DefaultPort = 8788;
inline constexpr std::size_t MaxClientPacketBytes = 1024; // anything longer from a client is dropped
inline constexpr std::size_t MaxServerPacketBytes = 16 * 1024;
inline constexpr int MaxPlayers = 4;
inline constexpr int HoldSlotMs = 10'000;    // a dropped player's place is kept this long
inline constexpr int ResultDelayMs = 10'000; // from a rider's finish to the ranking
inline constexpr int GoAfterStartMs = 6'000; // "startracee" to "Go!" on the start sequencer
inline constexpr int AbsentScore = -999'999;
inline constexpr std::size_t MaxBaseNameBytes = 24;
inline constexpr std::size_t MaxChatChars = 80;
inline constexpr std::size_t MaxNameBytes = MaxBaseNameBytes + 2 + MaxChatChars * 4;
inline constexpr std::size_t MaxRoomNameBytes = 48;
inline constexpr std::size_t MaxKeyBytes = 24;
inline constexpr std::size_t MaxAssetBytes = 32;
inline constexpr std::size_t MaxRpcNameBytes = 32;
inline constexpr std::size_t MaxSecretBytes = 64;
inline constexpr int MaxPropertiesPerPlayer = 8;
inline constexpr int MaxObjectsPerPlayer = 4;
inline constexpr int MaxRoomsListed = 40;
inline constexpr int MaxCountdownMs = 30'000;
// When either side gives a line up: when nothing at all has come over it for SilentLineMs
// (ENet pings an idle line twice a second). ENet's own rule gives up on a line when one packet
// has gone unanswered for a while, which on a line that loses a fifth of its packets and is
// slow happens every few minutes to a line that is alive; its limits are set past ours.
inline constexpr int SilentLineMs = 6'000;
// A handshake with no answer this long is started again (ENet waits longer after each loss).
inline constexpr int ConnectRetryMs = 2'500;
// How often a client says its finish again, without waiting for resends, until the room shows it.
inline constexpr int FinishCopyMs = 200;
// ENet's reliable channel delivers in order and waits longer after each loss: one packet lost a
// few times over holds up everything after it for seconds. So what must arrive also goes as
// unreliable copies this often: the room's state and a rider's start signal, level and result
// from the server; a client's own properties and bicycle until the room shows them.
inline constexpr int CopyMs = 500;
// A rider's own start signal goes on a channel of its own: nothing held up on channel 0 holds it
// up, so the moment the client acknowledges it is the moment it had it (the time check's start).
inline constexpr int StartChannel = 2;
inline constexpr int Channels = 3;
inline constexpr int PeerTimeoutLimit = 2;
inline constexpr int PeerTimeoutMinMs = 30'000;
inline constexpr int PeerTimeoutMaxMs = 60'000;

// The words the game's rooms use that the server reads too.
namespace names {
// A rider's lives; its change ends the race on every client, and the server ranks then.
inline constexpr char PlayerLives[] = "PlayerLives";
// Set to 1 once a rider's client has the master's scene loaded.
inline constexpr char PlayerLoadedLevel[] = "PlayerLoadedLevel";
// The master's remote call that starts a bicycle: the server fixes "Go!" from it.
inline constexpr char StartRace[] = "startracee";
} // namespace names

enum class Op : std::uint8_t {
    // client -> server
    Hello = 1,
    SetName,
    ListRooms,
    CreateRoom,
    JoinRoom,
    JoinRandom,
    LeaveRoom,
    SetProperty,
    StartMatch,
    SetStartTime,
    Instantiate,
    State,
    Rpc,
    DestroyMine,
    Finish,
    // server -> client
    Welcome = 64,
    Refused,
    RoomList,
    RoomSnapshot,
    Spawned,
    Destroyed,
    RpcOut,
    LoadLevel,
    CountdownExpired,
    Result,
};

enum class Refusal : std::uint8_t {
    BadVersion = 1,
    RoomFull,
    NoRoom,
    RoomExists,
    NotInRoom,
    NotMaster,
    NotOwner,
    BadValue,
    TimeRejected,
    TooMany,
};
std::string_view refusalText(Refusal r);

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

// ---- client -> server ----
struct Hello {
    std::int32_t version = Version;
    std::string name;
    std::int64_t account = 0; // 0: no account; rating points are then not kept
    std::string secret;
    std::int64_t resume = 0; // the token of an earlier session whose place is held
};
struct SetName {
    std::string name;
};
struct CreateRoom {
    std::string name;
    std::int32_t maxPlayers = MaxPlayers;
};
struct JoinRoom {
    std::string name;
};
struct SetProperty {
    std::int32_t player = 0;
    std::string key;
    std::int32_t value = 0;
};
struct StartMatch {
    std::int32_t scene = 0;
};
struct SetStartTime {
    std::int32_t delayMs = 0;
};
struct Instantiate {
    std::string asset;
    Vec3 position;
    Quat rotation;
    // The owner's own number for the object (0: none). The same number again is the same object,
    // not one more: a client whose line dropped asks again for what it is not sure came.
    std::int32_t key = 0;
};
// Sent by the owner and relayed by the server as it came (the same opcode both ways).
struct State {
    std::int32_t view = 0;
    std::int32_t clientMs = 0; // the sender's clock, so receivers can order and space states
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
};
struct Rpc {
    std::int32_t view = 0;
    std::string name;
    std::int32_t arg = 0;
};
struct Finish {
    std::int32_t timeMs = 0;
};

// ---- server -> client ----
struct Welcome {
    std::int32_t player = 0;
    std::int64_t resume = 0;
    std::int32_t resumedRoom = 0; // 1 when the held place was given back
};
struct Refused {
    Refusal code = Refusal::BadValue;
    std::string text;
};
struct RoomEntry {
    std::string name;
    std::int32_t players = 0;
    std::int32_t maxPlayers = 0;
};
struct RoomList {
    std::vector<RoomEntry> rooms;
};
struct Property {
    std::string key;
    std::int32_t value = 0;
};
struct PlayerEntry {
    std::int32_t id = 0;
    std::string name;
    std::int32_t score = 0;
    std::uint8_t present = 1;
    std::vector<Property> properties;
};
struct RoomSnapshot {
    // Rises with every change of any room on the server: a client takes no snapshot older than
    // one it has (the room's state is also sent unreliably, and may come after a newer one).
    std::int32_t revision = 0;
    std::string name;
    std::int32_t maxPlayers = MaxPlayers;
    std::int32_t master = 0;
    std::int32_t scene = -1;          // the scene the master loaded for all; -1 none yet
    std::uint8_t countdownSet = 0;    // the shared start time is stored
    std::uint8_t countdownOver = 0;   // and it has come
    std::uint8_t started = 0;         // the master's start signal went out
    std::vector<PlayerEntry> players; // the room's player list, in its order (slots)
};
struct Spawned {
    std::int32_t view = 0;
    std::int32_t owner = 0;
    std::string asset;
    Vec3 position;
    Quat rotation;
    std::int32_t key = 0; // the owner's number from its Instantiate
};
struct Destroyed {
    std::vector<std::int32_t> views;
};
struct RpcOut {
    std::int32_t view = 0;
    std::int32_t from = 0;
    std::string name;
    std::int32_t arg = 0;
};
struct LoadLevel {
    std::int32_t scene = 0;
};
struct Result {
    std::int32_t points = 0;  // gained in this race, by the server's ranking
    std::int32_t rating = -1; // the account's total; -1 when no account is kept
    std::int32_t place = 0;   // 1 = fastest; 0 not finished
};

// Encoding: `encode` writes the opcode and the fields; `decode` checks the opcode, every limit
// and that nothing is left over.
using Bytes = std::vector<std::uint8_t>;
#define WHEELIE_ROOM_MESSAGE(T) \
    Bytes encode(const T& m);   \
    bool decode(std::span<const std::uint8_t> data, T& m);
WHEELIE_ROOM_MESSAGE(Hello)
WHEELIE_ROOM_MESSAGE(SetName)
WHEELIE_ROOM_MESSAGE(CreateRoom)
WHEELIE_ROOM_MESSAGE(JoinRoom)
WHEELIE_ROOM_MESSAGE(SetProperty)
WHEELIE_ROOM_MESSAGE(StartMatch)
WHEELIE_ROOM_MESSAGE(SetStartTime)
WHEELIE_ROOM_MESSAGE(Instantiate)
WHEELIE_ROOM_MESSAGE(State)
WHEELIE_ROOM_MESSAGE(Rpc)
WHEELIE_ROOM_MESSAGE(Finish)
WHEELIE_ROOM_MESSAGE(Welcome)
WHEELIE_ROOM_MESSAGE(Refused)
WHEELIE_ROOM_MESSAGE(RoomList)
WHEELIE_ROOM_MESSAGE(RoomSnapshot)
WHEELIE_ROOM_MESSAGE(Spawned)
WHEELIE_ROOM_MESSAGE(Destroyed)
WHEELIE_ROOM_MESSAGE(RpcOut)
WHEELIE_ROOM_MESSAGE(LoadLevel)
WHEELIE_ROOM_MESSAGE(Result)
#undef WHEELIE_ROOM_MESSAGE
// Messages with no fields.
Bytes encodeEmpty(Op op);

// The opcode of a packet; 0 for an empty one.
std::uint8_t opOf(std::span<const std::uint8_t> data);

// A player name as the room shows it: control characters removed, the name before a chat
// message cut to MaxBaseNameBytes, the message in "name(message)" cut to MaxChatChars
// characters, UTF-8 kept whole. Empty when nothing is left.
std::string cleanName(std::string_view name);
// Cut to at most `chars` UTF-8 characters (or `bytes` bytes), never inside a character.
std::string cutUtf8(std::string_view s, std::size_t chars, std::size_t bytes);
// A room name: control characters removed, cut to MaxRoomNameBytes.
std::string cleanRoomName(std::string_view name);

// The race time as the result list writes it: the score's digits without the sign, with a comma
// before the last three (seconds,milliseconds).
std::string raceTimeText(std::int32_t score);

// The ranking every client and the server make: the rider in `own` (0..3) against the other
// three slots; ties are not beaten. +50 for beating all three, +20 for exactly two. A race is
// only a race with someone to beat: with fewer than MinRatedRiders riders started (those whose
// bicycle had the start signal), nobody wins and no points are given, or a rider alone in a room
// would collect the winner's pay and points at will.
inline constexpr int MinRatedRiders = 2;
struct Ranking {
    int beaten = 0;
    int points = 0;
    bool won = false;
};
Ranking rank(const std::int32_t (&slots)[4], int own, int started);

// A trace of what the room's two sides do with a line (drops, rejoins, replays, time checks), on
// stderr when WHEELIE_NET_DEBUG is set: what a bad line did is otherwise hard to see afterwards.
bool tracing();
void trace(std::string_view who, const std::string& what);

} // namespace net::protocol::room
