/*
 * Takes HTTP connections on one event-loop thread, collects a request in memory until its head and
 * body are complete, and then lends the connection to a worker thread, so a slow sender does not
 * tie up a worker. bind() has to succeed before run(), which starts the workers and loops over
 * epoll until stop(). A connection travels from accept() through readFrom() and dispatchIfWhole()
 * to queue_, then through work() to returned_ and back by takeBack(). The busy flag says which
 * side may touch it, and mutex_ guards the two queues. The connection maps belong to the loop
 * thread, while counts_ has its own lock so that other threads can read it.
 */
#include "server/HttpGate.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "server/GateStream.hpp"

namespace server {

using Clock = std::chrono::steady_clock;

namespace {

// The cast is needed because a floating-point duration does not convert to the clock's whole ticks
// by itself; 0.5 becomes half a second and fractions below one tick are cut off.
Clock::duration secondsOf(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

std::string lower(std::string s) {
    // The step through unsigned char matters: tolower is undefined for negative values, which a
    // plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What the gate needs of a request head: where it goes and how long its body is.
struct Head {
    bool whole = false; // the blank line that ends the head has arrived
    bool bad = false;
    std::string why;
    std::size_t headBytes = 0;
    std::size_t bodyBytes = 0;
    std::string path;
    bool expectsContinue = false; // the client waits to be told to send its body
};

// Parses the start of `buf` afresh on every call. With neither `whole` nor `bad` set, the caller
// should wait for more bytes; with `bad` set, `why` is the text sent to the client. Bytes after
// the head may be body or a further request and are not looked at.
Head readHead(const std::string& buf, std::size_t limit) {
    Head h;
    const std::size_t end = buf.find("\r\n\r\n");
    if (end == std::string::npos) {
        // With no end in sight and more than `limit` bytes held, the head cannot fit any more, so
        // there is no point in buffering further.
        if (buf.size() > limit) h.bad = true, h.why = "the request head is too long";
        return h;
    }
    h.whole = true;
    h.headBytes = end + 4;
    if (h.headBytes > limit) {
        h.bad = true, h.why = "the request head is too long";
        return h;
    }
    const std::size_t lineEnd = buf.find("\r\n");
    const std::string line = buf.substr(0, lineEnd);
    const std::size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    // A line with one space has both searches land on it, so sp2 equals sp1 and there is no target
    // between them.
    if (sp1 == std::string::npos || sp2 <= sp1) {
        h.bad = true, h.why = "the request line is malformed";
        return h;
    }
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is "/a?b=1" and the path
    // "/a". The query is cut off because the body limit is looked up by path.
    const std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    h.path = target.substr(0, target.find('?'));
    bool haveLength = false;
    for (std::size_t at = lineEnd + 2; at < end;) {
        // This search always finds something: the last field ends where the blank line begins, at
        // `end`, and the step past it then ends the loop.
        std::size_t next = buf.find("\r\n", at);
        const std::string field = buf.substr(at, next - at);
        at = next + 2;
        const std::size_t colon = field.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = lower(field.substr(0, colon));
        std::string value = field.substr(colon + 1);
        // A value of blanks alone is erased whole here, as npos means to the end; below, npos + 1
        // wraps to 0, so the empty string stays empty.
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t") + 1);
        if (name == "transfer-encoding") {
            // Every client of ours says how long its body is; a chunked one could not be
            // held to a size before it is read.
            h.bad = true, h.why = "send the body with a Content-Length";
            return h;
        }
        if (name == "expect" && lower(value) == "100-continue") h.expectsContinue = true;
        if (name == "content-length") {
            // Eighteen digits stay below 2^63, so stoull cannot throw and, with a 64-bit size_t,
            // adding headBytes later cannot wrap. Signs and inner spaces are refused by the digit
            // test.
            if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos) {
                h.bad = true, h.why = "the Content-Length is not a number";
                return h;
            }
            const std::size_t n = std::stoull(value);
            // A repeated length with the same value is accepted; differing ones would leave it
            // unclear where this request ends and the next begins.
            if (haveLength && n != h.bodyBytes) {
                h.bad = true, h.why = "the request has two Content-Lengths";
                return h;
            }
            haveLength = true;
            h.bodyBytes = n;
        }
    }
    return h;
}

// Any family other than IPv4 and IPv6 gives an empty string and leaves `port` as the caller set
// it.
std::string addressOf(const sockaddr_storage& a, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(&a);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (a.ss_family == AF_INET6) {
        auto* in = reinterpret_cast<const sockaddr_in6*>(&a);
        inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    }
    return text;
}

} // namespace

// -- the stream a worker reads a request from ------------------------------------------------

bool GateStream::is_writable() const {
    // A timeout of 0 makes this a question about the present moment, not a wait.
    pollfd p{fd_, POLLOUT, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLOUT);
}

// Returns 0 once the buffer is used up, which the reader sees as the end of input. It may run on
// past this request into the bytes of the next one, so consumed() reflects what was actually
// taken.
ssize_t GateStream::read(char* ptr, size_t size) {
    const std::size_t n = std::min(size, in_.size() - at_);
    std::memcpy(ptr, in_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t GateStream::write(const char* ptr, size_t size) {
    // The deadline covers this whole call. A client that takes a few bytes now and then does not
    // win a fresh allowance with every partial send.
    const auto deadline = Clock::now() + secondsOf(writeSeconds_);
    std::size_t sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the process.
        const ssize_t n = ::send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The socket is non-blocking, so a full send buffer shows up here. The wait is limited to
        // the time left, and after it the loop tries again whether or not poll reported room.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return -1;
            pollfd p{fd_, POLLOUT, 0};
            poll(&p, 1, static_cast<int>(left));
            continue;
        }
        return -1;
    }
    return static_cast<ssize_t>(sent);
}

void GateStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    port = 0;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) ip = addressOf(a, port);
}

