// Usage events, the rating prompt and the outbound links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/LinkOpener.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"
#include "game/services/eventtracker.hpp"
#include "game/services/moregames.hpp"
#include "game/services/rate.hpp"
#include "tests/game/services/RankingFixture.hpp"

using namespace engine;
using nlohmann::json;

namespace {

// Parses the file one line at a time. json::parse throws on a broken or blank line, so a test that
// gets a result also knows that each line was a complete JSON value.
std::vector<json> lines(const std::string& file) {
    std::vector<json> out;
    std::istringstream in(engine::testing::readAll(file));
    for (std::string l; std::getline(in, l);) out.push_back(json::parse(l));
    return out;
}

// Polls cond about every 5 ms of real time and gives up after the limit. The condition is tried
// before the clock is looked at, so it runs at least once, even with a limit of 0. Callers run
// frames inside cond, since nothing here advances the game.
bool waitFor(const std::function<bool()>& cond, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// Calls 13 operations that carry no value, then four that read the store, and checks the local
// file against that order. The second half turns sharing on and counts what reaches the server.
TEST(Events, EveryOperationSendsItsEventWithTheStoredValuesAndSharingDecidesWhatLeaves) {
    ranking::Garage g;
    const std::string file = g.dir.file("profile/events.jsonl");
    Analytics analytics(file, g.harness.log());
    analytics.setBackend(g.backend.get());
    g.services.analytics = &analytics;
    auto* tracker = g.harness.scene().createObject("eventtracker")->addComponent<game::eventtracker>();
    Store& p = g.harness.prefs();
    // Four different values show which key each event reads: 1500 appears as coinssei and coins, 3
    // as bike, 12 as track and 4 as dayis.
    p.setInt("coins", 1500);
    p.setInt("mopo", 3);
    p.setInt("maa", 12);
    p.setInt("howmanyday", 4);

    const char* plain[] = {"rankinglistaan", "rankinglistaan2", "avaapartsmenun", "avaapaintmenun", "avaatriplan",
                           "ostaapartsin",   "ostaapaintin",    "shadows",        "invitee",        "faceleaderiin",
                           "experttiin",     "sharee",          "restart"};
    for (const char* op : plain) ASSERT_TRUE(tracker->call(op)) << op;
    for (const char* op : {"bikesiin", "tracks", "doublecoins", "playday"}) ASSERT_TRUE(tracker->call(op)) << op;

    std::vector<json> sent = lines(file);
    ASSERT_EQ(sent.size(), 17u);
    // The first 13 lines follow the order of plain. Such an event has its own name as its single
    // parameter, with an empty text as the value. Indexes 13 to 16 below follow the order of the
    // second call loop, so reordering either list moves these expectations.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(sent[i]["name"], plain[i]);
        EXPECT_EQ(sent[i]["parameters"], (json{{plain[i], ""}}));
    }
    EXPECT_EQ(sent[13]["parameters"], (json{{"coinssei", 1500}, {"bike", 3}}));
    EXPECT_EQ(sent[14]["parameters"], (json{{"track", 12}}));
    EXPECT_EQ(sent[15]["parameters"], (json{{"coins", 1500}}));
    EXPECT_EQ(sent[16]["parameters"], (json{{"dayis", 4}}));

    // "Share usage data" is off by default: nothing went to the server.
    g.harness.frames(3);
    // The flush asks for sending outright, so the zero count below can't be explained by a batch
    // that was still filling up.
    analytics.flush();
    g.harness.frames(3);
    EXPECT_EQ(g.srv->database().eventCount(), 0);

    analytics.setSharing(true);
    // With batches of two, tracks and playday go out together and sharee is left over until a
    // flush. The server count therefore stops at 2 first and reaches 3 later. It would be higher
    // if the 17 events recorded before sharing was on had been queued as well.
    analytics.batchSize = 2;
    tracker->tracks();
    tracker->playday();
    tracker->sharee();
    ASSERT_TRUE(waitFor([&] {
        g.harness.frames(1);
        return g.srv->database().eventCount() == 2;
    }));
    // The first batch's answer may still be on its way: a flush waits for it, so ask until it goes.
    ASSERT_TRUE(waitFor([&] {
        g.harness.frames(1);
        analytics.flush();
        return g.srv->database().eventCount() == 3 && analytics.queued() == 0;
    }));
    // The local file takes events whether sharing is on or off: 17 from before and 3 from after
    // make 20.
    EXPECT_EQ(lines(file).size(), 20u);
}

// The fixture is built without a server, so the backend talks to a port that doesn't answer. The
// batch size of 1 makes the single event due for sending at once.
TEST(Events, BatchesThatCannotBeSentWaitAndAreNotLost) {
    ranking::Garage g(false);
    Analytics analytics("", g.harness.log());
    analytics.setBackend(g.backend.get());
    analytics.setSharing(true);
    analytics.batchSize = 1;
    g.services.analytics = &analytics;
    analytics.send("restart", {{"restart", std::string()}});
    analytics.flush();
    // Waits for the failed request to finish, then runs a frame so its answer can be taken in.
    // Counting the queue earlier could catch the event while it is still on its way.
    g.backend->waitIdle(5);
    g.harness.frames(1);
    EXPECT_EQ(analytics.queued(), 1u);
    EXPECT_TRUE(g.harness.log().contains("Usage events could not be sent"));
}

// The limit is strict: a total of exactly 50000 shows nothing and 50001 shows the prompt. A stored
// israted of 1 keeps it away at any distance, as the row with 90000 checks.
TEST(RatePrompt, ShowsOnceAndOnlyPast50000) {
    struct Case {
        float total;
        int israted;
        bool shown;
    } cases[] = {{50000.0f, 0, false}, {50001.0f, 0, true}, {90000.0f, 1, false}, {10.0f, 0, false}};
    for (const Case& c : cases) {
        Harness h;
        Log quiet;
        quiet.setEcho(false);
        // /bin/true starts and ends without doing anything, so no browser can open during the
        // test.
        LinkOpener opener(quiet, "/bin/true");
        Services services;
        services.links = &opener;
        services.settings.storePage = "https://wheelie.games/rate";
        h.runtime.context().services = &services;
        h.prefs().setFloat("totalwheelies", c.total);
        h.prefs().setInt("israted", c.israted);
        SceneObject* prompt = h.scene().createObject("rate");
        // The prompt starts parked far off to the side. Showing it means moving it to the origin,
        // which is what the position check below looks for.
        prompt->transform().setLocalPosition({9990, 0, 0});
        prompt->addComponent<game::rate>();
        // The prompt may destroy its own object during the frames, which would leave the pointer
        // dangling. The token can still be read then, so the test asks it and not the object.
        std::shared_ptr<bool> alive = prompt->aliveToken();
        h.frames(2);
        EXPECT_EQ(*alive && h.scene().findAny("rate") != nullptr, c.shown) << c.total;
        if (c.shown) {
            EXPECT_EQ(prompt->transform().localPosition(), (Vector3{0, 0, 0}));
            // The mark is written when the prompt is shown, before the player has answered, and
            // that is what keeps rate2 from appearing.
            EXPECT_EQ(h.prefs().getInt("israted"), 1);
            // The next garage start does not show it again.
            SceneObject* again = h.scene().createObject("rate2");
            again->addComponent<game::rate>();
            h.frames(2);
            EXPECT_EQ(h.scene().findAny("rate2"), nullptr);
        }
        // services is declared after h and is destroyed before it, so the context must let go of
        // the pointer first.
        h.runtime.context().services = nullptr;
    }
}

// Without a page to open, the prompt removes itself but leaves israted unwritten, so it can still
// ask on a later start when a page is set.
TEST(RatePrompt, WithoutAStorePageItGoesAndKeepsTheOneAsk) {
    Harness h;
    Log quiet;
    quiet.setEcho(false);
    LinkOpener opener(quiet, "/bin/true");
    Services services;
    services.links = &opener;
    h.runtime.context().services = &services;
    h.prefs().setFloat("totalwheelies", 90000.0f);
    h.scene().createObject("rate")->addComponent<game::rate>();
    h.frames(2);
    EXPECT_EQ(h.scene().findAny("rate"), nullptr);
    EXPECT_FALSE(h.prefs().hasKey("israted"));
    h.runtime.context().services = nullptr;
}

namespace {

// A stand-in for xdg-open that writes each argument it got on a line of its own.
struct FakeOpener {
    engine::testing::TempDir dir;
    std::string out = dir.file("opened.txt");
    std::string program = dir.file("fake-open");
    FakeOpener() {
        // The script writes the argument count first and then each argument. It fills a .tmp file
        // and renames it, so a reader waiting for the final name never sees half a file.
        engine::testing::writeAll(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out + ".tmp' && mv '" + out +
                                               ".tmp' '" + out + "'\n");
        ::chmod(program.c_str(), 0755);
    }
    // The opener is a process of its own and may still be running when open returns, hence the
    // wait. A second use must remove the old file first, or it would be read again at once.
    std::string opened() {
        waitFor([&] { return std::filesystem::exists(out); });
        return engine::testing::readAll(out);
    }
};

} // namespace

// linkProblem returns a reason, or an empty text when the address may be opened. The refused list
// covers other schemes, missing hosts, blanks and line breaks, a leading dash, a scheme in
// capitals and letters outside ASCII.
TEST(Links, OnlyHttpAddressesAreOpenedAndEachAsOneArgument) {
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "http://",
                             "https:///path",
                             "https://a b",
                             "-http://x",
                             "http://x\n",
                             "HTTP://caps",
                             "ftp://host",
                             "https://café.example",
                             ""};
    for (const char* url : refused) EXPECT_FALSE(linkProblem(url).empty()) << url;
    EXPECT_TRUE(linkProblem("https://example.org/games?id=1&x=2#top").empty());

