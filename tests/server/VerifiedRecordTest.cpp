// Verified records through the HTTP API: a distance or wheelie record sent with its ride's
// recording is re-simulated by the real game and marked verified on the board only when the
// ride reaches it; a changed, damaged or foreign recording is refused with the reason.
#include <cmath>
#include <fstream>
#include <iterator>

#include "server/Verifier.hpp"
#include "tests/apps/RunWheelie.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file's own check, so a changed file still reads as whole and only the ride can tell.
void resum(std::string& b) {
    std::uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i + 8 < b.size(); ++i) h = (h ^ static_cast<unsigned char>(b[i])) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) b[b.size() - 8 + i] = static_cast<char>(h >> (8 * i));
}

// The recording as if `account` had ridden it: the tagged field after the frames, set the way
// the game writes it for a signed-in rider.
std::string riddenBy(std::string b, std::int64_t account) {
    std::string field(1, '\x01');
    for (int i = 0; i < 8; ++i) field += static_cast<char>(static_cast<std::uint64_t>(account) >> (8 * i));
    b.insert(b.size() - 8, field);
    resum(b);
    return b;
}

struct Ride {
    std::string recording;
    json report;
};

Ride recordRide(const engine::testing::TempDir& dir, const std::string& name, const std::vector<std::string>& how) {
    const std::string file = dir.file(name + ".rec");
    std::vector<std::string> args{"--headless", "--profile", dir.file(name), "--record", file, "--report"};
    args.insert(args.end(), how.begin(), how.end());
    wheelie::testing::Run r = wheelie::testing::runWheelie(args, dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = wheelie::testing::linesOf(r.out);
    return {bytesOf(file), lines.empty() ? json() : json::parse(lines.back(), nullptr, false)};
}

class VerifiedTest : public ServerTest {
protected:
    static void SetUpTestSuite() {
        rides = new engine::testing::TempDir;
        endless =
            new Ride(recordRide(*rides, "endless", {"--mode", "endless", "--autopilot", "auto", "--seconds", "20"}));
        wheelie = new Ride(recordRide(*rides, "wheelie",
                                      {"--level", "1", "--bike", "8", "--autopilot", "wheelie", "--seconds", "20"}));
    }
    static void TearDownTestSuite() {
        delete endless;
        delete wheelie;
        delete rides;
        ServerTest::TearDownTestSuite();
    }
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        ServerConfig c;
        c.verify.game = WHEELIE_BINARY;
        start(c);
    }
    HttpReply sendRecord(const std::string& board, std::int64_t value, const std::string& recording,
                         const std::string& auth) {
        httplib::Client c("127.0.0.1", server_->port());
        c.set_read_timeout(60, 0);
        httplib::Headers h{{"Authorization", auth}};
        auto res = c.Post("/v1/records/" + board + "?value=" + std::to_string(value), h, recording,
                          "application/octet-stream");
        HttpReply r;
        if (!res) return r;
        r.status = res->status;
        r.body = json::parse(res->body, nullptr, false);
        return r;
    }
    json row(const std::string& board, std::int64_t account) {
        HttpReply b = request("GET", "/v1/boards/" + board);
        for (const json& e : b.body["entries"])
            if (e["account"] == account) return e;
        return json();
    }
    static engine::testing::TempDir* rides;
    static Ride *endless, *wheelie;
};
engine::testing::TempDir* VerifiedTest::rides = nullptr;
Ride* VerifiedTest::endless = nullptr;
Ride* VerifiedTest::wheelie = nullptr;

