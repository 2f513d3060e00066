#pragma once
// What the game asks of an online leaderboard, whoever runs it: sign in, send statistics, name
// the player, read a board, send usage events. The calls are asynchronous and their answers
// arrive on the game's thread from poll(), so a ride or a menu never waits for the network.
//
// The engine knows only this shape; the client that speaks a particular server's protocol
// lives with the game and is handed to the world's services when the world is made.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace net {

// What went wrong with a call: the server's refusal, or why the server could not be asked.
struct BackendError {
    int status = 0;   // HTTP status; 0 when no answer came
    std::string code; // the server's code, or "unreachable"
    std::string message;
    int retryAfter = 0; // seconds, for 429
    // One line for the log and the terminal.
    std::string report() const;
};

template <class T>
struct Answer {
    bool ok = false;
    T value{};
    BackendError error;
};

struct SignIn {
    std::int64_t account = 0;
    std::string name;
    bool created = false;
};

struct BoardRow {
    int position = 0;
    std::int64_t account = 0;
    std::string name;
    std::int64_t value = 0;
    bool verified = false;  // the server re-simulated a recording that reaches this value
    bool autopilot = false; // ...and that recording was driven by a scripted plan, not a player
    std::string tag;        // beside a name another account also goes by ("#42"); else empty
};

struct Board {
    std::string statistic;
    int version = 0;
    std::vector<BoardRow> entries;
};

struct AccountInfo {
    std::int64_t account = 0;
    std::string name;
    std::int64_t updates = 0;
    std::vector<std::pair<std::string, std::int64_t>> statistics;
};

struct Done {};

// The backend calls a behaviour makes, by kind; answers arrive on the game's thread.
class LeaderboardBackend {
public:
    virtual ~LeaderboardBackend() = default;
    virtual void setTitleId(const std::string& title) = 0;
    virtual void signIn(const std::string& name, std::function<void(const Answer<SignIn>&)> done) = 0;
    virtual void updateStatistics(std::vector<std::pair<std::string, std::int64_t>> values,
                                  std::function<void(const Answer<Done>&)> done) = 0;
    virtual void setDisplayName(const std::string& name, std::function<void(const Answer<Done>&)> done) = 0;
    virtual void readBoard(const std::string& statistic, int start, int max,
                           std::function<void(const Answer<Board>&)> done) = 0;
    virtual void sendEvents(const std::string& eventsJson, std::function<void(const Answer<Done>&)> done) = 0;
    // Delivers the answers that have come in; called once a frame on the game's thread.
    virtual void poll() = 0;
    // Calls sent and not yet delivered.
    virtual int pending() const = 0;
};

} // namespace net
