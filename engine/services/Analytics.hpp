#pragma once
// Usage events: each one is appended to a JSON-lines file in the profile at once, and, only
// while the player has "Share usage data" on, sent to the leaderboard server in batches.
//
//   {"time": "2026-12-23T19:00:00Z", "name": "tracks", "parameters": {"track": 4}}
//
// A batch that does not get through stays queued for the next try (up to a cap, oldest dropped
// first); the local file keeps every event either way.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace net {
class LeaderboardBackend;
}

namespace engine {

class Log;

using EventValue = std::variant<std::int64_t, std::string>;
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

class Analytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // `file` empty: no local log (a world without a profile). `log` must outlive this.
    Analytics(
        std::string file, Log& log, Clock clock = [] { return std::chrono::system_clock::now(); });

    void send(const std::string& name, const EventParameters& parameters = {});

    // Sharing on: events from now on are queued for the server. Off: the queue is dropped.
    void setSharing(bool on);
    bool sharing() const { return sharing_; }
    void setBackend(net::LeaderboardBackend* backend) { backend_ = backend; }

    // Sends a batch when one is due (`batchSize` events waiting or `interval` since the last
    // try); called once a frame.
    void update();
    // Sends whatever is queued now (on leaving the game). With a batch still on its way, the rest
    // follows from update() as soon as that batch is answered.
    void flush();

    // Where the queue waits between two runs of the game. Read back now when sharing is on (and
    // the file removed); removed unread when it is off, as the player's choice says.
    void keepQueueIn(std::string file);
    // At the game's end, with sharing on: sends what is queued, waiting up to `wait` for the
    // server's answers, and keeps whatever is left in the queue file for the next start.
    void shutdown(std::chrono::milliseconds wait);

    std::size_t queued() const { return queue_.size(); }
    std::size_t batchSize = 20;
    std::chrono::seconds interval{60};
    std::size_t maxQueued = 1000;

private:
    void sendBatch();
    std::string file_;
    Log& log_;
    Clock clock_;
    net::LeaderboardBackend* backend_ = nullptr;
    bool sharing_ = false;
    bool inFlight_ = false;
    bool lastFailed_ = false;
    bool flushWanted_ = false;
    std::deque<std::string> queue_; // JSON objects, oldest first
    std::chrono::system_clock::time_point lastTry_{};
    bool fileFailed_ = false;
    std::string queueFile_;
};

} // namespace engine
