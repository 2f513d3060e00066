// The leaderboard service through its HTTP API, on both stores.
#include <thread>

#include "server/Secrets.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

using ApiTest = ServerTest;

// Follows one account from its first sign-in, which makes it, through a second sign-in with its
// credentials, to calls whose credentials are wrong in four different ways. The plain secret is
// read from the reply and the rest of the test builds on it, which is why the early checks are
// ASSERTs.
TEST_P(ApiTest, AnAccountIsItsIdAndSecretAndTheServerKeepsOnlyAHash) {
    HttpReply made = post("/v1/signin", {{"title", "wheelie"}, {"name", "Zodirevode7"}});
    ASSERT_EQ(made.status, 200);
    EXPECT_TRUE(made.body["created"].get<bool>());
    const std::int64_t id = made.body["account"];
    const std::string secret = made.body["secret"];
    ASSERT_TRUE(net::protocol::wellFormedSecret(secret));
    auto stored = db().findAccount(id);
    ASSERT_TRUE(stored);
    // Comparing with a fresh hashSecret(secret) works only because the same secret gives the same
    // hash each time. A salt drawn anew on each call would break this line and the lookup it
    // stands for.
    EXPECT_EQ(stored->secretHash, hashSecret(secret));
    EXPECT_EQ(stored->secretHash.find(secret), std::string::npos);

    // The credentials have the form "Wheelie <id>:<secret>". The sign-in below sends no name with
    // them, since the account is already known, and must return the same id with created false.
    const std::string auth = "Wheelie " + std::to_string(id) + ":" + secret;
    HttpReply again = post("/v1/signin", {{"title", "wheelie"}}, auth);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["account"], id);
    EXPECT_FALSE(again.body["created"].get<bool>());

    // Only the first character changes, and to another letter that a secret may hold, so the text
    // keeps its length and form. That is what separates wrong_secret from the bad_credentials of
    // ":short".
    std::string wrong = secret;
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    struct Case {
        std::string auth;
        int status;
        std::string code;
    } cases[] = {
        {"Wheelie " + std::to_string(id) + ":" + wrong, 401, "wrong_secret"},
        {"Wheelie " + std::to_string(id) + ":short", 401, "bad_credentials"},
        {"Basic " + std::to_string(id) + ":" + secret, 401, "bad_credentials"},
        {"Wheelie " + std::to_string(id + 1000) + ":" + secret, 404, "unknown_account"},
    };
    // Each header is tried on two calls, so signing in and posting must judge credentials alike.
    // The stats body is a valid one, which leaves the credentials as the sole reason to refuse it.
    for (const Case& c : cases) {
        HttpReply r = post("/v1/signin", {{"title", "wheelie"}}, c.auth);
        EXPECT_EQ(r.status, c.status) << c.auth;
        EXPECT_EQ(r.body["error"], c.code) << c.auth;
        HttpReply s = post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 50}}}}}, c.auth);
        EXPECT_EQ(s.status, c.status) << c.auth;
    }
    EXPECT_EQ(post("/v1/signin", {{"title", "other"}, {"name", "X"}}).body["error"], "unknown_title");
    // Four posts of wheelie 50 were turned away above, and an empty list shows that none reached
    // the store.
    EXPECT_TRUE(db().statistics(id).empty());
}