// -- the gate ---------------------------------------------------------------------------------

struct HttpGate::Conn {
    int fd = -1;
    std::string address;
    int port = 0;
    // Bytes received and not yet consumed. The loop thread appends to it while `busy` is false;
    // while it is true the worker's stream refers to it, so it must not be changed from the loop.
    std::string in;
    // Means different things by state: when the request must be complete, when an idle connection
    // is dropped, or when draining ends. sweep() ignores it while a worker has the connection.
    Clock::time_point deadline;
    bool busy = false;      // a worker has it
    bool closing = false;   // the worker is done with it for good
    bool draining = false;  // refused: what the client still sends is read and dropped, then it closes
    bool peerDone = false;  // the client has sent all it will (it shut its side after the request)
    bool continued = false; // told "100 Continue" for the request coming in
    // Requests handed to a worker so far, counting the present one.
    int served = 0;
};

HttpGate::HttpGate(GateConfig config, Serve serve) : config_(std::move(config)), serve_(std::move(serve)) {}

// stop() signals but does not wait for run(), so run() must have returned on its own thread before
// the gate is destroyed. The loop over conns_ then finds nothing, as run() empties the map.
HttpGate::~HttpGate() {
    stop();
    for (auto& [fd, c] : conns_) ::close(fd);
    if (listen_ >= 0) ::close(listen_);
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
}

bool HttpGate::bind(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        error = "cannot listen on " + host + ":" + service + " (not this machine's address)";
        return false;
    }
    // Tries the resolved addresses in order and keeps the first that can be both bound and
    // listened on.
    for (addrinfo* a = found; a && listen_ < 0; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1024) == 0) listen_ = fd;
        else ::close(fd);
    }
    freeaddrinfo(found);
    if (listen_ < 0) {
        error = "cannot listen on " + host + ":" + service + " (in use, or not this machine's address)";
        return false;
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    // With port 0 the system chooses a free port, so the real one is read back from the socket.
    getsockname(listen_, reinterpret_cast<sockaddr*>(&bound), &len);
    addressOf(bound, port_);
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Descriptors opened so far are left to the destructor, which closes whichever are not
    // negative.
    if (epoll_ < 0 || wake_ < 0) {
        error = std::string("cannot watch connections: ") + std::strerror(errno);
        return false;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = wake_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
    ev.data.fd = listen_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &ev);
    listening_ = true;
    return true;
}

