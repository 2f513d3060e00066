// The leaderboard server's JSON bodies, sent over HTTP to a real server as a client would send
// them. Whatever the body, the answer is a JSON object: a success, or a 4xx refusal with its code
// and message. A 500 means a handler threw what it did not expect; a 503 that the store broke on
// a body it was given. Either is a finding.
//
// The first byte of an input picks the call (and whether it carries the account's credentials);
// the rest is the body.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "protocol/Leaderboard.hpp"
#include "server/Database.hpp"
#include "server/Server.hpp"

namespace {

namespace protocol = net::protocol;
using nlohmann::json;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "server json: %s\n", what.c_str());
    std::abort();
}

struct Call {
    const char* path;
    bool signedIn;
};
constexpr Call Calls[] = {
    {"/v1/signin", false}, {"/v1/signin", true},  {"/v1/stats", true},
    {"/v1/name", true},    {"/v1/events", false}, {"/v1/events", true},
};

// One server in an in-memory store, and one account to prove calls with. Started again now and
// then so the accounts and events the inputs leave behind do not fill memory.
struct Backend {
    std::unique_ptr<server::LeaderboardServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string authorization;
    int served = 0;

    void start() {
        client.reset();
        server.reset();
        server::ServerConfig config;
        config.port = 0;
        config.threads = 2;
        // No limit may answer before the body is read.
        config.updateLimit = config.signupLimit = config.eventBatchLimit = 1 << 30;
        config.log = [](const std::string& line) { std::fprintf(stderr, "server: %s\n", line.c_str()); };
        server = std::make_unique<server::LeaderboardServer>(config, server::openSqlite(":memory:"));
        std::string error;
        if (!server->start(error)) fault("the server does not start: " + error);
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        auto res = client->Post("/v1/signin", R"({"title": "wheelie", "name": "Fuzzer"})", "application/json");
        if (!res || res->status != 200) fault("the first sign-in failed");
        json a = json::parse(res->body);
        authorization =
            protocol::authorization({a.at("account").get<std::int64_t>(), a.at("secret").get<std::string>()});
        served = 0;
    }
};

Backend& backend() {
    static Backend b = [] {
        Backend fresh;
        fresh.start();
        return fresh;
    }();
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Backend& b = backend();
    if (++b.served > 20000) b.start();
    const Call& call = Calls[data[0] % std::size(Calls)];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    httplib::Headers headers;
    if (call.signedIn) headers.emplace("Authorization", b.authorization);
    auto res = b.client->Post(call.path, headers, body, "application/json");
    if (!res) fault(std::string("no answer from ") + call.path + ": " + httplib::to_string(res.error()));
    if (res->status >= 500)
        fault(std::string(call.path) + " answered " + std::to_string(res->status) + ": " + res->body);
    json answer = json::parse(res->body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) fault(std::string(call.path) + " answered no JSON object");
    if (res->status != 200) {
        auto code = answer.find("error"), message = answer.find("message");
        if (res->status < 400 || code == answer.end() || !code->is_string() || message == answer.end() ||
            !message->is_string())
            fault(std::string(call.path) + " refused without a code and a message: " + res->body);
    }
    // The credentials' own reader, on the same bytes.
    (void)protocol::parseAuthorization(body);
    return 0;
}