// Names are not unique and prove nothing: the id and its secret decide whose account a call
// touches. Both Bobs post to the same board, so a mix-up would show in the entries' ids and
// values.
TEST_P(ApiTest, ASecondPlayerWithTheSameNameGetsAnAccountOfTheirOwn) {
    std::int64_t first = 0, second = 0;
    std::string a = signUp("Bob", &first);
    std::string b = signUp("Bob", &second);
    ASSERT_NE(first, second);
    ASSERT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 500}}}}}, a).status, 200);
    ASSERT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 900}}}}}, b).status, 200);
    // Bob the second, trying the first Bob's account with his own secret.
    std::string forged = "Wheelie " + std::to_string(first) + b.substr(b.find(':'));
    EXPECT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 99999}}}}}, forged).status, 401);
    EXPECT_EQ(post("/v1/name", {{"name", "Hijacked"}}, forged).status, 401);

    // Read without credentials, as boards are open to everyone. The order 900 then 500 also shows
    // that the refused 99999 did not reach the first Bob's entry.
    HttpReply board = request("GET", "/v1/boards/wheelie");
    ASSERT_EQ(board.status, 200);
    ASSERT_EQ(board.body["entries"].size(), 2u);
    EXPECT_EQ(board.body["entries"][0]["account"], second);
    EXPECT_EQ(board.body["entries"][0]["value"], 900);
    EXPECT_EQ(board.body["entries"][1]["account"], first);
    EXPECT_EQ(board.body["entries"][1]["value"], 500);
    // The refused rename would have left "Hijacked" here.
    EXPECT_EQ(db().findAccount(first)->name, "Bob");

    // Two Bobs on a board are told apart by their account ids; a name of one's own has no tag,
    // and the tag goes once the other Bob takes a new name.
    std::string c = signUp("Carol");
    // Carol's 700 falls between the Bobs' 900 and 500, so the entries are second Bob, Carol, first
    // Bob. The tag checks below rely on those three positions.
    ASSERT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 700}}}}}, c).status, 200);
    board = request("GET", "/v1/boards/wheelie");
    ASSERT_EQ(board.body["entries"].size(), 3u);
    EXPECT_EQ(board.body["entries"][0]["tag"], "#" + std::to_string(second));
    EXPECT_EQ(board.body["entries"][1]["tag"], "");
    EXPECT_EQ(board.body["entries"][2]["tag"], "#" + std::to_string(first));
    ASSERT_EQ(post("/v1/name", {{"name", "Bobby"}}, a).status, 200);
    board = request("GET", "/v1/boards/wheelie");
    // Both remaining tags must go, also that of the Bob who kept his name, so a tag has to follow
    // the names as they are now and not as they were when the values were posted.
    for (const json& e : board.body["entries"]) EXPECT_EQ(e["tag"], "") << e.dump();
}

// Records belong to the account id, so a new name must appear on values posted under the old one.
// The two statistics go in one request, and both must still be there after the rename.
TEST_P(ApiTest, ARenameKeepsTheAccountAndItsRecords) {
    std::int64_t id = 0;
    std::string a = signUp("Old", &id);
    ASSERT_EQ(post("/v1/stats",
                   {{"statistics", {{{"name", "combo"}, {"value", 7}}, {{"name", "distance"}, {"value", 40}}}}}, a)
                  .status,
              200);
    // The name holds a letter outside ASCII, so this also checks that UTF-8 survives the request,
    // the store and both ways of reading it back.
    ASSERT_EQ(post("/v1/name", {{"name", "Uusi nimi ä"}}, a).status, 200);
    HttpReply me = request("GET", "/v1/account", {}, a);
    EXPECT_EQ(me.body["account"], id);
    EXPECT_EQ(me.body["name"], "Uusi nimi ä");
    EXPECT_EQ(me.body["statistics"]["combo"], 7);
    EXPECT_EQ(me.body["statistics"]["distance"], 40);
    EXPECT_EQ(request("GET", "/v1/boards/combo").body["entries"][0]["name"], "Uusi nimi ä");
    // A board keeps the best: a lower post leaves it.
    ASSERT_EQ(post("/v1/stats", {{"statistics", {{{"name", "combo"}, {"value", 3}}}}}, a).status, 200);
    EXPECT_EQ(request("GET", "/v1/boards/combo").body["entries"][0]["value"], 7);
}

