// `wheelie board show` as a player runs it, against a wheelie-server on loopback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"
#include "server/Server.hpp"
#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

using wheelie::testing::linesOf;
using wheelie::testing::runWheelie;

namespace {

struct BoardCli : ::testing::Test {
    engine::testing::TempDir dir;
    std::unique_ptr<server::LeaderboardServer> srv;
    std::string profile = dir.file("profile");
    void SetUp() override {
        server::ServerConfig c;
        c.port = 0;
        srv = std::make_unique<server::LeaderboardServer>(c, server::openSqlite(dir.file("server.db")));
        std::string error;
        ASSERT_TRUE(srv->start(error)) << error;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(srv->port()); }
    void setProfile(const std::function<void(engine::Store&)>& fill) {
        engine::Log log;
        log.setEcho(false);
        auto store = engine::openSqliteStore(profile + "/progress.db", log);
        fill(*store);
    }
    wheelie::testing::Run board(const std::string& which, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"board", "show", which, "--profile", profile};
        args.insert(args.end(), more.begin(), more.end());
        return runWheelie(args, dir.file("home"));
    }
};

TEST_F(BoardCli, ShowsTheOwnLineAndTheTopRowsAndARenameKeepsTheAccount) {
    auto& db = srv->database();
    db.updateStatistics(db.createAccount("Rival", "x"), {{"wheelie", 2000}});
    setProfile([](engine::Store& s) {
        s.setString("myname", "Zodirevode7");
        s.setFloat("myrecord", 1234.6f);
    });
    auto r = board("wheelie", {"--server", url()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(linesOf(r.out),
              (std::vector<std::string>{"My score: 1,235Km", " 1 Rival: 2,0Km", " 2 Zodirevode7: 1,235Km"}));

    setProfile([](engine::Store& s) { s.setString("myname", "Uusi"); });
    // The server address can come from the profile's setting as well.
    setProfile([&](engine::Store& s) { s.setString("leaderboardserver", url()); });
    r = board("wheelie");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(linesOf(r.out)[2], " 2 Uusi: 1,235Km");
    EXPECT_EQ(db.accountCount(), 2);
    // The secret stays in the profile: never on the screen.
    EXPECT_EQ(r.out.find("secret"), std::string::npos);
}

TEST_F(BoardCli, BadUrlsUnreachableServersAndServerErrorsAreOneLineAndFail) {
    setProfile([](engine::Store& s) {
        s.setString("myname", "Tester");
        s.setInt("combo", 1);
        s.setInt("munarvo", 20'000'000);
        s.setFloat("endlessrecord2a", 2'000'000.0f);
    });
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* says;
    } cases[] = {
        {{"board", "show", "speed"}, 2, "unknown board 'speed'"},
        {{"board", "list"}, 2, "unknown board action"},
        {{"board", "show", "combo", "--server", "ftp://127.0.0.1"}, 2, "does not start with http://"},
        {{"board", "show", "combo", "--server", "http://127.0.0.1:1"}, 1, "Leaderboard unavailable"},
        {{"board", "show", "distance", "--server", url()}, 1, "HTTP 400 bad_value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--profile", profile});
        auto r = runWheelie(args, dir.file("home"));
        EXPECT_EQ(r.exitCode, c.exit) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(linesOf(r.err).size() <= 2, true) << r.err;
    }
    // combo 1 is not posted, and the board is still shown.
    auto r = board("combo", {"--server", url()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(linesOf(r.out), (std::vector<std::string>{"", "(no one on this board yet)"}));
    // The rating board is the room server's: the own points are shown, never posted.
    r = board("rating", {"--server", url()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(linesOf(r.out), (std::vector<std::string>{"My score: 20000000", "(no one on this board yet)"}));
}

} // namespace

namespace {

// `--recording FILE`: the record goes up with the ride that set it and the server re-simulates
// it. The ride here is the autopilot's, so the row says so, never "(verified)"; a recording that
// does not reach the record, or was ridden before the profile had an account, is refused with
// the server's reason and nothing is posted.
TEST_F(BoardCli, ARecordSentWithItsRideIsShownAsTheAutopilotsWhenAPlanRodeIt) {
    server::ServerConfig c;
    c.port = 0;
    c.verify.game = WHEELIE_BINARY;
    srv = std::make_unique<server::LeaderboardServer>(c, server::openSqlite(dir.file("verified.db")));
    std::string error;
    ASSERT_TRUE(srv->start(error)) << error;
    const std::string before = dir.file("before.rec");
    ASSERT_EQ(runWheelie({"--headless", "--profile", profile, "--mode", "endless", "--autopilot", "auto", "--seconds",
                          "5", "--record", before},
                         dir.file("home"))
                  .exitCode,
              0);
    // Signed in once, the profile's rides carry its account.
    setProfile([&](engine::Store& s) {
        s.setString("myname", "Verifier");
        s.setString("leaderboardserver", url());
    });
    ASSERT_EQ(board("distance").exitCode, 0);
    const std::string rec = dir.file("ride.rec");
    auto ride = runWheelie({"--headless", "--profile", profile, "--mode", "endless", "--autopilot", "auto", "--seconds",
                            "15", "--record", rec, "--report"},
                           dir.file("home"));
    ASSERT_EQ(ride.exitCode, 0) << ride.err;
    ASSERT_FALSE(linesOf(ride.out).empty());
    const auto report = nlohmann::json::parse(linesOf(ride.out).back());
    const float distance = report["endless_distance"].get<float>();
    ASSERT_GT(distance, 100);
    // The profile's record is the ride's distance, as the run's end stores it.
    setProfile([&](engine::Store& s) {
        s.setString("myname", "Verifier");
        s.setFloat("endlessrecord2a", distance);
    });
    auto r = board("distance", {"--server", url(), "--recording", rec});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_NE(lines[1].find("Verifier: "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("(autopilot)"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("(verified)"), std::string::npos) << lines[1];

    // The ride from before the sign-in names no account.
    r = board("distance", {"--server", url(), "--recording", before});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("does not say which account rode it"), std::string::npos) << r.err;

    // A record past what the ride went.
    setProfile([](engine::Store& s) { s.setFloat("endlessrecord2a", 99999.0f); });
    r = board("distance", {"--server", url(), "--recording", rec});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the record was not verified: the re-simulated ride reached"), std::string::npos) << r.err;
    auto entries = srv->database().readBoard("distance", 0, 10).entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value, static_cast<std::int64_t>(distance));
}

} // namespace