    FakeOpener fake;
    Log log;
    log.setEcho(false);
    LinkOpener opener(log, fake.program);
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_TRUE(log.contains("Not opening link"));
    // Shell syntax in an address stays text: no shell reads it.
    const std::string tricky = "https://example.org/?q=$(touch%20pwned);id`id`'\"&x=|";
    ASSERT_TRUE(opener.open(tricky));
    // The leading 1 is the argument count: the whole address arrived as a single argument, with
    // its quotes, semicolon and dollar sign unchanged.
    EXPECT_EQ(fake.opened(), "1\n" + tricky + "\n");
    EXPECT_FALSE(std::filesystem::exists(fake.dir.file("pwned")));

    // A program that can't be started has to be reported by open itself, through the return value
    // as well as the log.
    LinkOpener missing(log, fake.dir.file("no-such-opener"));
    EXPECT_FALSE(missing.open("https://example.org"));
    EXPECT_TRUE(log.contains("could not be started"));
}

TEST(Links, TheHomePageGivesEveryLinkAndAPlaceholderOrBadPageGivesNone) {
    struct Case {
        const char* page;
        const char* base; // the links' common start; nullptr: no links
        bool refused;     // a reason comes back
    } cases[] = {
        {"https://wheelie.games", "https://wheelie.games", false},
        {"https://wheelie.games/", "https://wheelie.games", false},
        {"http://127.0.0.1:8080/wheelie", "http://127.0.0.1:8080/wheelie", false},
        {"https://notexample.org", "https://notexample.org", false},
        {"https://example.org.wheelie.games", "https://example.org.wheelie.games", false},
        {"", nullptr, false},
        {"https://wheelie.example.org", nullptr, false},
        {"https://EXAMPLE.com./x", nullptr, false},
        {"https://user@site.test:8443", nullptr, false},
        {"https://page.invalid", nullptr, false},
        {"file:///etc/passwd", nullptr, true},
        {"javascript:alert(1)", nullptr, true},
        {"https://", nullptr, true},
        {"https://wheelie games", nullptr, true},
        {"https://wheelie.games/?id=1", nullptr, true},
    };
    for (const Case& c : cases) {
        ServiceSettings s;
        // A link left from earlier settings shows that linksUnder also clears or replaces what was
        // there, instead of just filling in blanks.
        s.socialPage = "https://left.over/social";
        const std::string why = linksUnder(s, c.page);
        EXPECT_EQ(!why.empty(), c.refused) << c.page << ": " << why;
        if (!c.base) {
            EXPECT_TRUE(s.storePage.empty() && s.developerPage.empty() && s.socialPage.empty()) << c.page;
            continue;
        }
        EXPECT_EQ(s.storePage, std::string(c.base) + "/rate") << c.page;
        EXPECT_EQ(s.developerPage, std::string(c.base) + "/games") << c.page;
        EXPECT_EQ(s.socialPage, std::string(c.base) + "/social") << c.page;
    }
}