// A table of refusals run against one account that holds a single good value. The replies are
// checked row by row, and the store once at the end, where a write by any row would show.
TEST_P(ApiTest, EveryBadInputIsRefusedWithItsErrorAndNothingIsWritten) {
    std::int64_t id = 0;
    std::string a = signUp("Keeper", &id);
    ASSERT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 100}}}}}, a).status, 200);
    // Counted after the sign-up, so that the refused sign-ins in the table can be shown to have
    // made no account.
    const std::int64_t accounts = db().accountCount();

    // Builds a body with one statistic. The value is a json and not an integer, which lets the
    // table send fractions and text through the same helper.
    auto stat = [](const char* name, json value) {
        return json{{"statistics", {{{"name", name}, {"value", value}}}}}.dump();
    };
    // A row that pairs a good value with a bad one posts wheelie 400, above the stored 100, so a
    // half-done write would be visible at the end. The huge value is written as raw text:
    // 18446744073709551615 is past the signed 64-bit range and must be refused, not wrapped round
    // to a negative number. Limits are tried one step beyond, such as 25 characters for a name or
    // max=101 for a board read.
    struct Case {
        const char* what;
        std::string method, path, body;
        bool withAuth;
        int status;
        const char* code;
    } cases[] = {
        {"value above the board's range", "POST", "/v1/stats", stat("wheelie", 1'000'001), true, 400, "bad_value"},
        {"negative value", "POST", "/v1/stats", stat("distance", -5), true, 400, "bad_value"},
        {"combo past its range", "POST", "/v1/stats", stat("combo", 100'001), true, 400, "bad_value"},
        {"fractional value", "POST", "/v1/stats", stat("combo", 2.5), true, 400, "bad_value"},
        {"value as text", "POST", "/v1/stats", stat("combo", "12"), true, 400, "bad_value"},
        // Rating points are the room server's figure from the races it ranked, never a client's.
        {"rating points from a client", "POST", "/v1/stats", stat("rating", 40), true, 403, "server_kept"},
        {"a good value with rating points", "POST", "/v1/stats",
         json{{"statistics", {{{"name", "wheelie"}, {"value", 400}}, {{"name", "rating"}, {"value", 50}}}}}.dump(),
         true, 403, "server_kept"},
        {"huge value", "POST", "/v1/stats", R"({"statistics":[{"name":"wheelie","value":18446744073709551615}]})", true,
         400, "bad_value"},
        {"unknown board", "POST", "/v1/stats", stat("speed", 10), true, 400, "unknown_board"},
        {"a good and a bad value", "POST", "/v1/stats",
         json{{"statistics", {{{"name", "wheelie"}, {"value", 400}}, {{"name", "combo"}, {"value", -1}}}}}.dump(), true,
         400, "bad_value"},
        {"no statistics", "POST", "/v1/stats", R"({"statistics":[]})", true, 400, "bad_request"},
        {"not JSON", "POST", "/v1/stats", "wheelie=5", true, 400, "bad_json"},
        {"no credentials", "POST", "/v1/stats", stat("wheelie", 400), false, 401, "no_credentials"},
        {"empty name", "POST", "/v1/name", R"({"name":""})", true, 400, "bad_name"},
        {"name of 25 characters", "POST", "/v1/name", R"({"name":"abcdefghijklmnopqrstuvwxy"})", true, 400, "bad_name"},
        {"name with a newline", "POST", "/v1/name", R"({"name":"Bob\nAdmin"})", true, 400, "bad_name"},
        {"name with a tab", "POST", "/v1/name", R"({"name":"Bob\tX"})", true, 400, "bad_name"},
        {"name with a C1 control", "POST", "/v1/name", R"({"name":"Bob\u0085"})", true, 400, "bad_name"},
        {"name that is not text", "POST", "/v1/name", R"({"name":5})", true, 400, "bad_request"},
        // Names that read as another player's: they show nothing, or turn the text around.
        {"name with a right-to-left override", "POST", "/v1/name", R"({"name":"Bob\u202Enimda"})", true, 400,
         "bad_name"},
        {"name with a zero-width space", "POST", "/v1/name", R"({"name":"Bo\u200Bb"})", true, 400, "bad_name"},
        {"name with a right-to-left isolate", "POST", "/v1/name", R"({"name":"Bob\u2067"})", true, 400, "bad_name"},
        {"name with a byte order mark", "POST", "/v1/name", R"({"name":"\uFEFFBob"})", true, 400, "bad_name"},
        {"name with a soft hyphen", "POST", "/v1/name", R"({"name":"Bo\u00ADb"})", true, 400, "bad_name"},
        {"name with a Hangul filler", "POST", "/v1/name", R"({"name":"\u3164"})", true, 400, "bad_name"},
        {"name with a tag character", "POST", "/v1/name", R"({"name":"Bob\uDB40\uDC41"})", true, 400, "bad_name"},
        {"new account with a zero-width joiner", "POST", "/v1/signin", R"({"title":"wheelie","name":"Bo\u200Db"})",
         false, 400, "bad_name"},
        {"new account with an empty name", "POST", "/v1/signin", R"({"title":"wheelie","name":""})", false, 400,
         "bad_name"},
        {"new account with a long name", "POST", "/v1/signin",
         R"({"title":"wheelie","name":"1234567890123456789012345"})", false, 400, "bad_name"},
        {"oversized body", "POST", "/v1/stats", std::string(net::protocol::MaxBodyBytes + 1, ' '), true, 413,
         "body_too_large"},
        {"oversized sign-in", "POST", "/v1/signin", std::string(net::protocol::MaxBodyBytes * 4, 'x'), false, 413,
         "body_too_large"},
        {"unknown board read", "GET", "/v1/boards/speed", "", false, 404, "unknown_board"},
        {"board read past its size", "GET", "/v1/boards/wheelie?max=101", "", false, 400, "bad_request"},
        {"board read from a negative position", "GET", "/v1/boards/wheelie?start=-1", "", false, 400, "bad_request"},
        {"board read with a word", "GET", "/v1/boards/wheelie?max=ten", "", false, 400, "bad_request"},
        {"unknown operation", "POST", "/v1/admin", "{}", true, 404, "not_found"},
    };
    for (const Case& c : cases) {
        // Rows without withAuth send an empty credentials string. For the "no credentials" row
        // that is the point, while the sign-ins and board reads must fail for their own reason.
        HttpReply r = request(c.method, c.path, c.body, c.withAuth ? a : "");
        EXPECT_EQ(r.status, c.status) << c.what;
        // ASSERT because value() on a json that is not an object throws, which would end the test
        // without saying which row it was.
        ASSERT_TRUE(r.body.is_object()) << c.what;
        EXPECT_EQ(r.body.value("error", ""), c.code) << c.what;
        EXPECT_FALSE(r.body.value("message", "").empty()) << c.what;
    }
    auto stored = db().findAccount(id);
    EXPECT_EQ(stored->name, "Keeper");
    // The one update is the wheelie 100 at the top, so a refused request must not raise the
    // account's count either.
    EXPECT_EQ(stored->updates, 1);
    EXPECT_EQ(db().statistics(id), (std::vector<std::pair<std::string, std::int64_t>>{{"wheelie", 100}}));
    EXPECT_EQ(db().accountCount(), accounts);
}

// Posts and renames draw on one allowance per account: 29 posts and one rename fill it, and then
// both kinds are refused. Signing up takes nothing from it, or the 30th update would already fail.
TEST_P(ApiTest, MoreThanThirtyUpdatesInTwoMinutesAreRefusedWithRetryAfter) {
    std::int64_t id = 0;
    std::string a = signUp("Eager", &id);
    std::string other = signUp("Calm");
    for (int i = 1; i <= 29; ++i)
        ASSERT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 100 + i}}}}}, a).status, 200) << i;
    ASSERT_EQ(post("/v1/name", {{"name", "Eager2"}}, a).status, 200); // the 30th update
    HttpReply refused = post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 5000}}}}}, a);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "too_many_updates");
    // Checked before std::stoi, which throws on empty text.
    ASSERT_FALSE(refused.retryAfter.empty());
    int wait = std::stoi(refused.retryAfter);
    // The wait is in whole seconds. Zero would invite a retry at once that is refused again, and
    // more than 120 would be longer than the two-minute window itself.
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 120);
    EXPECT_EQ(post("/v1/name", {{"name", "Eager3"}}, a).status, 429);
    // The last accepted post was 100 + 29 = 129, so the refused 5000 was not written.
    EXPECT_EQ(db().statistics(id)[0].second, 129);
    EXPECT_EQ(db().findAccount(id)->name, "Eager2");
    // Reading is not an update, and another account has its own allowance.
    EXPECT_EQ(request("GET", "/v1/account", {}, a).status, 200);
    EXPECT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 10}}}}}, other).status, 200);
}

