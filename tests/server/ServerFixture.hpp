/*
 * Gives each test a store of its own and a running server, and turns HTTP answers into plain
 * values to compare. SetUp chooses the store's address from the test parameter and start() opens
 * it; restart() opens the same address again, so records outlive the server object. Tests look
 * from two sides: over the network with request() and post(), and straight into the store with
 * db(). One PostgreSQL process serves the whole suite, with a new database for each test.
 */
#pragma once
// A wheelie-server on a free loopback port over SQLite (a temp file) or a temp PostgreSQL, and
// plain HTTP calls to it.
#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/Server.hpp"
#include "tests/engine/store/TempDir.hpp"
#include "tests/server/TempPostgres.hpp"

namespace server::testing {

using nlohmann::json;

struct HttpReply {
    // Stays 0 when no response arrived.
    int status = 0;
    json body;
    std::string retryAfter;
};

class ServerTest : public ::testing::TestWithParam<std::string> {
protected:
    static void TearDownTestSuite() { postgres().reset(); }
    // Created by the first test that asks for PostgreSQL and kept even if it failed to start, so
    // later tests skip without trying again.
    static std::unique_ptr<TempPostgres>& postgres() {
        static std::unique_ptr<TempPostgres> pg;
        return pg;
    }

    void SetUp() override {
        if (GetParam() == "postgres") {
            if (!postgres()) postgres() = std::make_unique<TempPostgres>();
            // Skipping returns from SetUp at once, so no server is started and the test body
            // doesn't run.
            if (!postgres()->running()) GTEST_SKIP() << "PostgreSQL tests skipped: " << postgres()->skipReason();
            where_ = postgres()->freshDatabase();
        } else {
            where_ = dir_.file("board.db");
        }
        start();
    }
    void TearDown() override { server_.reset(); }

    void start(ServerConfig config = {}) {
        // The old server goes first, so two never hold the same store.
        server_.reset();
        // Port 0 lets the system choose a free one, which server_->port() then reports.
        config.port = 0;
        config_ = config;
        server_ = std::make_unique<LeaderboardServer>(config, openDatabase(where_));
        std::string error;
        ASSERT_TRUE(server_->start(error)) << error;
    }
    void restart() {
        ServerConfig c = config_;
        server_.reset();
        start(c);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
    // Ask again after start() or restart(), as they replace the server.
    Database& db() { return server_->database(); }

    HttpReply request(const std::string& method, const std::string& path, const std::string& body = {},
                      const std::string& auth = {}) {
        httplib::Client c("127.0.0.1", server_->port());
        httplib::Headers h;
        if (!auth.empty()) h.emplace("Authorization", auth);
        auto res = method == "GET" ? c.Get(path, h) : c.Post(path, h, body, "application/json");
        HttpReply r;
        if (!res) return r;
        r.status = res->status;
        // Parses without exceptions: text that isn't JSON gives a discarded value, for which
        // is_object() is false.
        r.body = json::parse(res->body, nullptr, false);
        if (res->has_header("Retry-After")) r.retryAfter = res->get_header_value("Retry-After");
        return r;
    }
    HttpReply post(const std::string& path, const json& body, const std::string& auth = {}) {
        return request("POST", path, body.dump(), auth);
    }

    // A new account; its Authorization header.
    std::string signUp(const std::string& name, std::int64_t* id = nullptr) {
        HttpReply r = post("/v1/signin", {{"title", "wheelie"}, {"name", name}});
        EXPECT_EQ(r.status, 200) << r.body.dump();
        if (r.status != 200) return {};
        if (id) *id = r.body["account"].get<std::int64_t>();
        return "Wheelie " + std::to_string(r.body["account"].get<std::int64_t>()) + ":" +
               r.body["secret"].get<std::string>();
    }

    // Declared before server_, so the folder is destroyed after it.
    engine::testing::TempDir dir_;
    std::string where_;
    ServerConfig config_;
    std::unique_ptr<LeaderboardServer> server_;
};

inline std::string storeName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace server::testing
