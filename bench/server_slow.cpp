// Health answers on the leaderboard server while slow clients are held: 1 000 connections (by
// default), spread over 40 loopback addresses, each trickling a request head a byte every 3 s.
// Reports health's p50/p99/max latency with none held and with them held, and their ratio.
//
//   build/bench/bench_server_slow [--slow=1000] [benchmark flags]
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "server/Server.hpp"
#include "tests/engine/store/TempDir.hpp"
#include "tests/server/SlowClient.hpp"

namespace {

using Clock = std::chrono::steady_clock;
int slow = 1000;
double idleP99 = 0;

void health(benchmark::State& state) {
    const int held = static_cast<int>(state.range(0));
    engine::testing::TempDir dir;
    server::ServerConfig config;
    config.port = 0;
    config.requestSeconds = 600; // the slow clients stay for the whole run
    server::LeaderboardServer srv(config, server::openDatabase(dir.file("slow.db")));
    std::string error;
    if (!srv.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<int> fds;
    for (int i = 0; i < held; ++i) {
        int fd = server::testing::slowClient(srv.port(), 2 + i / 25, "G");
        if (fd >= 0) fds.push_back(fd);
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            for (int fd : fds) send(fd, "E", 1, MSG_NOSIGNAL);
            for (int i = 0; i < 30 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::vector<double> ms;
    int failed = 0;
    for (auto _ : state) {
        httplib::Client c("127.0.0.1", srv.port());
        c.set_read_timeout(5, 0);
        auto t0 = Clock::now();
        auto res = c.Get("/v1/health");
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!res || res->status != 200) ++failed;
    }
    done = true;
    trickle.join();
    for (int fd : fds) close(fd);
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms.empty() ? 0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
    };
    state.counters["held"] = static_cast<double>(fds.size());
    state.counters["failed"] = failed;
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
    if (held == 0) idleP99 = at(0.99);
    else if (idleP99 > 0) state.counters["p99_vs_idle"] = at(0.99) / idleP99;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--slow=", 7) == 0) slow = std::atoi(argv[i] + 7);
        else rest.push_back(argv[i]);
    }
    // Each slow client is a descriptor here and one in the server.
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }
    benchmark::RegisterBenchmark("health/idle", health)->Arg(0)->Iterations(300)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("health/slow_clients_held", health)
        ->Arg(slow)
        ->Iterations(300)
        ->Unit(benchmark::kMillisecond);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
