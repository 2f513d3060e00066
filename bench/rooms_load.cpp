// The race-room server under load on loopback: R rooms (100 by default) of four scripted
// clients, each sending its bicycle's state 20 times a second for S seconds (10 by default).
// The server runs on the main thread, the clients on four threads of their own. Reports the
// server's CPU time per room, each client's bytes per second up and down, and the delay from a
// client's state to the other clients (p50, p99), measured on this process's one clock.
//
//   build/bench/bench_rooms_load [--rooms=100] [--seconds=10]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/race/rooms/RoomClient.hpp"
#include "server/RoomServer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Riders stamp their states with this clock. It is steady, so setting the system's time during a
// run can't bend the delays.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Counts only the calling thread's CPU time. Call it from the main thread, the one that polls the
// server, or the clients' work gets into the server's figure.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// While the workers run, one of them alone polls and drives a given rider, so the fields need no
// lock.
struct Rider {
    net::RoomClient client;
    int room = 0;
    int view = 0;
    bool first = false;                   // makes the room the other three join
    // A view not seen before starts at 0, so its first state with a positive stamp is counted.
    std::map<int, std::int32_t> lastSeen; // per remote view, the newest sender stamp counted
};

// Shared by all threads and set by main alone, which goes from Connect to Race and then to Done.
// How far each rider has got in the set-up is kept in the worker's stage instead.
enum Phase { Connect, Join, Spawn, Race, Done };
std::atomic<int> phase{Connect};

} // namespace

