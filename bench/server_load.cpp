// wheelie-server under load on loopback: N clients (64 by default), each with an account of its
// own, post a climbing record and read the top 50 in turn for S seconds (30 by default), on
// SQLite and on PostgreSQL. Reports requests per second, p50/p99 latency and lost updates:
// every accepted post must be in the store at the end, and each account's value must be its
// last accepted one.
//
//   build/bench/bench_server_load [--seconds=30] [--clients=64] [benchmark flags]
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/Server.hpp"
#include "tests/engine/store/TempDir.hpp"
#include "tests/server/TempPostgres.hpp"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Both this and clients are set in main before any benchmark runs and only read afterwards, so the
// client threads need no lock for them.
double seconds = 30;
// The first few failures are shown, so a run with errors says what they were.
std::atomic<int> shown{0};
int clients = 64;

struct ClientResult {
    std::int64_t account = 0;
    std::string auth;
    std::int64_t accepted = 0, lastValue = 0, reads = 0, errors = 0;
    std::vector<double> latencyMs, postMs, readMs;
};

void load(benchmark::State& state, const std::string& where) {
    server::ServerConfig config;
    config.port = 0;
    config.updateLimit = 0; // the limit guards players; here it would only measure itself
    config.signupLimit = 0;
    config.threads = clients + 8;
    // Every client here comes from loopback; the cap per address guards against one player
    // holding the server's sockets, and at its default it would refuse half of them.
    config.connectionsPerAddress = clients + 8;
    server::LeaderboardServer srv(config, server::openDatabase(where));
    std::string error;
    if (!srv.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<ClientResult> results(static_cast<std::size_t>(clients));
    for (int i = 0; i < clients; ++i) {
        httplib::Client c("127.0.0.1", srv.port());
        auto r = c.Post("/v1/signin", json{{"title", "wheelie"}, {"name", "bench" + std::to_string(i)}}.dump(),
                        "application/json");
        if (!r || r->status != 200) {
            state.SkipWithError("sign-up failed");
            return;
        }
        json b = json::parse(r->body);
        results[i].account = b["account"];
        results[i].auth = "Wheelie " + std::to_string(results[i].account) + ":" + b["secret"].get<std::string>();
    }

    for (auto _ : state) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                ClientResult& me = results[i];
                httplib::Client c("127.0.0.1", srv.port());
                c.set_keep_alive(true);
                c.set_tcp_nodelay(true);
                c.set_read_timeout(30, 0);
                httplib::Headers h = {{"Authorization", me.auth}};
                std::int64_t value = 0;
                for (int n = 0; Clock::now() < deadline; ++n) {
                    auto t0 = Clock::now();
                    bool ok;
                    const bool posting = n % 2 == 0;
                    if (posting) {
                        ++value;
                        auto r = c.Post("/v1/stats", h,
                                        json{{"statistics", {{{"name", "distance"}, {"value", value}}}}}.dump(),
                                        "application/json");
                        ok = r && r->status == 200;
                        if (!ok && shown++ < 5)
                            std::fprintf(stderr, "post failed: %s\n",
                                         r ? std::to_string(r->status).c_str() : httplib::to_string(r.error()).c_str());
                        if (ok) {
                            ++me.accepted;
                            me.lastValue = value;
                        }
                    } else {
                        auto r = c.Get("/v1/boards/distance?start=0&max=50");
                        ok = r && r->status == 200;
                        if (!ok && shown++ < 5)
                            std::fprintf(stderr, "read failed: %s\n",
                                         r ? std::to_string(r->status).c_str() : httplib::to_string(r.error()).c_str());
                        if (ok) ++me.reads;
                    }
                    // A refusal comes back fast and would flatter the rate: only answers count.
                    if (!ok) ++me.errors;
                    else {
                        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                        me.latencyMs.push_back(ms);
                        (posting ? me.postMs : me.readMs).push_back(ms);
                    }
                }
            });
        for (auto& t : threads) t.join();
    }

    // Every accepted post accounted for.
    std::int64_t lost = 0, posts = 0, reads = 0, errors = 0;
    std::vector<double> all, postMs, readMs;
    for (const ClientResult& r : results) {
        postMs.insert(postMs.end(), r.postMs.begin(), r.postMs.end());
        readMs.insert(readMs.end(), r.readMs.begin(), r.readMs.end());
        posts += r.accepted;
        reads += r.reads;
        errors += r.errors;
        all.insert(all.end(), r.latencyMs.begin(), r.latencyMs.end());
        auto account = srv.database().findAccount(r.account);
        std::int64_t stored = 0;
        for (auto& [name, v] : srv.database().statistics(r.account))
            if (name == "distance") stored = v;
        lost += std::max<std::int64_t>(0, r.accepted - (account ? account->updates : 0));
        if (stored != r.lastValue) ++lost;
    }
    auto pct = [](std::vector<double>& ms, double p) {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1))];
    };
    state.counters["req_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_ms"] = pct(all, 0.50);
    state.counters["p99_ms"] = pct(all, 0.99);
    state.counters["post_p99_ms"] = pct(postMs, 0.99);
    state.counters["read_p99_ms"] = pct(readMs, 0.99);
    state.counters["posts"] = static_cast<double>(posts);
    state.counters["reads"] = static_cast<double>(reads);
    state.counters["errors"] = static_cast<double>(errors);
    state.counters["lost_updates"] = static_cast<double>(lost);
    state.counters["clients"] = clients;
}

void BM_ServerLoad_Sqlite(benchmark::State& state) {
    engine::testing::TempDir dir;
    load(state, dir.file("bench.db"));
}

void BM_ServerLoad_Postgres(benchmark::State& state) {
    server::testing::TempPostgres pg(true);
    if (!pg.running()) {
        state.SkipWithError(("PostgreSQL could not start: " + pg.skipReason()).c_str());
        return;
    }
    load(state, pg.freshDatabase());
}

// One iteration is already a run of the full length. The figures rely on that: req_per_s divides
// by a single duration, and values restart at 1 in each iteration. Real time is used because the
// main thread mostly waits in join.
BENCHMARK(BM_ServerLoad_Sqlite)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerLoad_Postgres)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // Our own flags first; the rest are Google Benchmark's.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::max(1.0, std::atof(argv[i] + 10));
        else if (std::strncmp(argv[i], "--clients=", 10) == 0) clients = std::max(1, std::atoi(argv[i] + 10));
        else rest.push_back(argv[i]);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    // Sees only the arguments left over after Initialize has taken its own, so a mistyped flag
    // stops the program before any load is run.
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
