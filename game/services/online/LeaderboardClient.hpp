#pragma once
// The game's side of the leaderboard backend (wheelie-server over HTTP/JSON).
//
// LeaderboardClient makes one call at a time and waits for it: the `wheelie board` tool uses it
// as it is. AsyncLeaderboard runs the same calls on a worker thread and hands the answers back on
// the game's thread when poll() is called, so a ride or a menu never waits for the network; it
// is the engine's LeaderboardBackend for a world whose services the programs set up.
//
// The account is an id and a random secret that the server gave at the first sign-in. The
// secret is kept in the profile (AccountKeeper, a file only its owner can read) and proven on
// every call; it never goes into a log line, an error text or the screen.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/LeaderboardBackend.hpp"
#include "protocol/Leaderboard.hpp"

namespace net {

struct ServerAddress {
    std::string scheme = "http"; // http or https
    std::string host = "127.0.0.1";
    int port = protocol::DefaultPort;
    std::string url() const;
};

// Reads "http://host[:port]" or "https://host[:port]" (a trailing "/" is fine); nullopt with the
// reason otherwise.
std::optional<ServerAddress> parseServerUrl(const std::string& url, std::string& error);

// The player's accounts, one per server, kept in `file` (JSON, mode 0600). An empty path keeps
// them in memory only. Thread-safe.
class AccountKeeper {
public:
    explicit AccountKeeper(std::string file = {});
    std::optional<protocol::Credentials> get(const std::string& serverUrl) const;
    // False (with the reason) when the file could not be written; the account is still kept
    // for this run.
    bool put(const std::string& serverUrl, const protocol::Credentials& c, std::string& error);
    void forget(const std::string& serverUrl);
    // Why the file could not be read at start; empty when it was fine or absent.
    const std::string& loadProblem() const { return loadProblem_; }
    const std::string& file() const { return file_; }

private:
    bool save(std::string& error) const;
    std::string file_;
    std::string loadProblem_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, protocol::Credentials>> accounts_;
};

class LeaderboardClient {
public:
    LeaderboardClient(ServerAddress server, std::string title, std::shared_ptr<AccountKeeper> accounts);
    ~LeaderboardClient();

    void setTitle(std::string title) { title_ = std::move(title); }
    const ServerAddress& server() const { return server_; }

    // Signs in with the kept account, or makes one named `name` when there is none yet (or the
    // server no longer knows it).
    Answer<SignIn> signIn(const std::string& name);
    Answer<Done> updateStatistics(const std::vector<std::pair<std::string, std::int64_t>>& values);
    Answer<Done> setDisplayName(const std::string& name);
    // A wheelie or distance record with the recording of the ride that reached it: the server
    // re-simulates the ride and keeps the record, marked verified, only when it reaches `value`.
    Answer<Done> postVerified(const std::string& statistic, std::int64_t value, const std::string& recording);
    Answer<Board> readBoard(const std::string& statistic, int start, int max);
    Answer<AccountInfo> account();
    // A batch of usage events (a JSON array); sent with the account when there is one.
    Answer<Done> sendEvents(const std::string& eventsJson);

private:
    struct Http;
    struct Reply;
    Reply call(const std::string& method, const std::string& path, const std::string& body, bool withAccount,
               const char* contentType = "application/json");

    ServerAddress server_;
    std::string title_;
    std::shared_ptr<AccountKeeper> accounts_;
    std::unique_ptr<Http> http_;
};

class AsyncLeaderboard final : public LeaderboardBackend {
public:
    AsyncLeaderboard(ServerAddress server, std::string title, std::shared_ptr<AccountKeeper> accounts);
    ~AsyncLeaderboard() override;

    void setTitleId(const std::string& title) override;
    void signIn(const std::string& name, std::function<void(const Answer<SignIn>&)> done) override;
    void updateStatistics(std::vector<std::pair<std::string, std::int64_t>> values,
                          std::function<void(const Answer<Done>&)> done) override;
    void setDisplayName(const std::string& name, std::function<void(const Answer<Done>&)> done) override;
    void readBoard(const std::string& statistic, int start, int max,
                   std::function<void(const Answer<Board>&)> done) override;
    void sendEvents(const std::string& eventsJson, std::function<void(const Answer<Done>&)> done) override;
    void poll() override;
    int pending() const override;
    // Waits (up to `seconds`) until every call sent has its answer ready for poll(); for tools
    // and tests.
    bool waitIdle(double seconds);

private:
    using Job = std::function<std::function<void()>(LeaderboardClient&)>;
    void submit(Job job);
    void work();

    LeaderboardClient client_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::deque<std::function<void()>> answers_, delivering_;
    int outstanding_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace net