// Runs once without and once with a page. The button must hide itself by its first frame when
// there is no page, and calling showmore directly must then start no program.
TEST(Links, MoreGamesHidesItselfWithoutAPage) {
    for (bool page : {false, true}) {
        FakeOpener fake;
        Harness h;
        LinkOpener opener(h.log(), fake.program);
        Services services;
        services.links = &opener;
        if (page) linksUnder(services.settings, "https://wheelie.games");
        h.runtime.context().services = &services;
        SceneObject* button = h.scene().createObject("moregames");
        auto* more = button->addComponent<game::moregames>();
        h.frames(1);
        EXPECT_EQ(button->activeSelf(), page);
        more->showmore();
        if (page) {
            EXPECT_EQ(fake.opened(), "1\nhttps://wheelie.games/games\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(fake.out));
        }
        h.runtime.context().services = nullptr;
    }
}

TEST(Links, TheRatingPromptAndMoreGamesOpenTheirSettings) {
    FakeOpener fake;
    Harness h;
    LinkOpener opener(h.log(), fake.program);
    Services services;
    services.links = &opener;
    services.settings.developerPage = "https://example.org/developer";
    h.runtime.context().services = &services;
    auto* more = h.scene().createObject("moregames")->addComponent<game::moregames>();
    ASSERT_TRUE(more->call("showmore"));
    EXPECT_EQ(fake.opened(), "1\nhttps://example.org/developer\n");

    // Removes the first result so that opened waits for the prompt's address and doesn't return
    // the developer page again.
    std::filesystem::remove(fake.out);
    services.settings.storePage = "https://example.org/store";
    h.prefs().setFloat("totalwheelies", 60000.0f);
    SceneObject* prompt = h.scene().createObject("rate");
    auto* r = prompt->addComponent<game::rate>();
    // The prompt needs a frame to start before its link is pressed. The total of 60000 is past the
    // limit and the store page is set, so it is still there to be called.
    h.frames(1);
    ASSERT_TRUE(r->call("openmylink"));
    EXPECT_EQ(fake.opened(), "1\nhttps://example.org/store\n");
    h.frames(1);
    EXPECT_EQ(h.scene().findAny("rate"), nullptr);
}

// At the game's end the queue goes to the server; what cannot go waits in the profile and is
// sent at the next start, unless the player has switched sharing off meanwhile.
TEST(Events, TheQueueLeftAtTheEndIsKeptForTheNextStart) {
    engine::testing::TempDir dir;
    const std::string kept = dir.file("profile/events-queue.jsonl");
    {
        ranking::Garage down(false); // no server answers
        Analytics analytics("", down.harness.log());
        analytics.setBackend(down.backend.get());
        analytics.setSharing(true);
        // Names the file that shutdown writes leftovers to. With no server to answer, both events
        // below must end up there, one per line.
        analytics.keepQueueIn(kept);
        analytics.send("restart", {{"restart", std::string()}});
        analytics.send("tracks", {{"track", std::int64_t{4}}});
        analytics.shutdown(std::chrono::seconds(3));
        EXPECT_EQ(lines(kept).size(), 2u);
    }
    {
        // Sharing switched off before the next start: the kept events are dropped unsent.
        engine::testing::TempDir other;
        // Works on a copy, because reading the queue deletes its file and the last part of the
        // test still needs the original.
        const std::string copy = other.file("events-queue.jsonl");
        std::filesystem::copy_file(kept, copy);
        ranking::Garage g;
        Analytics analytics("", g.harness.log());
        analytics.setBackend(g.backend.get());
        // Sharing hasn't been switched on for this Analytics, so keepQueueIn drops the events and
        // removes the file.
        analytics.keepQueueIn(copy);
        EXPECT_FALSE(std::filesystem::exists(copy));
        EXPECT_EQ(analytics.queued(), 0u);
    }
    ranking::Garage g;
    Analytics analytics("", g.harness.log());
    analytics.setBackend(g.backend.get());
    // Sharing has to be on before keepQueueIn is called, since that call decides whether kept
    // events are loaded or dropped.
    analytics.setSharing(true);
    analytics.keepQueueIn(kept);
    EXPECT_FALSE(std::filesystem::exists(kept)) << "read back and cleared";
    EXPECT_EQ(analytics.queued(), 2u);
    analytics.send("playday", {{"dayis", std::int64_t{3}}});
    // Sends the two events read back together with the new playday, so the server ends up with
    // three. An empty queue leaves no file behind.
    analytics.shutdown(std::chrono::seconds(5));
    EXPECT_EQ(g.srv->database().eventCount(), 3);
    EXPECT_EQ(analytics.queued(), 0u);
    EXPECT_FALSE(std::filesystem::exists(kept)) << "nothing left to keep";
}
