#pragma once
// The leaderboard wire protocol that the game and wheelie-server share: paths, limits and the
// checks both sides make, so a client never sends what the server would refuse for a reason
// the client could have known.
//
//   POST /v1/signin   {"title", "name"}                 -> {"account", "secret", "created": true}
//                     with credentials: {"title"}        -> {"account", "name", "created": false}
//   POST /v1/stats    {"statistics": [{"name", "value"}]} -> {"updated": N}
//   POST /v1/name     {"name"}                            -> {"name"}
//   GET  /v1/account                                      -> {"account", "name", "updates", "statistics": {...}}
//   GET  /v1/boards/<statistic>?start=S&max=M             -> {"statistic", "version", "entries": [{"position", "name",
//   "value", "verified", "autopilot", "tag"}]} POST /v1/records/<wheelie|distance>?value=V   body: a ride recording ->
//   {"statistic", "value", "verified": true}
//                     the server re-simulates the ride; refused (422 with the reason) unless it reaches V
//   POST /v1/events   {"events": [{"name", "time", "parameters": {...}}]} -> {"accepted": N}
//
// Every call but the board read and the event batch proves the account: the header
// "Authorization: Wheelie <account>:<secret>". Errors are {"error": code, "message": text} with
// a 4xx or 5xx status.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net::protocol {

inline constexpr std::string_view AuthScheme = "Wheelie";
inline constexpr int DefaultPort = 8787;

inline constexpr std::size_t MaxNameBytes = 24;        // a display name, in UTF-8 bytes
inline constexpr std::size_t MaxBodyBytes = 16 * 1024; // any request body
inline constexpr int MaxBoardRows = 100;               // one board read
inline constexpr int MaxStatisticsPerUpdate = 4;
inline constexpr int MaxEventsPerBatch = 200;
inline constexpr std::size_t MaxEventNameBytes = 64;
inline constexpr int UpdatesPerWindow = 30;     // statistic and name updates per account...
inline constexpr int UpdateWindowSeconds = 120; // ...in this many seconds

// A board the server keeps, with the values it takes as plausible. A wheelie or an endless run
// of a thousand kilometres is already far past what any ride gives.
struct Board {
    std::string_view statistic;
    std::int64_t maxValue;
    // Written only by the room server from the races it ranks; a client's post is refused.
    bool serverKept = false;
};
inline constexpr Board Boards[] = {
    {"wheelie", 1'000'000},       // metres
    {"distance", 1'000'000},      // metres
    {"rating", 10'000'000, true}, // race rating points
    {"combo", 100'000},           // tricks in one sequence
};
const Board* findBoard(std::string_view statistic);

// Why a display name cannot be used; empty when it can. Names are UTF-8 of 1 to 24 bytes with no
// control characters, none that are invisible or turn the text's direction, and no spaces at
// either end.
std::string nameProblem(std::string_view name);

// What a board shows beside a name that another account also goes by: the account's own id,
// which is public already and tells the two apart for good ("#42").
std::string nameTag(std::int64_t account);

// Why a value cannot go on a board; empty when it can.
std::string valueProblem(const Board& board, std::int64_t value);

// The Authorization header's value, and its reading (nullopt when it is not ours or malformed).
struct Credentials {
    std::int64_t account = 0;
    std::string secret;
};
std::string authorization(const Credentials& c);
std::optional<Credentials> parseAuthorization(std::string_view header);

// A secret is 64 lower-case hex digits (32 random bytes).
bool wellFormedSecret(std::string_view secret);

} // namespace net::protocol
