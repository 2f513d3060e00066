#pragma once
// wheelie-server's leaderboard service over HTTP/JSON. Runs on its own threads; the store is
// shared by them and answers for itself (see Database).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "protocol/Leaderboard.hpp"
#include "server/Database.hpp"
#include "server/Verifier.hpp"
#include "server/domain/Accounts.hpp"
#include "server/domain/Boards.hpp"
#include "server/domain/Limits.hpp"
#include "server/domain/RecordVerification.hpp"
#include "server/domain/UsageEvents.hpp"

namespace server {
class RoutedServer;
class HttpGate;
} // namespace server

namespace server {

struct ServerConfig {
    std::string host = "127.0.0.1";        // this machine only, unless the operator says otherwise
    int port = net::protocol::DefaultPort; // 0: any free port (tests)
    std::string title = "wheelie";         // the title identifier clients must name at sign-in
    int threads = 64;                      // requests answered at once
    int updateLimit = net::protocol::UpdatesPerWindow;
    int updateWindowSeconds = net::protocol::UpdateWindowSeconds;
    int signupLimit = 100; // new accounts per address per window
    // A client holds no worker while its request comes in, but it holds a connection: one address
    // gets this many at once, and each request must be in whole within requestSeconds.
    int connectionsPerAddress = 32;
    int requestSeconds = 10;
    int eventBatchLimit = 120; // event batches per address per window
    VerifyConfig verify;       // re-simulating the recordings sent with records
    // Where the server says what went wrong with its store; never given a secret.
    std::function<void(const std::string&)> log = [](const std::string&) {};
};

class LeaderboardServer {
public:
    LeaderboardServer(ServerConfig config, std::unique_ptr<Database> db);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Binds and starts serving on a thread of its own; false (with `error`) when it cannot bind.
    bool start(std::string& error);
    // Serves on the calling thread until stop().
    bool run(std::string& error);
    void stop();
    int port() const { return port_; }
    Database& database() { return *db_; }

private:
    // Each route parses its request, asks the domain and says what it answered; nothing else.
    void routes();
    void accountRoutes();
    void boardRoutes();
    void eventRoutes();
    // The answers to what the HTTP library refuses before any route sees it.
    void libraryErrors();
    bool bind(std::string& error);
    // The largest body a path takes: a ride recording, or any JSON call's.
    std::size_t bodyLimit(const std::string& path) const;

    ServerConfig config_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<RoutedServer> http_;
    std::unique_ptr<HttpGate> gate_;
    Limits limits_;
    std::unique_ptr<Verifier> verifier_;
    Accounts accounts_;
    Boards boards_;
    RecordVerification records_;
    UsageEvents usage_;
    std::thread thread_;
    int port_ = 0;
};

// Rival players for a first look at the boards: a few dozen accounts with made-up names and
// records. Only into a store that has no accounts yet; answers how many were made.
int seedDemo(Database& db, unsigned seed = 2024);

} // namespace server
