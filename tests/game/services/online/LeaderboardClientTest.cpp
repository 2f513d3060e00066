// The game's leaderboard client: server addresses, the account file and what a sign-in does
// with a kept account.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/services/online/LeaderboardClient.hpp"
#include "server/Server.hpp"
#include "tests/engine/store/TempDir.hpp"

using engine::testing::TempDir;

// Checks the leaderboard client in three layers: how a server address is parsed, how accounts are
// kept on disk, and how requests fare against a real LeaderboardServer started inside the test.
// The AccountKeeper joins the sign-in steps: credentials are filed under a server address, a
// sign-in looks there first and leaves a new account there. The tests steer a sign-in by changing
// what the keeper holds for that address.
TEST(ServerUrl, ReadsHostAndPortAndRefusesEverythingElse) {
    struct Good {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
    } good[] = {{"http://127.0.0.1:8787", "http", "127.0.0.1", 8787},
                {"http://localhost", "http", "localhost", 8787},
                {"https://boards.example.org/", "https", "boards.example.org", 443},
                {"http://[::1]:9000", "http", "::1", 9000}};
    for (const Good& g : good) {
        std::string error;
        auto a = net::parseServerUrl(g.url, error);
        ASSERT_TRUE(a) << g.url << ": " << error;
        EXPECT_EQ(a->scheme, g.scheme);
        EXPECT_EQ(a->host, g.host);
        EXPECT_EQ(a->port, g.port);
    }
    // Ports 0 and 70000 fall outside what TCP allows; an empty port or one with letters after it
    // is refused too, as are a path and a user name.
    const char* bad[] = {"127.0.0.1:8787",    "ftp://host",   "http://",         "http://host:0",
                         "http://host:70000", "http://host:", "http://host:80x", "http://host/path",
                         "http://user@host",  "http://ho st", "http://[::1",     "file:///x"};
    for (const char* url : bad) {
        // Fresh for each address, so a message left by an earlier one cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(net::parseServerUrl(url, error)) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
}

TEST(AccountKeeper, KeepsTheSecretInAFileOnlyItsOwnerCanRead) {
    TempDir dir;
    const std::string file = dir.file("profile/leaderboard-account.json");
    {
        // This keeper is gone before the file is read again, so the later checks see what reached
        // the disk.
        net::AccountKeeper k(file);
        std::string error;
        ASSERT_TRUE(k.put("http://127.0.0.1:8787", {7, std::string(64, 'a')}, error)) << error;
        ASSERT_TRUE(k.put("http://other:1", {9, std::string(64, 'b')}, error)) << error;
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
    // anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    net::AccountKeeper again(file);
    EXPECT_TRUE(again.loadProblem().empty());
    ASSERT_TRUE(again.get("http://127.0.0.1:8787"));
    EXPECT_EQ(again.get("http://127.0.0.1:8787")->account, 7);
    EXPECT_EQ(again.get("http://other:1")->secret, std::string(64, 'b'));
    // The same host on another port is another server: accounts go by the whole address.
    EXPECT_FALSE(again.get("http://127.0.0.1:1"));

    // A copy someone made readable is made private again at the next start.
    ::chmod(file.c_str(), 0644);
    net::AccountKeeper loose(file);
    // A reported problem does not mean an empty keeper: here the accounts are still loaded, while
    // the unparsable file below yields none.
    EXPECT_FALSE(loose.loadProblem().empty());
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(loose.get("http://other:1"));

    engine::testing::writeAll(file, "not json");
    net::AccountKeeper broken(file);
    EXPECT_FALSE(broken.loadProblem().empty());
    EXPECT_FALSE(broken.get("http://127.0.0.1:8787"));
}

TEST(LeaderboardClient, ANewStoreGetsANewAccountButAWrongSecretNever) {
    TempDir dir;
    server::ServerConfig config;
    // Port 0 lets the system pick a free port, so the address can be built only after start().
    config.port = 0;
    auto srv = std::make_unique<server::LeaderboardServer>(config, server::openSqlite(dir.file("a.db")));
    std::string error;
    ASSERT_TRUE(srv->start(error));
    const net::ServerAddress address{"http", "127.0.0.1", srv->port()};
    auto keeper = std::make_shared<net::AccountKeeper>(dir.file("account.json"));
    {
        net::LeaderboardClient c(address, "wheelie", keeper);
        auto first = c.signIn("Rider");
        ASSERT_TRUE(first.ok) << first.error.report();
        EXPECT_TRUE(first.value.created);
        // The first sign-in left its account in the keeper, so this one finds it and creates
        // nothing.
        auto again = c.signIn("Rider");
        ASSERT_TRUE(again.ok);
        EXPECT_FALSE(again.value.created);
        EXPECT_EQ(again.value.account, first.value.account);
        EXPECT_TRUE(c.updateStatistics({{"wheelie", 321}}).ok);
        auto me = c.account();
        ASSERT_TRUE(me.ok);
        EXPECT_EQ(me.value.statistics, (std::vector<std::pair<std::string, std::int64_t>>{{"wheelie", 321}}));
    }
    // The server starts over with an empty store: the kept account is unknown there.
    srv.reset();
    // The server must be gone before its database file is removed; the next one opens b.db and so
    // begins empty.
    std::filesystem::remove(dir.file("a.db"));
    srv = std::make_unique<server::LeaderboardServer>(config, server::openSqlite(dir.file("b.db")));
    ASSERT_TRUE(srv->start(error));
    const net::ServerAddress moved{"http", "127.0.0.1", srv->port()};
    // Same port or not, the account is kept per server address; give it the old one's.
    auto creds = keeper->get(address.url());
    ASSERT_TRUE(creds);
    // Without this copy the client would find no account for the new address, and the 404 path
    // would not be reached.
    ASSERT_TRUE(keeper->put(moved.url(), *creds, error));
    net::LeaderboardClient c(moved, "wheelie", keeper);
    // A server whose store was wiped answers 404 for the old account...
    auto fresh = c.signIn("Rider");
    ASSERT_TRUE(fresh.ok) << fresh.error.report();
    EXPECT_TRUE(fresh.value.created);
    // ...but a wrong secret is an error, not a reason to start a new account.
    auto now = keeper->get(moved.url());
    std::string wrong = now->secret;
    // Changes one character whatever it was, so the secret keeps its length but is sure to differ.
    wrong[5] = wrong[5] == '0' ? '1' : '0';
    ASSERT_TRUE(keeper->put(moved.url(), {now->account, wrong}, error));
    auto refused = c.signIn("Rider");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error.status, 401);
    EXPECT_EQ(refused.error.code, "wrong_secret");
    // The report may end up in a log, so the secret must not appear in it.
    EXPECT_EQ(refused.error.report().find(wrong), std::string::npos);
    EXPECT_EQ(keeper->get(moved.url())->account, now->account);
    // Still the one account made by the fresh sign-in: the refused one added none.
    EXPECT_EQ(srv->database().accountCount(), 1);
    // An unknown board is never put into a path.
    EXPECT_EQ(c.readBoard("../v1/account", 0, 50).error.code, "unknown_board");
}

// A refusal reaches the game with the server's own code and text, and a limit with the time to
// wait before the next try.
TEST(LeaderboardClient, ARefusalCarriesTheServersCodeAndTheTimeToWait) {
    TempDir dir;
    server::ServerConfig config;
    config.port = 0;
    server::LeaderboardServer srv(config, server::openSqlite(dir.file("a.db")));
    std::string error;
    ASSERT_TRUE(srv.start(error)) << error;
    // This keeper is given no file.
    net::LeaderboardClient c({"http", "127.0.0.1", srv.port()}, "wheelie", std::make_shared<net::AccountKeeper>());
    ASSERT_TRUE(c.signIn("Rider").ok);

    auto badName = c.setDisplayName(" Rider");
    EXPECT_FALSE(badName.ok);
    EXPECT_EQ(badName.error.status, 400);
    EXPECT_EQ(badName.error.code, "bad_name");
    EXPECT_EQ(badName.error.message, net::protocol::nameProblem(" Rider"));
    EXPECT_EQ(badName.error.retryAfter, 0);

    net::Answer<net::Done> limited;
    // One call more than a window allows, stopping at the first refusal. The i == 0 test lets the
    // loop begin before there is an answer to look at.
    for (int i = 0; i <= net::protocol::UpdatesPerWindow && (i == 0 || limited.ok); ++i)
        limited = c.updateStatistics({{"wheelie", 100 + i}});
    EXPECT_FALSE(limited.ok);
    EXPECT_EQ(limited.error.status, 429);
    EXPECT_EQ(limited.error.code, "too_many_updates");
    EXPECT_GT(limited.error.retryAfter, 0);
    EXPECT_NE(limited.error.report().find("retry after"), std::string::npos) << limited.error.report();
}