void HttpGate::run() {
    for (int i = 0; i < std::max(1, config_.workers); ++i) workers_.emplace_back([this] { work(); });
    std::vector<epoll_event> events(256);
    auto nextSweep = Clock::now();
    while (!stopping_) {
        // The 100 ms timeout lets sweep() run when no socket has anything to report. An
        // interrupted wait returns -1, and the loop below is then skipped.
        const int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 100);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listen_) accept();
            else if (fd == wake_) {
                std::uint64_t v;
                // The first read resets the counter and the next one fails, ending the loop.
                // Emptying it before takeBack() loses nothing: a worker queues its connection
                // first and writes afterwards, so a later return raises the event again.
                while (::read(wake_, &v, sizeof v) > 0) {}
                takeBack();
            } else if (auto it = conns_.find(fd); it != conns_.end() && !it->second->busy) {
                std::shared_ptr<Conn> c = it->second; // closing it takes it out of the map
                readFrom(c);
            }
        }
        if (Clock::now() >= nextSweep) {
            sweep();
            nextSweep = Clock::now() + std::chrono::milliseconds(100);
        }
    }
    {
        std::lock_guard lock(mutex_);
        // Requests still waiting are dropped unanswered; their connections remain in conns_ and
        // are closed below. Taking the lock after stopping_ is set also means each worker is
        // either already waiting or yet to test the flag, so none misses the notification.
        queue_.clear();
    }
    ready_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    // After the join no worker holds a connection. Those they returned are closed here, since
    // stopping_ is set, and leave conns_, so the loop below does not close a descriptor twice.
    takeBack();
    for (auto& [fd, c] : conns_) ::close(fd);
    conns_.clear();
    perAddress_.clear();
}

void HttpGate::stop() {
    stopping_ = true;
    // Before bind() there is no event descriptor; afterwards this write ends epoll_wait at once
    // instead of at its timeout.
    if (wake_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto w = ::write(wake_, &one, sizeof one);
    }
    ready_.notify_all();
}

HttpGate::Counts HttpGate::counts() const {
    std::lock_guard lock(countsMutex_);
    return counts_;
}

void HttpGate::accept() {
    // Takes the whole backlog, until accept4 reports that nothing is waiting or fails in another
    // way.
    for (;;) {
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        const int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: stop asking for a moment instead of spinning on the backlog.
                epoll_ctl(epoll_, EPOLL_CTL_DEL, listen_, nullptr);
                listening_ = false;
                acceptPausedUntil_ = Clock::now() + std::chrono::milliseconds(100);
            }
            return;
        }
        auto c = std::make_shared<Conn>();
        c->fd = fd;
        c->address = addressOf(peer, c->port);
        // Runs from the moment of connecting, so a client that connects and stays silent is timed
        // out too.
        c->deadline = Clock::now() + secondsOf(config_.requestSeconds);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        conns_[fd] = c;
        // Counted before the limit is tested: with a limit of 2 the third connection makes 3 and
        // is refused. A refused one keeps counting until close() takes it off.
        const int held = ++perAddress_[c->address];
        {
            std::lock_guard lock(countsMutex_);
            counts_.open = conns_.size();
        }
        if (held > config_.connectionsPerAddress) {
            {
                std::lock_guard lock(countsMutex_);
                ++counts_.refusedAddress;
            }
            refuseAndClose(c, 429, "too_many_connections",
                           "this address has " + std::to_string(config_.connectionsPerAddress) +
                               " connections open already; close one or try again shortly");
            continue;
        }
        if (static_cast<int>(conns_.size()) > config_.connections) {
            refuseAndClose(c, 503, "server_full", "the server has too many connections open; try again shortly");
            continue;
        }
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.fd = fd;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
    }
}

