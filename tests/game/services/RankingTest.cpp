// The ranking menu end to end: a fixture garage, rankingoma, the real client and a
// wheelie-server on loopback.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/services/BoardRules.hpp"
#include "game/services/LeaderboardManager.hpp"
#include "tests/game/services/RankingFixture.hpp"

using namespace engine;
using ranking::Garage;

TEST(Ranking, OpeningABoardPostsTheRecordSetsTheNameAndShowsTheTopRows) {
    Garage g;
    // Fills the database with the 36 rivals counted below.
    server::seedDemo(g.srv->database());
    g.harness.prefs().setString("myname", "Zodirevode7");
    // Rounds to 1235, which is both the value posted and, as 1,235Km, the line shown.
    g.harness.prefs().setFloat("myrecord", 1234.6f);
    ASSERT_TRUE(g.open(0));

    const Log& log = g.harness.log();
    EXPECT_TRUE(log.contains("Congratulations, you made your first successful API call!"));
    EXPECT_TRUE(log.contains("User statistics updated"));
    EXPECT_TRUE(log.contains("Leaderboard version: 1"));
    EXPECT_TRUE(log.contains("0. "));
    EXPECT_EQ(g.ranking().email, "Zodirevode7");
    EXPECT_EQ(g.text("mydailyscore"), "My score: 1,235Km");
    EXPECT_TRUE(g.harness.find("Viewportranking")->transform().getChild(0)->object().activeSelf());
    EXPECT_FLOAT_EQ(g.harness.time().timeScale, 0.0f) << "the board stays over a stopped garage";

    // 36 rivals and the player: fewer than 50, so the last rows stay empty.
    EXPECT_EQ(g.ranking().howmanys, 37);
    // The player's place depends on the rivals' scores, so the loop checks the numbering of every
    // filled row and looks for the player's line in any of them.
    bool found = false;
    for (int i = 0; i < 37; ++i) {
        EXPECT_EQ(g.row(i, 0), std::to_string(i + 1));
        found = found || g.row(i, 1) == "Zodirevode7: 1,235Km";
    }
    EXPECT_TRUE(found);
    // Joining both texts checks them at once: the sum is empty only if each part is.
    for (int i = 37; i < 50; ++i) EXPECT_EQ(g.row(i, 0) + g.row(i, 1), "") << i;

    // Exactly one statistic may exist, so a post to a second board would fail here too.
    auto stats = g.srv->database().statistics(g.account());
    EXPECT_EQ(stats, (std::vector<std::pair<std::string, std::int64_t>>{{"wheelie", 1235}}));
    // The secret proves the account but is never written into the log.
    auto creds = g.accounts->get("http://127.0.0.1:" + std::to_string(g.srv->port()));
    ASSERT_TRUE(creds);
    for (const LogEntry& e : log.entries()) EXPECT_EQ(e.text.find(creds->secret), std::string::npos) << e.text;
}

TEST(Ranking, ARecordThatDoesNotPassTheTestIsNotPostedAndTheBoardIsStillRead) {
    // One row stores a record and says whether it is posted and whether the own line appears.
    // Unless a row states otherwise, shown takes the value of posted, which works because posted
    // is declared before it.
    struct Case {
        int board;
        const char* key;
        float f;
        int i;
        bool posted;
        bool shown = posted; // the own line
    } cases[] = {
        {0, "myrecord", 0.0f, 0, false},
        {0, "myrecord", 1.0f, 0, false},
        {1, "endlessrecord2a", 1.4f, 0, true},
        {2, "munarvo", 0, 1, false},
        {3, "combo", 0, 1, false},
        {3, "combo", 0, 2, true},
        // Rating points reach their board from the room server only: shown, never posted.
        {2, "munarvo", 0, 2, false, true},
    };
    for (const Case& c : cases) {
        Garage g;
        g.harness.prefs().setString("myname", "Tester");
        // Boards 0 and 1 keep their record as a float, boards 2 and 3 as an integer; the store has
        // to be filled with the matching type.
        if (c.board < 2) g.harness.prefs().setFloat(c.key, c.f);
        else g.harness.prefs().setInt(c.key, c.i);
        ASSERT_TRUE(g.open(c.board)) << c.key;
        const Log& log = g.harness.log();
        EXPECT_EQ(log.contains("User statistics updated"), c.posted) << c.key << " " << c.i;
        // Skipping the post must not end the chain: the board is requested in every case.
        EXPECT_TRUE(log.contains("Leaderboard version: 1")) << c.key;
        auto stats = g.srv->database().statistics(g.account());
        EXPECT_EQ(stats.size(), c.posted ? 1u : 0u) << c.key << " " << c.i;
        if (!c.shown) {
            EXPECT_EQ(g.text("mydailyscore"), "") << c.key;
        } else if (!c.posted) {
            EXPECT_EQ(g.text("mydailyscore"), "My score: 2") << c.key;
        }
        if (c.posted) {
            // The database starts empty, so a posted record is the only entry and stands in the
            // first row.
            EXPECT_EQ(g.row(0, 1), c.board == 1 ? "Tester: 1m" : "Tester: 2") << c.key;
        } else {
            EXPECT_EQ(g.row(0, 1), "") << c.key;
        }
    }
}