int main(int argc, char** argv) {
    int rooms = 100;
    double seconds = 10;
    for (int i = 1; i < argc; ++i) {
        // Text that isn't a number reads as 0 and is raised to 1, so the divisions by rooms and by
        // time stay valid.
        if (std::strncmp(argv[i], "--rooms=", 8) == 0) rooms = std::max(1, std::atoi(argv[i] + 8));
        else if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::max(1.0, std::atof(argv[i] + 10));
    }
    server::RoomServerConfig config;
    config.port = 0;
    // Four clients a room and 16 to spare: 100 rooms give 416.
    config.maxClients = static_cast<std::size_t>(rooms) * 4 + 16;
    server::RoomServer srv(config);
    std::string error;
    if (!srv.start(error)) {
        std::fprintf(stderr, "bench_rooms_load: %s\n", error.c_str());
        return 1;
    }
    const int threads = 4;
    std::vector<std::vector<Rider*>> groups(threads);
    // Held by pointer because groups keeps raw pointers to the riders, which must stay good as
    // this vector grows.
    std::vector<std::unique_ptr<Rider>> riders;
    for (int r = 0; r < rooms * 4; ++r) {
        riders.push_back(std::make_unique<Rider>());
        riders.back()->room = r / 4;
        riders.back()->first = r % 4 == 0;
        // With four threads and four riders a room, each thread gets one rider of every room.
        // Rider 5, for example, is in room 1, on thread 1, and joins rather than creates.
        groups[r % threads].push_back(riders.back().get());
    }
    // One list per thread, so the workers add to them without a lock; main reads them only after
    // the joins.
    std::vector<std::vector<double>> delays(threads);
    std::atomic<int> ready{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (Rider* r : groups[t]) {
                net::RoomClientSettings s;
                s.port = srv.port();
                s.playerName = "bench";
                s.connectTimeoutMs = 20'000;
                std::string e;
                r->client.connect(s, e);
            }
            // Per rider: 0 waits for the connection, 2 has asked for its room, 3 has asked for its
            // bicycle, 4 is ready to race.
            std::vector<char> stage(groups[t].size(), 0);
            auto lastSend = Clock::now();
            while (phase != Done) {
                // Decided once per pass, so all riders of this thread send in the same pass. The
                // next 50 ms count from the actual send, so a late pass is not made up by a burst.
                bool sendNow = phase == Race && Clock::now() - lastSend >= std::chrono::milliseconds(50);
                if (sendNow) lastSend = Clock::now();
                for (std::size_t i = 0; i < groups[t].size(); ++i) {
                    Rider& r = *groups[t][i];
                    r.client.poll();
                    // A refusal at stage 2 asks to join again, which covers a join that came
                    // before the room was made.
                    for (auto& e : r.client.takeEvents())
                        if (e.kind == net::RoomEvent::Kind::Refused && stage[i] == 2)
                            r.client.joinRoom("bench-" + std::to_string(r.room));
                    if (stage[i] == 0 && r.client.connected()) {
                        // The first of the four makes the room; the others join it (and retry until it exists).
                        stage[i] = 2;
                        if (r.first) r.client.createRoom("bench-" + std::to_string(r.room));
                        else r.client.joinRoom("bench-" + std::to_string(r.room));
                    }
                    if (stage[i] == 2 && r.client.inRoom() && r.client.players().size() == 4) {
                        stage[i] = 3;
                        r.client.instantiate("mopo0", {}, {});
                    }
                    // Waits for all four bicycles, its own and the others', then finds its own
                    // view by owner; sending and skipping itself below both need that view.
                    if (stage[i] == 3 && r.client.objects().size() == 4) {
                        for (auto& [view, o] : r.client.objects())
                            if (o.owner == r.client.localPlayer()) r.view = view;
                        stage[i] = 4;
                        ++ready;
                    }
                    if (phase == Race) {
                        // Only the low 31 bits of the clock are sent, so the stamp fits a signed
                        // 32-bit field and is never negative.
                        if (sendNow)
                            r.client.sendState(r.view, static_cast<std::int32_t>(nowMs() & 0x7fffffff), {1, 2, 3}, {},
                                               {4, 0, 0});
                        for (auto& [view, o] : r.client.objects()) {
                            if (view == r.view) continue;
                            const auto* q = r.client.states(view);
                            if (!q || q->empty()) continue;
                            std::int32_t& seen = r.lastSeen[view];
                            // The same states can be met again on later passes; only stamps above
                            // the newest counted add a delay. A state stamped 1000 and received at
                            // 1007 adds 7 ms.
                            for (auto& st : *q)
                                if (st.senderMs > seen) {
                                    seen = st.senderMs;
                                    delays[t].push_back(
                                        static_cast<double>((st.receivedMs & 0x7fffffff) - st.senderMs));
                                }
                        }
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });

    // Set-up: every rider in its room with its bicycle.
    auto setupEnd = Clock::now() + std::chrono::seconds(60);
    while (ready < rooms * 4 && Clock::now() < setupEnd) srv.poll(1);
    if (ready < rooms * 4) {
        std::fprintf(stderr, "bench_rooms_load: only %d of %d riders got into their rooms\n", ready.load(), rooms * 4);
        // The workers leave their loop only on Done, and must be joined before returning:
        // destroying a joinable std::thread ends the program.
        phase = Done;
        for (auto& w : workers) w.join();
        return 1;
    }
    // Totals so far, subtracted at the end so that the set-up traffic stays out of the rates.
    std::uint64_t upStart = 0, downStart = 0;
    for (auto& r : riders) upStart += r->client.bytesSent(), downStart += r->client.bytesReceived();
    auto statsStart = srv.stats();
    phase = Race;
    double cpu0 = threadCpuSeconds();
    auto t0 = Clock::now();
    while (Clock::now() - t0 < std::chrono::duration<double>(seconds)) srv.poll(1);
    // Read before the workers are stopped, so waiting for them counts neither as CPU nor as wall
    // time.
    double cpu = threadCpuSeconds() - cpu0;
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    phase = Done;
    for (auto& w : workers) w.join();
    auto st = srv.stats();
    std::uint64_t up = 0, down = 0;
    for (auto& r : riders) up += r->client.bytesSent(), down += r->client.bytesReceived();
    std::vector<double> all;
    for (auto& d : delays) all.insert(all.end(), d.begin(), d.end());
    std::sort(all.begin(), all.end());
    // Needs the sorted list. Of 10 delays, p50 takes index 5 and p99 index 9; the cap keeps the
    // index inside the list, and -1 means nothing was measured.
    auto pct = [&](double p) {
        return all.empty()
                   ? -1.0
                   : all[std::min(all.size() - 1, static_cast<std::size_t>(p * static_cast<double>(all.size())))];
    };
    const double clients = rooms * 4.0;
    // Rates use the measured wall time, not the seconds asked for. With 100 rooms, 2 s of CPU in
    // 10 s is 20 % and 2 ms per room second.
    std::printf(
        "{\"rooms\": %d, \"clients\": %d, \"seconds\": %.1f, \"server_cpu_percent\": %.2f, "
        "\"server_cpu_ms_per_room_second\": %.4f, "
        "\"up_bytes_per_client_second\": %.0f, \"down_bytes_per_client_second\": %.0f, \"states_measured\": %zu, "
        "\"delay_p50_ms\": %.1f, \"delay_p99_ms\": %.1f, \"server_packets\": %llu, \"dropped\": %llu}\n",
        rooms, static_cast<int>(clients), wall, 100.0 * cpu / wall, 1000.0 * cpu / wall / rooms,
        static_cast<double>(up - upStart) / clients / wall, static_cast<double>(down - downStart) / clients / wall,
        all.size(), pct(0.5), pct(0.99), static_cast<unsigned long long>(st.packetsIn - statsStart.packetsIn),
        static_cast<unsigned long long>(st.dropped));
    return 0;
}