// The limit is three and five recordings are turned away first. Had even one of them been counted,
// the third post further down would get 429 and not 200.
TEST_P(ApiTest, PostsTheServerCouldNotServeCostNoUpdates) {
    ServerConfig c;
    c.updateLimit = 3;
    // A verifier that is always busy: every recording is turned away before any game runs.
    c.verify.game = "/bin/false";
    // With no places for a verification, the 503 comes on every attempt and does not depend on
    // timing.
    c.verify.concurrent = 0;
    start(c);
    std::string a = signUp("Patient");
    for (int i = 0; i < 5; ++i) {
        HttpReply busy = request("POST", "/v1/records/wheelie?value=10", "recording", a);
        ASSERT_EQ(busy.status, 503) << busy.body.dump();
        EXPECT_EQ(busy.body["error"], "verifier_busy");
    }
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", i}}}}}, a).status, 200) << i;
    // The limit must still bite after the three good posts. Without this check the test would also
    // pass on a server that had no limit at all.
    EXPECT_EQ(post("/v1/stats", {{"statistics", {{{"name", "wheelie"}, {"value", 9}}}}}, a).status, 429);
}

// Two calls with different limits share one server: 65536 bytes for a recording, set here, and
// 16384 for other bodies. The last row, at 65537 bytes, is over both, and its message must still
// name the smaller limit, since that is the one its call has.
TEST_P(ApiTest, ATooLargeBodyIsToldTheLimitOfItsOwnCall) {
    ServerConfig c;
    c.verify.maxBytes = 64 * 1024;
    start(c);
    std::string a = signUp("Big");
    struct Case {
        std::string path;
        std::size_t bytes;
        std::string limit;
    } cases[] = {
        {"/v1/records/wheelie?value=10", 64 * 1024 + 1, "65536 bytes"},
        {"/v1/stats", net::protocol::MaxBodyBytes + 1, "16384 bytes"},
        {"/v1/stats", 64 * 1024 + 1, "16384 bytes"},
    };
    for (const Case& k : cases) {
        HttpReply r = request("POST", k.path, std::string(k.bytes, 'x'), a);
        EXPECT_EQ(r.status, 413) << k.path;
        // The message has to contain the number itself, so rewording it is fine as long as the
        // "<n> bytes" part stays.
        EXPECT_NE(r.body.value("message", "").find(k.limit), std::string::npos) << k.path << ": " << r.body.dump();
    }
}