// The rides here are driven by the game's own plans: they reach their figures, and the board
// shows them as the autopilot's, never as verified.
TEST_P(VerifiedTest, AnAutopilotRideThatReachesThePostedFigureIsShownAsTheAutopilots) {
    ASSERT_TRUE(endless->report.is_object());
    const std::int64_t distance = endless->report["endless_distance"].get<std::int64_t>();
    ASSERT_GT(distance, 100);
    std::int64_t id = 0;
    const std::string auth = signUp("Rider", &id);
    const std::string own = riddenBy(endless->recording, id);

    HttpReply ok = sendRecord("distance", distance, own, auth);
    ASSERT_EQ(ok.status, 200) << ok.body.dump();
    EXPECT_FALSE(ok.body["verified"].get<bool>());
    EXPECT_TRUE(ok.body["autopilot"].get<bool>());
    EXPECT_EQ(row("distance", id)["value"], distance);
    EXPECT_EQ(row("distance", id)["verified"], false);
    EXPECT_EQ(row("distance", id)["autopilot"], true);

    // More than the ride went is refused, and the board keeps the figure.
    HttpReply more = sendRecord("distance", distance + 40, own, auth);
    EXPECT_EQ(more.status, 422);
    EXPECT_EQ(more.body["error"], "not_verified");
    EXPECT_NE(more.body["message"].get<std::string>().find("short of the posted"), std::string::npos)
        << more.body.dump();
    EXPECT_EQ(row("distance", id)["value"], distance);

    // A plain post past it is on the board, but no longer as the autopilot's.
    ASSERT_EQ(post("/v1/stats", {{"statistics", {{{"name", "distance"}, {"value", distance + 500}}}}}, auth).status,
              200);
    EXPECT_EQ(row("distance", id)["verified"], false);
    EXPECT_EQ(row("distance", id)["autopilot"], false);

    // An unverified rival shows without the mark.
    const std::string rival = signUp("Rival");
    ASSERT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 3}}}}}, rival).status, 200);

    ASSERT_TRUE(wheelie->report.is_object());
    const double longest = wheelie->report["ride_wheelie_record"].get<double>();
    ASSERT_GT(longest, 1.5) << wheelie->report.dump();
    const std::int64_t posted = static_cast<std::int64_t>(std::nearbyint(longest));
    HttpReply w = sendRecord("wheelie", posted, riddenBy(wheelie->recording, id), auth);
    ASSERT_EQ(w.status, 200) << w.body.dump();
    EXPECT_EQ(row("wheelie", id)["verified"], false);
    EXPECT_EQ(row("wheelie", id)["autopilot"], true);
    EXPECT_EQ(row("wheelie", id)["value"], posted);
    // The endless ride set no wheelie record: it cannot stand for one.
    EXPECT_EQ(sendRecord("wheelie", posted, own, auth).status, 422);
    HttpReply b = request("GET", "/v1/boards/wheelie");
    ASSERT_EQ(b.body["entries"].size(), 2u);
    EXPECT_EQ(b.body["entries"][1]["verified"], false);
    EXPECT_EQ(b.body["entries"][1]["autopilot"], false);
}

TEST_P(VerifiedTest, OnlyThePostersOwnRideCounts) {
    const std::int64_t distance = endless->report["endless_distance"].get<std::int64_t>();
    std::int64_t rider = 0, copier = 0;
    const std::string riderAuth = signUp("Rider", &rider);
    const std::string copierAuth = signUp("Copier", &copier);
    struct Case {
        const char* what;
        std::string recording;
        const char* says;
    } cases[] = {
        {"another account's ride", riddenBy(endless->recording, rider), "another account's ride"},
        {"a ride that names no account", endless->recording, "does not say which account"},
    };
    for (const Case& c : cases) {
        HttpReply r = sendRecord("distance", distance, c.recording, copierAuth);
        EXPECT_EQ(r.status, 422) << c.what << ": " << r.body.dump();
        EXPECT_NE(r.body.value("message", "").find(c.says), std::string::npos) << c.what << ": " << r.body.dump();
    }
    EXPECT_TRUE(db().statistics(copier).empty());
    // The same ride counts for the one who rode it.
    EXPECT_EQ(sendRecord("distance", distance, riddenBy(endless->recording, rider), riderAuth).status, 200);
}