TEST(Ranking, FiftyEntriesFillEveryRowAndARenameKeepsTheRecords) {
    Garage g;
    auto& db = g.srv->database();
    // The rivals score 10 to 69. With the player's 500 on top, 49 rows remain for them, from
    // Rival59 down to Rival11 with 10 + 11 = 21; the other eleven are cut off.
    for (int i = 0; i < 60; ++i)
        db.updateStatistics(db.createAccount("Rival" + std::to_string(i), "x"), {{"combo", 10 + i}});
    g.harness.prefs().setString("myname", "Old name");
    g.harness.prefs().setInt("combo", 500);
    ASSERT_TRUE(g.open(3));
    EXPECT_EQ(g.ranking().howmanys, 50);
    EXPECT_EQ(g.row(0, 1), "Old name: 500");
    EXPECT_EQ(g.row(49, 0), "50");
    EXPECT_EQ(g.row(49, 1), "Rival11: 21");
    // Remembered before the rename, to show that the new name goes to the same account and not to
    // a new one.
    const std::int64_t id = g.account();

    g.harness.prefs().setString("myname", "New name");
    ASSERT_TRUE(g.open(3));
    EXPECT_EQ(g.account(), id);
    EXPECT_EQ(g.row(0, 1), "New name: 500");
    // The search is tied to position 0, so it asks whether the row starts with Rival; the old name
    // must not be left in second place.
    EXPECT_NE(g.row(1, 1).rfind("Rival", 0), std::string::npos) << "one entry per account, under its new name";
    EXPECT_EQ(db.findAccount(id)->name, "New name");
}

TEST(Ranking, AnUnreachableServerSaysLeaderboardUnavailableInsteadOfSpinning) {
    Garage g(false);
    g.harness.prefs().setString("myname", "Lonely");
    g.harness.prefs().setFloat("myrecord", 300.0f);
    // True here means that the menu gave up in time and removed its loading object, not that a
    // board was read.
    ASSERT_TRUE(g.open(0));
    const Log& log = g.harness.log();
    EXPECT_TRUE(log.contains("Something went wrong with your first API call.  :("));
    EXPECT_TRUE(log.contains("Here's some debug information:"));
    EXPECT_TRUE(log.contains("cannot reach the leaderboard server"));
    EXPECT_FALSE(log.contains("Congratulations"));
    EXPECT_EQ(g.text("mydailyscore"), game::rankingoma::Unavailable);
    EXPECT_FALSE(g.loadingShown());
}

TEST(Ranking, ServerRefusalsStopTheChainWithTheirLogLines) {
    // The name step: the account signs in, the record goes up, the name is refused.
    {
        Garage g;
        g.harness.prefs().setString("myname", "Fine");
        // A first opening with an acceptable name creates the account, so the second one can fail
        // at the name step alone.
        ASSERT_TRUE(g.open(3));
        // Thirty characters are more than the server accepts as a name, which it answers with
        // bad_name.
        g.harness.prefs().setString("myname", std::string(30, 'x'));
        g.harness.prefs().setInt("combo", 12);
        ASSERT_TRUE(g.open(3));
        // The record is posted before the name is set, so this line appears although the name is
        // refused; the board would be read after it and therefore is not.
        EXPECT_TRUE(g.harness.log().contains("User statistics updated"));
        EXPECT_TRUE(g.harness.log().contains("Got error setting user data Ancestor to Rudaze"));
        EXPECT_TRUE(g.harness.log().contains("HTTP 400 bad_name"));
        EXPECT_FALSE(g.harness.log().contains("Leaderboard version"));
        EXPECT_EQ(g.text("mydailyscore"), game::rankingoma::Unavailable);
    }
    // The post: a record past the board's range is refused and nothing further is asked.
    {
        Garage g;
        g.harness.prefs().setString("myname", "Cheat");
        // Far beyond what the server accepts for this board, so the chain ends at its first step
        // after the sign-in.
        g.harness.prefs().setInt("combo", 5'000'000);
        ASSERT_TRUE(g.open(3));
        EXPECT_TRUE(g.harness.log().contains("HTTP 400 bad_value"));
        EXPECT_FALSE(g.harness.log().contains("User statistics updated"));
        EXPECT_FALSE(g.harness.log().contains("Leaderboard version"));
        // The account exists, but the refused value left no trace in its statistics.
        EXPECT_TRUE(g.srv->database().statistics(g.account()).empty());
    }
}

