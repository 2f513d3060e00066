#pragma once
// The leaderboard server's front door. One thread watches every connection and reads each
// request in whole (head and body) before a worker sees it, so a client that sends a byte now
// and then holds a socket, never a worker: health and boards stay answered while hundreds of
// such clients are open. Each request must arrive in whole within its deadline, and one address
// holds only so many connections at once.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

struct GateConfig {
    int workers = 16;
    int connectionsPerAddress = 32;
    int connections = 8192;     // over every address
    double requestSeconds = 10; // from a request's first byte to its last
    double idleSeconds = 5;     // a kept-alive connection waiting for its next request
    double writeSeconds = 5;    // an answer the client does not take in
    int requestsPerConnection = 1000;
    std::size_t headBytes = 16 * 1024;
    // The largest body a path takes; a larger one is refused before it is read.
    std::function<std::size_t(const std::string& path)> bodyLimit = [](const std::string&) { return 16384; };
};

// A whole request in memory, and the socket its answer goes out on.
class GateStream;

class HttpGate {
public:
    // Answers the request in `stream`; false or `closed` ends the connection.
    using Serve = std::function<bool(GateStream& stream, bool lastOnConnection, bool& closed)>;

    HttpGate(GateConfig config, Serve serve);
    ~HttpGate();
    HttpGate(const HttpGate&) = delete;
    HttpGate& operator=(const HttpGate&) = delete;

    // port 0: any free one. False with `error` when it cannot listen.
    bool bind(const std::string& host, int port, std::string& error);
    int port() const { return port_; }
    // Serves until stop(); only after bind().
    void run();
    void stop();

    struct Counts {
        std::size_t open = 0;           // connections now
        std::size_t refusedAddress = 0; // turned away for their address's cap
        std::size_t timedOut = 0;       // closed at their deadline
    };
    Counts counts() const;

private:
    struct Conn;
    void accept();
    void readFrom(const std::shared_ptr<Conn>& c);
    void dispatchIfWhole(const std::shared_ptr<Conn>& c);
    void refuseAndClose(const std::shared_ptr<Conn>& c, int status, const std::string& code,
                        const std::string& message);
    void close(std::shared_ptr<Conn> c);
    void sweep();
    void takeBack();
    void work();

    GateConfig config_;
    Serve serve_;
    int listen_ = -1, epoll_ = -1, wake_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::map<int, std::shared_ptr<Conn>> conns_;
    std::map<std::string, int> perAddress_;
    std::chrono::steady_clock::time_point acceptPausedUntil_{};
    bool listening_ = false;

    // Whole requests for the workers, and connections they hand back.
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::shared_ptr<Conn>> queue_, returned_;
    std::vector<std::thread> workers_;
    mutable std::mutex countsMutex_;
    Counts counts_;
};

} // namespace server