void HttpGate::readFrom(const std::shared_ptr<Conn>& c) {
    char buf[16 * 1024];
    for (;;) {
        const ssize_t n = ::recv(c->fd, buf, sizeof buf, 0);
        // After a refusal the bytes are read and thrown away, so the buffer does not grow again.
        if (n > 0 && c->draining) continue;
        if (n > 0) {
            // A kept-alive connection's next request has its own deadline, from its first byte.
            if (c->in.empty() && c->served > 0) c->deadline = Clock::now() + secondsOf(config_.requestSeconds);
            c->in.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // A client may send its request and shut its side at once: that request is still
        // answered. Otherwise the peer hung up, or the connection broke.
        if (n == 0 && !c->draining && !c->in.empty()) {
            c->peerDone = true;
            dispatchIfWhole(c);
            // Nothing more can arrive, so an incomplete or refused request ends here. A complete
            // one is busy by now and is closed by takeBack() once answered.
            if (!c->busy) close(c);
            return;
        }
        close(c);
        return;
    }
    if (!c->draining) dispatchIfWhole(c);
}

void HttpGate::dispatchIfWhole(const std::shared_ptr<Conn>& c) {
    if (c->in.empty()) return;
    const Head h = readHead(c->in, config_.headBytes);
    // The status is picked by the wording of `why`: a text containing "too long" gives 431, others
    // 400. Rewording those messages in readHead() can change the status.
    if (h.bad) return refuseAndClose(c, h.why.find("too long") != std::string::npos ? 431 : 400, "bad_request", h.why);
    if (!h.whole) return;
    // Tested on the announced length, before the body is in and before "100 Continue" is sent, so
    // a client that waits for it is not invited to send a body that will be refused.
    if (const std::size_t limit = config_.bodyLimit(h.path); h.bodyBytes > limit)
        return refuseAndClose(c, 413, "body_too_large", "request body is over " + std::to_string(limit) + " bytes");
    if (c->in.size() < h.headBytes + h.bodyBytes) {
        // This point is reached again with each further piece of the body, so `continued` keeps
        // the go-ahead to one per request.
        if (h.expectsContinue && !c->continued) {
            static constexpr char go[] = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] auto sent = ::send(c->fd, go, sizeof go - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            c->continued = true;
        }
        return;
    }
    c->continued = false;
    c->busy = true;
    // Taken out of epoll while the worker has it. Level-triggered events for further input or a
    // hang-up would otherwise keep waking the loop for a connection it may not touch.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c->fd, nullptr);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(c);
    }
    ready_.notify_one();
}

void HttpGate::refuseAndClose(const std::shared_ptr<Conn>& c, int status, const std::string& code,
                              const std::string& message) {
    const char* reason = status == 429   ? "Too Many Requests"
                         : status == 413 ? "Payload Too Large"
                         : status == 408 ? "Request Timeout"
                         : status == 431 ? "Request Header Fields Too Large"
                         : status == 503 ? "Service Unavailable"
                                         : "Bad Request";
    const std::string body = nlohmann::json{{"error", code}, {"message", message}}.dump();
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                        (status == 429 || status == 503 ? "\r\nRetry-After: 5" : "") + "\r\nConnection: close\r\n\r\n" +
                        body;
    // Small enough for the socket's buffer; a client that has not made room gets nothing.
    [[maybe_unused]] auto sent = ::send(c->fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // Closing while the client still sends (a body too large, say) would reset the connection,
    // and the answer could be lost before the client reads it: what it sends for a short while
    // more is taken in and dropped, and the connection closes when it hangs up or time is up.
    shutdown(c->fd, SHUT_WR);
    c->draining = true;
    c->in.clear();
    c->deadline = Clock::now() + std::chrono::seconds(2);
    if (c->busy) return;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.fd = c->fd;
    // Connections refused in accept() are not watched yet and are added here. The others already
    // are, and EEXIST for them is the expected outcome.
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, c->fd, &ev) != 0 && errno != EEXIST) close(c);
}

