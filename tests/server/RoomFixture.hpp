#pragma once
// A room server and its clients in one process, on loopback, with the server's clock in the
// test's hands so a race's seconds pass at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "game/race/rooms/RoomClient.hpp"
#include "server/RoomServer.hpp"
#include "tests/server/RawRoomClient.hpp"

struct RoomFixture : ::testing::Test {
    std::int64_t clockMs = 1'000'000;
    std::unique_ptr<server::RoomServer> server;
    std::vector<std::unique_ptr<RawRoomClient>> clients;
    // seen[i] belongs to clients[i]; add() grows both together.
    std::vector<std::vector<net::RoomEvent>> seen;

    void SetUp() override {
        server::RoomServerConfig config;
        config.port = 0;
        config.clock = [this] { return clockMs; };
        server = std::make_unique<server::RoomServer>(config);
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
    }

    RawRoomClient& add(const std::string& name, std::int64_t account = 0) {
        clients.push_back(std::make_unique<RawRoomClient>());
        seen.emplace_back();
        net::RoomClientSettings s;
        s.port = server->port();
        s.playerName = name;
        s.account = account;
        std::string error;
        EXPECT_TRUE(clients.back()->connect(s, error)) << error;
        RawRoomClient& c = *clients.back();
        EXPECT_TRUE(until([&] { return c.connected(); })) << name << " did not connect";
        return c;
    }

    void pump() {
        server->poll(0);
        for (std::size_t i = 0; i < clients.size(); ++i) {
            clients[i]->poll();
            for (auto& e : clients[i]->takeEvents()) seen[i].push_back(std::move(e));
        }
    }

    // The condition is first tested after a pump, never before one.
    bool until(const std::function<bool()>& done, int ms = 3000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // For checks that something did not happen: it pumps for the whole time.
    void settle(int ms = 50) {
        until([] { return false; }, ms);
    }

    std::size_t index(const net::RoomClient& c) const {
        for (std::size_t i = 0; i < clients.size(); ++i)
            if (clients[i].get() == &c) return i;
        return 0;
    }
    // The events one client has had, of a kind, taken out of its list.
    std::vector<net::RoomEvent> take(const net::RoomClient& c, net::RoomEvent::Kind kind) {
        std::vector<net::RoomEvent> out, rest;
        for (auto& e : seen[index(c)]) (e.kind == kind ? out : rest).push_back(e);
        seen[index(c)] = std::move(rest);
        return out;
    }
    // Leaves the event in the list, so to wait for a second one of a kind, take() the first
    // beforehand.
    bool had(const net::RoomClient& c, net::RoomEvent::Kind kind) {
        for (auto& e : seen[index(c)])
            if (e.kind == kind) return true;
        return false;
    }
};