// Twelve players post 25 times each at the same moment, 300 requests with two statistics in each.
// The expected totals are worked out from the constants and compared only after a restart, so they
// have to come from the store and not from the server's memory.
TEST_P(ApiTest, ConcurrentPostsLoseNothingAndARestartKeepsEverything) {
    ServerConfig busy;
    busy.updateLimit = 0; // no limit: this is about the store
    start(busy);
    constexpr int Players = 12, Posts = 25;
    std::vector<std::string> auth(Players);
    std::vector<std::int64_t> ids(Players);
    for (int p = 0; p < Players; ++p) auth[p] = signUp("Racer" + std::to_string(p), &ids[p]);
    std::vector<std::thread> threads;
    std::atomic<int> accepted{0};
    // p is captured by value because the loop goes on changing it while the threads run. The rest
    // is captured by reference, which holds because the threads are joined before those variables
    // go away, and each thread writes to nothing shared but the atomic counter.
    for (int p = 0; p < Players; ++p)
        threads.emplace_back([&, p] {
            // A client for each thread, so that the players' posts overlap and do not wait for one
            // another on one connection.
            httplib::Client c("127.0.0.1", server_->port());
            for (int i = 1; i <= Posts; ++i) {
                // Each player's values climb, with a dip now and then that must not win.
                int value = p * 1000 + i * 10 - (i % 5 == 0 ? 35 : 0);
                json body = {
                    {"statistics", {{{"name", "distance"}, {"value", value}}, {{"name", "combo"}, {"value", i}}}}};
                // The result is empty when no reply came at all, so it is tested before the
                // status. A lost request then shows as a shortfall in accepted.
                auto r = c.Post("/v1/stats", {{"Authorization", auth[p]}}, body.dump(), "application/json");
                if (r && r->status == 200) ++accepted;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(accepted.load(), Players * Posts);

    restart();
    std::int64_t updates = 0;
    for (int p = 0; p < Players; ++p) {
        auto a = db().findAccount(ids[p]);
        ASSERT_TRUE(a);
        updates += a->updates;
        // The statistics come back sorted by name, combo before distance. The best distance is the
        // 24th post's and not the last: for player 3 the 24th sends 3240, while the 25th is a dip
        // to 3250 - 35 = 3215.
        EXPECT_EQ(db().statistics(ids[p]), (std::vector<std::pair<std::string, std::int64_t>>{
                                               {"combo", Posts}, {"distance", p * 1000 + (Posts - 1) * 10}}));
    }
    // An account's count goes up by one for each statistic, not for each request: 2 * 12 * 25 =
    // 600. An increment lost between two overlapping posts would make the sum smaller.
    EXPECT_EQ(updates, 2 * Players * Posts);
    HttpReply board = request("GET", "/v1/boards/distance?start=0&max=5");
    ASSERT_EQ(board.body["entries"].size(), 5u);
    // The highest player number has the highest values, here Racer11 with 11240.
    EXPECT_EQ(board.body["entries"][0]["name"], "Racer" + std::to_string(Players - 1));
    EXPECT_EQ(board.body["version"], 1);
    // The old secret still proves the account after the restart.
    EXPECT_EQ(request("GET", "/v1/account", {}, auth[0]).status, 200);
}

// The accounts sign up and post one after another in index order, so in a tie the lower index came
// first: P1 before P4 at 500, and P0 before P2 at 300.
TEST_P(ApiTest, ABoardIsReadInOrderFromAPositionAndTiesGoToWhoeverWasFirst) {
    std::vector<std::string> auth;
    for (int i = 0; i < 6; ++i) auth.push_back(signUp("P" + std::to_string(i)));
    const int values[] = {300, 500, 300, 100, 500, 200};
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(post("/v1/stats", {{"statistics", {{{"name", "combo"}, {"value", values[i]}}}}}, auth[i]).status,
                  200);
    HttpReply all = request("GET", "/v1/boards/combo");
    std::vector<std::string> order;
    for (auto& e : all.body["entries"]) order.push_back(e["name"]);
    EXPECT_EQ(order, (std::vector<std::string>{"P1", "P4", "P0", "P2", "P5", "P3"}));
    // start counts from zero. Skipping P1 and P4 leaves P0 and P2, and position is the place on
    // the whole board, so the first entry of this page says 2 and not 0.
    HttpReply page = request("GET", "/v1/boards/combo?start=2&max=2");
    ASSERT_EQ(page.body["entries"].size(), 2u);
    EXPECT_EQ(page.body["entries"][0]["position"], 2);
    EXPECT_EQ(page.body["entries"][0]["name"], "P0");
    EXPECT_EQ(page.body["entries"][1]["name"], "P2");
    // A start past the end is an empty page and not an error, so a reader can page on until
    // nothing comes. A known board without values is likewise empty, unlike an unknown one, which
    // is a 404.
    EXPECT_TRUE(request("GET", "/v1/boards/combo?start=10").body["entries"].empty());
    EXPECT_TRUE(request("GET", "/v1/boards/wheelie").body["entries"].empty());
}

// The count is of events and not of requests: the same two events are accepted twice, with and
// without an account, which makes four. The three refused bodies must leave it there.
TEST_P(ApiTest, UsageEventsAreKeptAndBadOnesRefused) {
    std::string a = signUp("Counter");
    json good = {
        {"events",
         {{{"name", "tracks"}, {"time", "2026-12-23T19:00:00Z"}, {"parameters", {{"track", 4}}}},
          {{"name", "rankinglistaan"}, {"time", "2026-12-23T19:00:01Z"}, {"parameters", {{"rankinglistaan", ""}}}}}}};
    EXPECT_EQ(post("/v1/events", good, a).status, 200);
    EXPECT_EQ(post("/v1/events", good).status, 200); // without an account
    EXPECT_EQ(db().eventCount(), 4);
    json badName = {{"events", {{{"name", "DROP TABLE"}, {"time", "t"}}}}};
    // The parameter k holds a list, where the accepted events have a plain number or text.
    json badParams = {{"events", {{{"name", "x"}, {"time", "t"}, {"parameters", {{"k", {1, 2}}}}}}}};
    EXPECT_EQ(post("/v1/events", badName).body["error"], "bad_event");
    EXPECT_EQ(post("/v1/events", badParams).body["error"], "bad_event");
    EXPECT_EQ(post("/v1/events", {{"events", json::array()}}).status, 400);
    EXPECT_EQ(db().eventCount(), 4);
}

// Runs each TEST_P above once for each store named here, handing the name to the fixture as its
// parameter; storeName makes the ending of the test's name from it. The plain TESTs below are
// outside this and run once.
INSTANTIATE_TEST_SUITE_P(Stores, ApiTest, ::testing::Values("sqlite", "postgres"), storeName);

// Seeding must be harmless to repeat: the second call finds the store filled and returns 0. The
// directory is declared before the database so that it is destroyed after it, once the file is no
// longer in use.
TEST(Demo, SeedsAnEmptyStoreOnceWithRivalsOnEveryBoard) {
    engine::testing::TempDir dir;
    auto db = openSqlite(dir.file("demo.db"));
    EXPECT_GE(seedDemo(*db), 24);
    EXPECT_EQ(seedDemo(*db), 0);
    for (const auto& b : net::protocol::Boards) {
        BoardPage page = db->readBoard(std::string(b.statistic), 0, 50);
        EXPECT_GE(page.entries.size(), 20u) << b.statistic;
        // valueProblem returns empty text for a value the board accepts, so the seeded values have
        // to keep to the boards' ranges. Changing a range may mean changing the demo data too.
        for (auto& e : page.entries) EXPECT_TRUE(net::protocol::valueProblem(b, e.value).empty());
    }
}

// Two actions per ten seconds for each key. take returns 0 when the action is allowed, and
// otherwise the seconds until the oldest one leaves the window. The times are passed in, so
// nothing here has to sleep.
TEST(RateLimiter, ForgetsActionsOnceTheirWindowHasPassed) {
    RateLimiter limiter(2, std::chrono::seconds(10));
    auto t0 = RateLimiter::Clock::now();
    EXPECT_EQ(limiter.take("a", t0), 0);
    EXPECT_EQ(limiter.take("a", t0 + std::chrono::seconds(4)), 0);
    // The action at t0 leaves the window at 10, so at 5 the wait is 5. This refused attempt must
    // not be recorded: with 4 and 5 both held, the call at 10 would be refused as well.
    EXPECT_EQ(limiter.take("a", t0 + std::chrono::seconds(5)), 5);
    EXPECT_EQ(limiter.take("b", t0 + std::chrono::seconds(5)), 0);
    // Exactly ten seconds later the first action no longer counts, so the end of the window is not
    // part of it.
    EXPECT_EQ(limiter.take("a", t0 + std::chrono::seconds(10)), 0);
    // The window now holds the actions at 4 and 10. The older one leaves at 14, which is 3 seconds
    // after 11.
    EXPECT_EQ(limiter.take("a", t0 + std::chrono::seconds(11)), 3);
}

} // namespace
} // namespace server::testing