// The pointer is taken by value so the connection outlives its removal from conns_. Calling this
// again for the same connection does nothing, as fd is -1 by then, which callers count on after a
// refusal that closed it.
void HttpGate::close(std::shared_ptr<Conn> c) {
    if (c->fd < 0) return;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c->fd, nullptr);
    ::close(c->fd);
    conns_.erase(c->fd);
    // An address is forgotten at its last connection, so the map does not grow with every address
    // ever seen.
    if (auto it = perAddress_.find(c->address); it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
    c->fd = -1;
    std::lock_guard lock(countsMutex_);
    counts_.open = conns_.size();
}

void HttpGate::sweep() {
    const auto now = Clock::now();
    if (!listening_ && now >= acceptPausedUntil_) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = listen_;
        // Should adding it fail, listening_ stays false and the next sweep tries again.
        listening_ = epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &ev) == 0;
    }
    // Collected first and handled afterwards, because close() erases from conns_ and would upset
    // the loop over it.
    std::vector<std::shared_ptr<Conn>> late;
    for (auto& [fd, c] : conns_)
        if (!c->busy && now >= c->deadline) late.push_back(c);
    for (auto& c : late) {
        if (c->draining) {
            close(c);
            continue;
        }
        {
            std::lock_guard lock(countsMutex_);
            // Idle connections closed below count as timed out too; those that finish draining do
            // not.
            ++counts_.timedOut;
        }
        if (c->in.empty()) close(c); // an idle kept-alive connection: nothing was asked
        else
            refuseAndClose(c, 408, "request_timeout",
                           "the request did not arrive in whole within " +
                               std::to_string(static_cast<int>(config_.requestSeconds)) + " s");
    }
}

void HttpGate::takeBack() {
    std::deque<std::shared_ptr<Conn>> back;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short: workers can return further connections while these are
        // handled.
        back.swap(returned_);
    }
    for (auto& c : back) {
        c->busy = false;
        if (c->closing || c->peerDone || stopping_) {
            close(c);
            continue;
        }
        // Left-over bytes mean the next request has begun, so it gets the request deadline; an
        // empty buffer gets the idle one.
        c->deadline = Clock::now() + secondsOf(c->in.empty() ? config_.idleSeconds : config_.requestSeconds);
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.fd = c->fd;
        // Watched again before the dispatch below: an incomplete request needs further events, and
        // a complete one is taken out of epoll again there.
        epoll_ctl(epoll_, EPOLL_CTL_ADD, c->fd, &ev);
        // A client may have sent its next request along with the last one.
        dispatchIfWhole(c);
    }
}

void HttpGate::work() {
    for (;;) {
        std::shared_ptr<Conn> c;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue, so a stopping worker leaves waiting requests alone; one
            // already being served is finished first.
            if (stopping_) return;
            c = queue_.front();
            queue_.pop_front();
        }
        ++c->served;
        bool closed = false;
        bool ok = false;
        {
            GateStream stream(c->fd, c->in, c->address, c->port, config_.writeSeconds);
            // The second argument turns true at the limit: with requestsPerConnection at 100, the
            // 100th request is the first to carry it.
            ok = serve_(stream, c->served >= config_.requestsPerConnection, closed);
            // Removes just what this request used, so the start of a following one stays at the
            // front for dispatchIfWhole().
            c->in.erase(0, stream.consumed());
        }
        c->closing = !ok || closed;
        {
            std::lock_guard lock(mutex_);
            // From here the connection belongs to the loop again, and the worker must not touch
            // its fields. The lock also makes the worker's changes visible to the loop thread.
            returned_.push_back(c);
        }
        std::uint64_t one = 1;
        [[maybe_unused]] auto w = ::write(wake_, &one, sizeof one);
    }
}

} // namespace server
