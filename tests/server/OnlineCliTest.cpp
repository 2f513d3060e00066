// `wheelie --online` as a player runs it, headless against race rooms on loopback: how the race
// came to its end is in the report, and a race without a result is not a success.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/RoomServer.hpp"
#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

using wheelie::testing::linesOf;
using wheelie::testing::runWheelie;

namespace {

std::unique_ptr<server::RoomServer> roomServer() {
    server::RoomServerConfig c;
    c.port = 0;
    auto s = std::make_unique<server::RoomServer>(c);
    std::string error;
    EXPECT_TRUE(s->start(error)) << error;
    s->startThread();
    return s;
}

nlohmann::json report(const wheelie::testing::Run& r) {
    auto lines = linesOf(r.out);
    if (lines.empty() || lines.back().empty() || lines.back()[0] != '{') return {};
    return nlohmann::json::parse(lines.back(), nullptr, false);
}

} // namespace

// Three riders at once, each alone in a room: one rides to the result, one is stopped by the
// time it was given, and one loses its server in the race. Alone, the finished one wins nothing.
TEST(OnlineCli, TheReportSaysWhetherTheRaceFinishedWasLeftOrLost) {
    engine::testing::TempDir dir;
    auto kept = roomServer(), doomed = roomServer();
    auto run = [&](const std::string& name, int port, const std::string& room, int seconds) {
        return runWheelie({"--headless", "--profile", dir.file(name), "--online", "127.0.0.1:" + std::to_string(port),
                           "--room", room, "--players", "1", "--autopilot", "pedal", "--report", "--seconds",
                           std::to_string(seconds)},
                          dir.file("home"));
    };
    wheelie::testing::Run finished, left, lost;
    std::thread a([&] { finished = run("a", kept->port(), "Solo", 100); });
    std::thread b([&] { left = run("b", kept->port(), "Short", 3); });
    std::thread c([&] { lost = run("c", doomed->port(), "Gone", 100); });
    // The third rider's room is there and its race has loaded: then its server is gone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (doomed->stats().rooms == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(doomed->stats().rooms, 1);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    doomed.reset();
    a.join(), b.join(), c.join();

    auto f = report(finished);
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    EXPECT_EQ(f.value("result", ""), "finished") << finished.out;
    EXPECT_EQ(f.value("place", -1), 1);
    EXPECT_EQ(f.value("raced", false), true);
    EXPECT_EQ(f.value("coins_earned", -1), 0) << "alone in the race: no winner's pay";
    EXPECT_EQ(f.value("won", true), false);
    EXPECT_EQ(f.value("munarvo", -1), 0);

    auto l = report(left);
    EXPECT_EQ(left.exitCode, 1) << left.err;
    EXPECT_EQ(l.value("result", ""), "left") << left.out;
    EXPECT_EQ(l.value("place", -1), 0);
    EXPECT_NE(l.value("reason", "").find("--seconds ran out"), std::string::npos) << left.out;
    EXPECT_NE(left.err.find("no race result (left)"), std::string::npos) << left.err;

    auto g = report(lost);
    EXPECT_EQ(lost.exitCode, 1) << lost.err;
    EXPECT_EQ(g.value("result", ""), "lost") << lost.out;
    EXPECT_EQ(g.value("raced", false), true);
    EXPECT_EQ(g.value("reason", ""), "The connection to the server was lost.") << lost.out;
    EXPECT_NE(lost.err.find("no race result (lost)"), std::string::npos) << lost.err;
}
