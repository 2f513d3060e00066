// Connection requests that never finish their handshake, sent as fast as a script can from many
// source ports of one address: players joining meanwhile, from that same address, still get in.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "game/race/rooms/RoomClient.hpp"
#include "server/RoomServer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// One ENet connect, 48 bytes of command behind the 4-byte header, from a socket of its own (so
// from a new source port) that is closed at once, or from `from`: nothing ever acknowledges the
// server's answer.
void sendConnect(int port, std::uint32_t connectId, int from = -1) {
    std::vector<std::uint8_t> d;
    auto u8 = [&](std::uint32_t v) { d.push_back(static_cast<std::uint8_t>(v)); };
    auto u16 = [&](std::uint32_t v) { u8(v >> 8), u8(v); };
    auto u32 = [&](std::uint32_t v) { u16(v >> 16), u16(v); };
    u16(0x8000 | 0x0FFF); // sent time present, no peer yet
    u16(0);               // sent time
    u8(0x80 | 2);         // connect, to be acknowledged
    u8(0xFF);             // no channel
    u16(1);               // reliable sequence number
    u16(0);               // the sender's peer id
    u8(0xFF), u8(0xFF);   // session ids
    u32(1392);            // mtu
    u32(32768);           // window
    u32(3);               // channels
    u32(0), u32(0);       // bandwidths
    u32(5000), u32(2), u32(2);
    u32(connectId);
    u32(0);
    int fd = from >= 0 ? from : socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (fd != from) close(fd);
}

} // namespace

TEST(RoomFlood, JoinsAreAnsweredWithinTwoSecondsDuringAConnectFlood) {
    server::RoomServerConfig config;
    config.port = 0;
    server::RoomServer srv(config);
    std::string error;
    ASSERT_TRUE(srv.start(error)) << error;
    srv.startThread();
    const int port = srv.port();

    // 1 100 connects in about 0.46 s, over and over, for as long as the joins take (bounded).
    std::atomic<bool> flooding{true};
    std::atomic<long> sent{0};
    // One in three comes from the same socket, a new connection each time, as ENet takes it.
    std::thread flood([&] {
        std::mt19937 random(27);
        int same = socket(AF_INET, SOCK_DGRAM, 0);
        const auto end = Clock::now() + std::chrono::seconds(40);
        while (flooding && Clock::now() < end) {
            for (int i = 0; i < 24; ++i) sendConnect(port, static_cast<std::uint32_t>(random()), i % 3 ? -1 : same);
            sent += 24;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (same >= 0) close(same);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // more than the server has places for

    const int joins = 6;
    std::vector<double> waits;
    int mostHeld = 0; // places held by unfinished handshakes, as often as the joins look
    for (int j = 0; j < joins; ++j) {
        net::RoomClient c;
        net::RoomClientSettings s;
        s.port = port;
        s.playerName = "Join" + std::to_string(j);
        ASSERT_TRUE(c.connect(s, error)) << error;
        const auto t0 = Clock::now();
        double waited = -1;
        while (Clock::now() - t0 < std::chrono::seconds(5)) {
            c.poll();
            mostHeld = std::max(mostHeld, srv.stats().handshakes);
            if (c.connected() && waited < 0) {
                waited = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                c.createRoom("Flood " + std::to_string(j));
            }
            if (c.inRoom()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(c.inRoom()) << "join " << j << " not in its room after 5 s (welcomed after " << waited << " ms)";
        EXPECT_GE(waited, 0) << "join " << j;
        EXPECT_LT(waited, 2000) << "join " << j;
        waits.push_back(waited < 0 ? 5000 : waited);
        c.disconnect();
    }
    flooding = false;
    flood.join();
    std::sort(waits.begin(), waits.end());
    auto st = srv.stats();
    std::printf("flood: %ld connects sent, %llu handshakes given up, %llu connects refused, at most %d places held; "
                "%d joins, welcomed after %.0f ms (median) and %.0f ms (longest)\n",
                sent.load(), static_cast<unsigned long long>(st.handshakesGivenUp),
                static_cast<unsigned long long>(st.connectsRefused), mostHeld, joins, waits[waits.size() / 2],
                waits.back());
    EXPECT_GT(sent.load(), 3000) << "the flood is what is tested";
    EXPECT_GT(st.handshakesGivenUp + st.connectsRefused, 1000u);
    EXPECT_LE(mostHeld, static_cast<int>(config.pendingPerAddress)) << "one address holds no more than its share";

    // Once the flood is over, what it left is given up within the handshake's wait.
    const auto end = Clock::now() + std::chrono::milliseconds(config.handshakeMs + 3000);
    while (srv.stats().handshakes > 0 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(srv.stats().handshakes, 0);
}

// Many players starting at once from one address, more than it may have handshakes open, each
// answered only when its game gets round to it: they get in a few at a time, instead of crowding
// each other out before their answers come back.
TEST(RoomFlood, MorePlayersAtOnceFromOneAddressThanItsHandshakesAllGetIn) {
    server::RoomServerConfig config;
    config.port = 0;
    config.pendingPerAddress = 64;
    server::RoomServer srv(config);
    std::string error;
    ASSERT_TRUE(srv.start(error)) << error;
    srv.startThread();
    const int threads = 4, each = 100;
    std::atomic<int> in{0};
    const auto t0 = Clock::now();
    std::vector<std::thread> games;
    for (int t = 0; t < threads; ++t)
        games.emplace_back([&] {
            std::vector<std::unique_ptr<net::RoomClient>> clients;
            for (int i = 0; i < each; ++i) {
                clients.push_back(std::make_unique<net::RoomClient>());
                net::RoomClientSettings s;
                s.port = srv.port();
                s.connectTimeoutMs = 20'000;
                std::string e;
                clients.back()->connect(s, e);
            }
            int mine = 0;
            while (mine < each && Clock::now() - t0 < std::chrono::seconds(20)) {
                mine = 0;
                for (auto& c : clients) {
                    c->poll();
                    mine += c->connected();
                }
            }
            in += mine;
        });
    for (auto& g : games) g.join();
    std::printf("%d players at once from one address: %d in after %.0f ms\n", threads * each, in.load(),
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    EXPECT_EQ(in.load(), threads * each);
}