TEST(BoardRules, WheelieThousandsAndRounding) {
    EXPECT_EQ(game::thousandsKm(1234), "1,234Km");
    EXPECT_EQ(game::thousandsKm(1005), "1,5Km");
    EXPECT_EQ(game::thousandsKm(999), "0,999Km");
    EXPECT_EQ(game::thousandsKm(2000), "2,0Km");
    EXPECT_EQ(game::thousandsKm(12'345), "12,345Km");
    const game::BoardRule& wheelie = *game::boardRule(0);
    // Rounding happens before the split into thousands: 999.6 becomes 1000 and prints 1,0Km.
    // Halves go to the even neighbour, so 1.5 and 2.5 both become 2 and print 0,2Km. A record of 1
    // does not pass the board's test and gives an empty line.
    struct Case {
        float record;
        const char* line;
    } cases[] = {{1234.6f, "My score: 1,235Km"}, {999.4f, "My score: 0,999Km"}, {999.6f, "My score: 1,0Km"}, {1.0f, ""},
                 {1.5f, "My score: 0,2Km"},      {2.5f, "My score: 0,2Km"}};
    for (const Case& c : cases) {
        auto store = makeMemoryStore();
        store->setFloat("myrecord", c.record);
        EXPECT_EQ(game::ownScoreLine(wheelie, *store), c.line) << c.record;
    }
    EXPECT_EQ(game::rowText(wheelie, "a", 2000), "a: 2,0Km");
    EXPECT_EQ(game::rowText(*game::boardRule(1), "b", 815), "b: 815m");
    auto store = makeMemoryStore();
    // Another half: 815.5 goes up to the even 816.
    store->setFloat("endlessrecord2a", 815.5f);
    EXPECT_EQ(game::ownScoreLine(*game::boardRule(1), *store), "My score: 816m");
    // Boards run from 0 to 3, and any caller with an unchecked number has to test for null before
    // using the rule.
    EXPECT_EQ(game::boardRule(4), nullptr);
}

TEST(ShopSignIn, ASuccessfulSignInShowsTheShopAndAFailedOneSaysSo) {
    {
        Garage g;
        g.harness.prefs().setString("myname", "Buyer");
        SceneObject* shop = g.harness.scene().createObject("shopmenu");
        // Parked off the screen at x 9990; the sign-in shows the shop by moving it to the origin,
        // so the position tells whether it is open.
        shop->transform().setLocalPosition({9990, 0, 0});
        auto* m = g.harness.scene().createObject("social")->addComponent<game::LeaderboardManager>();
        ASSERT_TRUE(m->call("kirjaaennenostoo"));
        // The request has to finish before the frame that delivers its answer; a frame run too
        // early would leave the shop closed.
        ASSERT_TRUE(g.backend->waitIdle(10));
        g.harness.frames(1);
        const std::string id = std::to_string(g.account());
        EXPECT_TRUE(g.harness.log().contains("Authentication successfulBuyer" + id));
        // After a sign-in, email holds the name directly followed by the account number, not an
        // address.
        EXPECT_EQ(m->email, "Buyer" + id);
        EXPECT_EQ(m->myname, "Buyer");
        EXPECT_EQ(shop->transform().localPosition(), (Vector3{0, 0, 0}));
        // call() reports whether the operation exists, so true is expected even from one without
        // any effect.
        EXPECT_TRUE(m->call("addscoretolongestwheelie")) << "the platform's score posts are there and do nothing";
    }
    {
        Garage g(false);
        g.harness.prefs().setString("myname", "Buyer");
        SceneObject* shop = g.harness.scene().createObject("shopmenu");
        shop->transform().setLocalPosition({9990, 0, 0});
        auto* m = g.harness.scene().createObject("social")->addComponent<game::LeaderboardManager>();
        m->kirjaaennenostoo();
        // A failed request also brings the client to rest, so this succeeds without a server, and
        // the failure arrives with the next frame.
        ASSERT_TRUE(g.backend->waitIdle(10));
        g.harness.frames(1);
        EXPECT_TRUE(g.harness.log().contains("Authentication failed"));
        EXPECT_EQ(m->email, "ggg");
        // The shop must not have moved from where it was parked.
        EXPECT_EQ(shop->transform().localPosition().x, 9990.0f);
    }
}