TEST_P(VerifiedTest, AChangedDamagedOrForeignRecordingIsRefusedWithTheReason) {
    const std::int64_t distance = endless->report["endless_distance"].get<std::int64_t>();
    std::int64_t id = 0;
    const std::string auth = signUp("Cheat", &id);
    const std::string whole = riddenBy(endless->recording, id);
    ASSERT_GT(whole.size(), 40u);
    // The seed follows the magic, the version and the build hash: another seed, another road.
    std::string reseeded = whole;
    reseeded[20] = static_cast<char>(reseeded[20] ^ 0x01);
    resum(reseeded);
    std::string otherBuild = whole;
    otherBuild[12] = static_cast<char>(otherBuild[12] ^ 0x5a);
    resum(otherBuild);
    std::string flipped = whole;
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x10);
    struct Case {
        const char* name;
        std::string bytes;
        int status;
        const char* code;
        const char* says;
    } cases[] = {
        {"reseeded", reseeded, 422, "not_verified", "does not end where the recording says"},
        {"other build", otherBuild, 422, "not_verified", "another build of the game"},
        {"flipped", flipped, 422, "not_verified", "damaged"},
        {"cut short", whole.substr(0, whole.size() / 3), 422, "not_verified", "damaged"},
        {"not one", "just some text", 422, "not_verified", "not a ride recording"},
        {"empty", "", 400, "no_recording", "recording"},
        {"too large", std::string((4u << 20) + 1, 'x'), 413, "", ""},
    };
    for (const Case& c : cases) {
        HttpReply r = sendRecord("distance", distance, c.bytes, auth);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body.dump();
        if (!*c.code) continue;
        EXPECT_EQ(r.body["error"], c.code) << c.name;
        const std::string message = r.body.value("message", "");
        EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
        // The server's own file names stay its own.
        EXPECT_EQ(message.find("wheelie-verify"), std::string::npos) << message;
    }
    EXPECT_TRUE(db().statistics(id).empty());

    // Boards a recording cannot stand for, and calls without an account, are refused before any ride runs.
    EXPECT_EQ(sendRecord("rating", 10, whole, auth).body["error"], "not_verifiable");
    EXPECT_EQ(sendRecord("nosuch", 10, whole, auth).status, 404);
    EXPECT_EQ(sendRecord("distance", distance, whole, "Wheelie 99999:" + std::string(64, 'a')).status, 404);
    EXPECT_EQ(sendRecord("distance", -5, whole, auth).body["error"], "bad_value");

    // A server not given the game verifies nothing, and says so.
    start(ServerConfig{});
    EXPECT_EQ(sendRecord("distance", distance, whole, auth).body["error"], "verification_off");
}

INSTANTIATE_TEST_SUITE_P(Stores, VerifiedTest, ::testing::Values("sqlite", "postgres"), storeName);

// The reading of the game's answer, without a game.
TEST(JudgeReplay, ReadsTheReportAndTheGamesOwnRefusal) {
    const std::string good =
        R"({"replay_matched": true, "endless_distance": 812, "ride_wheelie_record": 0.000, "replay_account": 7, )"
        R"("replay_autopilot": ""})";
    const std::string wheelie = R"({"replay_matched": true, "replay_account": 7, "ride_wheelie_record": )";
    Verdict ridden = judgeReplay(0, "log line\n" + good + "\n", "", "distance", 812, 7);
    EXPECT_TRUE(ridden.verified);
    EXPECT_FALSE(ridden.autopilot);
    EXPECT_TRUE(judgeReplay(0, wheelie + "11.6}", "", "wheelie", 12, 7).verified);
    EXPECT_FALSE(judgeReplay(0, wheelie + "11.4}", "", "wheelie", 12, 7).verified);
    EXPECT_FALSE(judgeReplay(0, good, "", "distance", 813, 7).verified);
    // Whose ride it is, and who drove it.
    EXPECT_EQ(judgeReplay(0, good, "", "distance", 812, 8).code, "not_verified");
    EXPECT_EQ(judgeReplay(0, R"({"replay_matched": true, "endless_distance": 900})", "", "distance", 10, 7).code,
              "not_verified");
    Verdict plan = judgeReplay(
        0, R"({"replay_matched": true, "endless_distance": 900, "replay_account": 7, "replay_autopilot": "auto"})", "",
        "distance", 900, 7);
    EXPECT_TRUE(plan.autopilot);
    EXPECT_EQ(judgeReplay(0, R"({"replay_matched": false, "endless_distance": 900, "replay_account": 7})", "",
                          "distance", 10, 7)
                  .code,
              "not_verified");
    EXPECT_EQ(judgeReplay(0, "no report", "", "distance", 10, 7).code, "verifier_failed");
    Verdict refused = judgeReplay(1, "", "wheelie: the recording was made by another build\n", "distance", 10, 7);
    EXPECT_FALSE(refused.verified);
    EXPECT_EQ(refused.message, "the recording was made by another build");
}

} // namespace
} // namespace server::testing
