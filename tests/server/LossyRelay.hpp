/*
 * Clients send to one listening socket, and a background thread gives a new client address its own
 * upstream socket, so the server sees separate peers and its replies can be matched to the right
 * client. Both directions go through carry(), which either drops a datagram or queues it with a
 * due time; the same thread later sends what has come due. The constructor starts that thread and
 * the destructor stops it, while the two counters can be read meanwhile.
 */
#pragma once
// A bad line between the race clients and the room server, in one process: a UDP relay on
// loopback that loses a share of the datagrams each way and holds the rest for a fixed delay.
// The losses come from a seeded generator, so a run's line is the same kind of bad every time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <thread>
#include <vector>

namespace testing_net {

// With the defaults a request and its reply both get through 0.8 * 0.8 = 64% of the time, and
// together take at least 200 ms.
struct LossyLine {
    double loss = 0.20; // each way
    int delayMs = 100;  // each way
    std::uint32_t seed = 1;
};

class LossyRelay {
public:
    // Listens on a free loopback port and relays to the server's port.
    LossyRelay(int serverPort, LossyLine line) : line_(line), random_(line.seed) {
        server_.sin_family = AF_INET;
        server_.sin_port = htons(static_cast<std::uint16_t>(serverPort));
        server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listen_ = boundSocket();
        sockaddr_in a{};
        socklen_t n = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    // The thread is joined first because it still uses the sockets and clients_; datagrams held at
    // that moment are discarded and enter neither counter.
    ~LossyRelay() {
        stop_ = true;
        thread_.join();
        for (auto& [key, c] : clients_) close(c.upstream);
        close(listen_);
    }
    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;

    int port() const { return port_; }
    std::uint64_t passed() const { return passed_; }
    std::uint64_t lost() const { return lost_; }

private:
    struct Client {
        sockaddr_in address{};
        int upstream = -1; // our socket towards the server for this client
    };
    struct Held {
        std::chrono::steady_clock::time_point due;
        std::uint64_t order;
        int socket;
        sockaddr_in to;
        std::vector<std::uint8_t> bytes;
        // std::greater makes the queue a min-heap on this, so the earliest due is on top; with
        // equal due times order 4 goes before order 5, which keeps arrival order.
        bool operator>(const Held& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    // The port stays 0 from the zero-initialisation, which lets the system pick a free one.
    static int boundSocket() {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return s;
    }
    // 32 address bits above 16 port bits, both left in network order, since the key only has to be
    // unique.
    static std::uint64_t key(const sockaddr_in& a) {
        return (static_cast<std::uint64_t>(a.sin_addr.s_addr) << 16) | a.sin_port;
    }

    void carry(int socket, const sockaddr_in& to, const std::uint8_t* data, std::size_t size) {
        // The draw lies in [0, 1), so a loss of 0 drops nothing and 1 drops everything.
        if (std::uniform_real_distribution<double>(0, 1)(random_) < line_.loss) {
            ++lost_;
            return;
        }
        held_.push(Held{std::chrono::steady_clock::now() + std::chrono::milliseconds(line_.delayMs), order_++, socket,
                        to, std::vector<std::uint8_t>(data, data + size)});
    }

    void run() {
        std::uint8_t buffer[65536];
        while (!stop_) {
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            // Runs parallel to fds, null for the listening socket; the pointers survive a client
            // added below because a std::map insert does not move its elements.
            std::vector<Client*> owners{nullptr};
            for (auto& [k, c] : clients_) {
                fds.push_back({c.upstream, POLLIN, 0});
                owners.push_back(&c);
            }
            // The 1 ms timeout lets due datagrams go out and stop_ be noticed on a silent line.
            poll(fds.data(), fds.size(), 1);
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                sockaddr_in from{};
                socklen_t n = sizeof from;
                ssize_t got =
                    recvfrom(fds[i].fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &n);
                if (got < 0) continue;
                if (i == 0) {
                    Client& c = clients_[key(from)];
                    if (c.upstream < 0) {
                        c.address = from;
                        c.upstream = boundSocket();
                    }
                    carry(c.upstream, server_, buffer, static_cast<std::size_t>(got));
                } else {
                    carry(listen_, owners[i]->address, buffer, static_cast<std::size_t>(got));
                }
            }
            auto now = std::chrono::steady_clock::now();
            while (!held_.empty() && held_.top().due <= now) {
                const Held& h = held_.top();
                sendto(h.socket, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&h.to),
                       sizeof h.to);
                ++passed_;
                held_.pop();
            }
        }
    }

    LossyLine line_;
    std::mt19937 random_;
    sockaddr_in server_{};
    int listen_ = -1;
    int port_ = 0;
    std::map<std::uint64_t, Client> clients_;
    std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held_;
    std::uint64_t order_ = 0;
    std::atomic<std::uint64_t> passed_{0}, lost_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace testing_net
