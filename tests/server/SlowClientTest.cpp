// Clients that send a request a byte at a time: they hold a connection each, never a worker,
// so the server keeps answering; one address holds only so many; and a request that does not
// arrive in whole by its deadline is answered 408 and closed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "tests/server/ServerFixture.hpp"
#include "tests/server/SlowClient.hpp"

namespace server::testing {
namespace {

// What the server sends on `fd` until it closes or `seconds` pass.
std::string answerOn(int fd, double seconds) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buf[1024];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

struct Held {
    std::vector<int> fds;
    ~Held() {
        for (int fd : fds) close(fd);
    }
};

class SlowClientTest : public ServerTest {};

TEST_P(SlowClientTest, HealthAnswersWhileManySlowClientsAreHeldAndOneAddressGetsOnlyItsShare) {
    ServerConfig c;
    c.threads = 4;
    c.connectionsPerAddress = 8;
    c.requestSeconds = 30;
    start(c);
    Held held;
    // 80 slow clients over ten addresses: twenty times the workers, each address at its cap.
    for (int host = 2; host < 12; ++host)
        for (int i = 0; i < 8; ++i) {
            int fd = slowClient(server_->port(), host);
            ASSERT_GE(fd, 0) << "127.0.0." << host;
            held.fds.push_back(fd);
        }
    for (int round = 0; round < 3; ++round) {
        httplib::Client client("127.0.0.1", server_->port());
        client.set_read_timeout(5, 0);
        auto res = client.Get("/v1/health");
        ASSERT_TRUE(res) << "round " << round << ": no answer with 80 slow clients held";
        EXPECT_EQ(res->status, 200);
        for (int fd : held.fds) EXPECT_EQ(send(fd, "a", 1, MSG_NOSIGNAL), 1);
    }
    // The ninth from an address at its cap is turned away at once, and told why.
    int ninth = slowClient(server_->port(), 2);
    ASSERT_GE(ninth, 0);
    held.fds.push_back(ninth);
    const std::string refused = answerOn(ninth, 5);
    EXPECT_EQ(refused.rfind("HTTP/1.1 429", 0), 0u) << refused;
    EXPECT_NE(refused.find("too_many_connections"), std::string::npos) << refused;
    // A whole request from a capped address's neighbour is served.
    int other = slowClient(server_->port(), 12);
    ASSERT_GE(other, 0);
    held.fds.push_back(other);
    const char rest[] = "alth HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(send(other, rest, sizeof rest - 1, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof rest - 1));
    EXPECT_EQ(answerOn(other, 5).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_P(SlowClientTest, ARequestNotInWholeByItsDeadlineIsAnsweredAndClosed) {
    ServerConfig c;
    c.requestSeconds = 1;
    start(c);
    Held held;
    int fd = slowClient(server_->port(), 1);
    ASSERT_GE(fd, 0);
    held.fds.push_back(fd);
    const auto began = std::chrono::steady_clock::now();
    // Trickling keeps no request alive past its deadline.
    std::string got;
    for (int i = 0; i < 20 && got.empty(); ++i) {
        send(fd, "a", 1, MSG_NOSIGNAL);
        got = answerOn(fd, 0.3);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(got.rfind("HTTP/1.1 408", 0), 0u) << got;
    EXPECT_LT(took, 5.0);
    // And the server goes on answering.
    EXPECT_EQ(request("GET", "/v1/health").status, 200);
}

// Clients the gate must not stall or drop: one that shuts its side right after the request,
// and one that waits to be told to send its body.
TEST_P(SlowClientTest, RequestsFromPlainClientsAreAnswered) {
    Held held;
    int closer = slowClient(server_->port(), 1);
    ASSERT_GE(closer, 0);
    held.fds.push_back(closer);
    const std::string rest = "alth HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_EQ(send(closer, rest.data(), rest.size(), MSG_NOSIGNAL), static_cast<ssize_t>(rest.size()));
    shutdown(closer, SHUT_WR);
    EXPECT_EQ(answerOn(closer, 5).rfind("HTTP/1.1 200", 0), 0u);

    int waiter = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    held.fds.push_back(waiter);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(server_->port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(waiter, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    const std::string body = R"({"title":"wheelie","name":"Waiter"})";
    const std::string head = "POST /v1/signin HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                             "Connection: close\r\nExpect: 100-continue\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n";
    ASSERT_EQ(send(waiter, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    EXPECT_EQ(answerOn(waiter, 1).rfind("HTTP/1.1 100 Continue", 0), 0u);
    ASSERT_EQ(send(waiter, body.data(), body.size(), MSG_NOSIGNAL), static_cast<ssize_t>(body.size()));
    const std::string answer = answerOn(waiter, 3);
    EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"created\":true"), std::string::npos) << answer;
}

INSTANTIATE_TEST_SUITE_P(Stores, SlowClientTest, ::testing::Values("sqlite"), storeName);

} // namespace
} // namespace server::testing
