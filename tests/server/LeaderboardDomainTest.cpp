// The leaderboard's rules called directly, on a SQLite store and with no HTTP in between.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/Secrets.hpp"
#include "server/domain/Accounts.hpp"
#include "server/domain/Boards.hpp"
#include "server/domain/Limits.hpp"
#include "server/domain/RecordVerification.hpp"
#include "server/domain/UsageEvents.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace server {
namespace {

using Kind = Refusal::Kind;
using nlohmann::json;

// What `fn` was refused with, or nothing when it went through.
template <class Fn>
std::optional<Refusal> refusalOf(Fn fn) {
    // Only a Refusal is turned into a result. Any other exception, a DatabaseError for instance,
    // passes through and fails the test unless the test expects it.
    try {
        fn();
    } catch (const Refusal& r) { return r; }
    return std::nullopt;
}

// A store whose writes of statistics fail while `down` is set, as a lost database server would.
class FlakyStore : public Database {
public:
    explicit FlakyStore(std::unique_ptr<Database> real) : real_(std::move(real)) {}
    // Affects updateStatistics alone. Accounts can still be made and read while it is set, so a
    // test can fail just the write it is about.
    bool down = false;
    std::int64_t createAccount(const std::string& n, const std::string& h) override {
        return real_->createAccount(n, h);
    }
    std::optional<AccountRecord> findAccount(std::int64_t id) override { return real_->findAccount(id); }
    void setName(std::int64_t id, const std::string& n) override { real_->setName(id, n); }
    void updateStatistics(std::int64_t id, const std::vector<std::pair<std::string, std::int64_t>>& v) override {
        // Thrown before the real store is called, so a failed write leaves nothing behind in it.
        if (down) throw DatabaseError("the store is down");
        real_->updateStatistics(id, v);
    }
    std::vector<std::pair<std::string, std::int64_t>> statistics(std::int64_t id) override {
        return real_->statistics(id);
    }
    void markVerified(std::int64_t id, const std::string& s, std::int64_t v, bool a) override {
        real_->markVerified(id, s, v, a);
    }
    BoardPage readBoard(const std::string& s, int start, int max) override { return real_->readBoard(s, start, max); }
    void addEvents(std::optional<std::int64_t> a, const std::vector<Event>& e) override { real_->addEvents(a, e); }
    std::int64_t eventCount() override { return real_->eventCount(); }
    std::int64_t accountCount() override { return real_->accountCount(); }

private:
    std::unique_ptr<Database> real_;
};

class DomainTest : public ::testing::Test {
protected:
    // The order of these members matters: each is built from ones above it, and destruction runs
    // the other way, so the store is closed before its directory goes away.
    engine::testing::TempDir dir_;
    FlakyStore db_{openSqlite(dir_.file("domain.db"))};
    // Three updates per account, a window of 120 seconds, and two sign-ups and two event batches
    // per address. The expected counts and waits in the tests follow from these numbers.
    Limits limits_{LimitsConfig{3, 120, 2, 2}};
    Accounts accounts_{db_, limits_, "wheelie"};
    Boards boards_{db_, limits_};
};

TEST_F(DomainTest, AnAccountIsProvenOnlyByItsOwnSecret) {
    NewAccount made = accounts_.create("Rider", "10.0.0.1");
    ASSERT_TRUE(net::protocol::wellFormedSecret(made.secret));
    // The plain secret is handed out by create, while the store holds its hash.
    EXPECT_EQ(db_.findAccount(made.id)->secretHash, hashSecret(made.secret));
    const std::string own = net::protocol::authorization({made.id, made.secret});
    EXPECT_EQ(accounts_.prove(own).id, made.id);

    std::string wrong = made.secret;
    // Swaps one character for another letter, so the secret keeps its form and is refused for not
    // matching, as wrong_secret, rather than as bad_credentials. The form was asserted above,
    // before this index is used.
    wrong[5] = wrong[5] == 'a' ? 'b' : 'a';
    // The last row pairs a genuine secret with an id that was not created, as this store holds one
    // account. That is Unknown, not Unproven.
    struct Case {
        std::optional<std::string> header;
        Kind kind;
        const char* code;
    } cases[] = {
        {std::nullopt, Kind::Unproven, "no_credentials"},
        {"", Kind::Unproven, "bad_credentials"},
        {"Basic " + std::to_string(made.id) + ":" + made.secret, Kind::Unproven, "bad_credentials"},
        {"Wheelie " + std::to_string(made.id) + ":" + wrong, Kind::Unproven, "wrong_secret"},
        {"Wheelie " + std::to_string(made.id + 7) + ":" + made.secret, Kind::Unknown, "unknown_account"},
    };
    for (const Case& c : cases) {
        // A missing header and an empty one are different inputs with different codes, so nullopt
        // is passed on as nullopt and not as an empty string. The view points into the case, which
        // outlives the call.
        auto r =
            refusalOf([&] { accounts_.prove(c.header ? std::optional<std::string_view>(*c.header) : std::nullopt); });
        ASSERT_TRUE(r) << c.code;
        EXPECT_EQ(r->kind, c.kind) << c.code;
        EXPECT_EQ(r->code, c.code);
    }
    auto title = refusalOf([&] { accounts_.checkTitle("another game"); });
    ASSERT_TRUE(title);
    EXPECT_EQ(title->code, "unknown_title");
    EXPECT_FALSE(refusalOf([&] { accounts_.checkTitle("wheelie"); }));
}

TEST_F(DomainTest, ABadNameMakesNoAccountAndRenamesNothing) {
    NewAccount made = accounts_.create("Keeper", "10.0.0.1");
    // A copy taken before the attempts, since rename works from a record and not from an id.
    const AccountRecord keeper = *db_.findAccount(made.id);
    // In order: empty, a leading space, 25 letters, a line break, a right-to-left override and a
    // zero-width space. The last two are invisible and could make one name pass for another.
    for (const char* bad : {"", " Lead", "abcdefghijklmnopqrstuvwxy", "Bob\nAdmin", "Bob\u202Enimda", "Bo\u200Bb"}) {
        auto made2 = refusalOf([&] { accounts_.create(bad, "10.0.0.2"); });
        ASSERT_TRUE(made2) << bad;
        EXPECT_EQ(made2->kind, Kind::Invalid);
        EXPECT_EQ(made2->code, "bad_name");
        auto renamed = refusalOf([&] { accounts_.rename(keeper, bad); });
        ASSERT_TRUE(renamed) << bad;
        EXPECT_EQ(renamed->code, "bad_name");
    }
    // Only Keeper exists, so none of the six refused names left a row behind.
    EXPECT_EQ(db_.accountCount(), 1);
    EXPECT_EQ(db_.findAccount(made.id)->name, "Keeper");
    // A refused name is not counted against the address either: it still makes both its accounts.
    EXPECT_FALSE(refusalOf([&] { accounts_.create("Second", "10.0.0.2"); }));
    // This is the second sign-up of the two the address may make. Had even one of the six refused
    // tries been counted, it would be refused here.
    EXPECT_FALSE(refusalOf([&] { accounts_.create("Third", "10.0.0.2"); }));
}

TEST_F(DomainTest, APostIsCheckedAgainstItsBoard) {
    using Shape = PostedValue::Shape;
    // The rows sit on both sides of the edges: 1,000,000 is taken and 1,000,001 is not, 0 is taken
    // and -1 is not. The NotWhole and OutOfRange rows carry 0, a value combo accepts, so it is
    // their shape that gets them refused.
    struct Case {
        const char* statistic;
        PostedValue value;
        std::optional<Kind> kind; // nothing: taken
        const char* code;
    } cases[] = {
        {"wheelie", {Shape::Whole, 1'000'000}, std::nullopt, ""},
        {"combo", {Shape::Whole, 0}, std::nullopt, ""},
        {"speed", {Shape::Whole, 10}, Kind::Invalid, "unknown_board"},
        {"rating", {Shape::Whole, 10}, Kind::Forbidden, "server_kept"},
        {"wheelie", {Shape::Whole, 1'000'001}, Kind::Invalid, "bad_value"},
        {"distance", {Shape::Whole, -1}, Kind::Invalid, "bad_value"},
        {"combo", {Shape::NotWhole, 0}, Kind::Invalid, "bad_value"},
        {"combo", {Shape::OutOfRange, 0}, Kind::Invalid, "bad_value"},
    };
    for (const Case& c : cases) {
        std::pair<std::string, std::int64_t> taken;
        auto r = refusalOf([&] { taken = boards_.checkedPost(c.statistic, c.value); });
        // Compares taken with refused first. The details are read only when both sides hold a
        // refusal, so a mismatch is reported without reading an empty optional.
        EXPECT_EQ(r.has_value(), c.kind.has_value()) << c.statistic << " " << c.value.value;
        if (r && c.kind) {
            EXPECT_EQ(r->kind, *c.kind) << c.statistic;
            EXPECT_EQ(r->code, c.code) << c.statistic;
            EXPECT_FALSE(r->message.empty());
        }
        if (!r) { EXPECT_EQ(taken, (std::pair<std::string, std::int64_t>{c.statistic, c.value.value})); }
    }
    // The same unknown board is Unknown when read but Invalid when posted to, as the table above
    // expects.
    auto read = refusalOf([&] { boards_.read("speed", 0, 10); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, Kind::Unknown);
}

TEST_F(DomainTest, AReachedLimitRefusesWithTheWaitAndAFailedStoreCostsNothing) {
    // Times are passed in as offsets from this point, so two minutes of window are tested without
    // sleeping.
    const auto t0 = Limits::Clock::now();
    struct Case {
        const char* what;
        std::function<void(Limits::Clock::time_point)> take;
        int allowed;
        const char* code;
    } cases[] = {
        {"updates", [&](auto at) { limits_.chargeUpdate(999, at); }, 3, "too_many_updates"},
        {"sign-ups", [&](auto at) { limits_.admitSignUp("10.0.0.9", at); }, 2, "too_many_accounts"},
        {"event batches", [&](auto at) { limits_.admitEventBatch("10.0.0.9", at); }, 2, "too_many_events"},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.allowed; ++i) EXPECT_FALSE(refusalOf([&] { c.take(t0); })) << c.what << " " << i;
        auto r = refusalOf([&] { c.take(t0 + std::chrono::seconds(20)); });
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->kind, Kind::Limited);
        EXPECT_EQ(r->code, c.code);
        // The window opened at t0 and lasts 120 seconds. Asked at 20 seconds, it has 120 - 20 =
        // 100 left.
        EXPECT_EQ(r->retryAfter, 100) << c.what;
        // Exactly 120 seconds after the start already counts as past the window.
        EXPECT_FALSE(refusalOf([&] { c.take(t0 + std::chrono::seconds(120)); })) << c.what << ": the window passed";
    }

    // A post the store could not keep hands its update back; the posts after it have the full allowance.
    NewAccount made = accounts_.create("Unlucky", "10.0.0.1");
    const AccountRecord a = *db_.findAccount(made.id);
    db_.down = true;
    // The store's failure must come out as a DatabaseError and not as a Refusal, because the
    // player did nothing wrong.
    EXPECT_THROW(boards_.post(a, {{"wheelie", 5}}), DatabaseError);
    db_.down = false;
    // Posts 6, 7 and 8. All three fit only if the failed post gave its charge back; otherwise the
    // third would be refused.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(refusalOf([&] { boards_.post(a, {{"wheelie", 5 + i}}); })) << i;
    auto fourth = refusalOf([&] { boards_.post(a, {{"wheelie", 50}}); });
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->code, "too_many_updates");
    // The last accepted value stands. The 50 was refused by the limit before it could reach the
    // store.
    EXPECT_EQ(db_.statistics(a.id), (StatisticValues{{"wheelie", 8}}));
}

TEST_F(DomainTest, AVerificationThatFailsStoresNothingAndChargesOnlyWhenTheRideWasJudged) {
    const AccountRecord a = *db_.findAccount(accounts_.create("Verified", "10.0.0.1").id);
    const PostedValue good{PostedValue::Shape::Whole, 40};
    // The defaults let a ride through to the game, so each case can alter just the setting it is
    // about.
    auto verifying = [](std::string game, std::size_t maxBytes = 1024, int concurrent = 2) {
        VerifyConfig v;
        v.game = std::move(game);
        v.maxBytes = maxBytes;
        v.concurrent = concurrent;
        return v;
    };
    // The cases follow a ride inward, from checks that need no game to the game's own verdict.
    // Several name /bin/false as the game yet expect their own code and not not_verified, which
    // shows that those checks decide before the game's exit does. A concurrency of 0 makes the
    // verifier busy at once.
    struct Case {
        const char* what;
        VerifyConfig verify;
        std::string statistic;
        PostedValue value;
        std::string recording;
        Kind kind;
        const char* code;
        // True only where the game ran and turned the ride down. /bin/true also runs, but exits
        // with success and no result, which counts as the verifier's failure and costs the player
        // nothing.
        bool charged;
    } cases[] = {
        {"no verifier", verifying(""), "wheelie", good, "ride", Kind::Unsupported, "verification_off", false},
        {"a board no ride shows", verifying("/bin/false"), "combo", good, "ride", Kind::Invalid, "not_verifiable",
         false},
        {"no such board", verifying("/bin/false"), "speed", good, "ride", Kind::Unknown, "unknown_board", false},
        {"a value past the board",
         verifying("/bin/false"),
         "wheelie",
         {PostedValue::Shape::Whole, 2'000'000},
         "ride",
         Kind::Invalid,
         "bad_value",
         false},
        {"no recording", verifying("/bin/false"), "wheelie", good, "", Kind::Invalid, "no_recording", false},
        {"a recording too large", verifying("/bin/false", 8), "wheelie", good, "a recording of nine", Kind::TooLarge,
         "recording_too_large", false},
        {"a busy verifier", verifying("/bin/false", 1024, 0), "wheelie", good, "ride", Kind::Unavailable,
         "verifier_busy", false},
        {"a game that cannot start", verifying(dir_.file("no-such-game")), "distance", good, "ride", Kind::Broken,
         "verifier_failed", false},
        {"a game that says nothing", verifying("/bin/true"), "distance", good, "ride", Kind::Broken, "verifier_failed",
         false},
        {"a game that cannot play it", verifying("/bin/false"), "wheelie", good, "ride", Kind::Unverified,
         "not_verified", true},
    };
    int charged = 0;
    for (const Case& c : cases) {
        // The verifier is new for each case, but the store and the limits are shared, so charges
        // add up over the whole table.
        Verifier verifier(c.verify);
        RecordVerification records(db_, limits_, verifier);
        auto r = refusalOf([&] { records.submit(a, c.statistic, c.value, c.recording); });
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->kind, c.kind) << c.what;
        EXPECT_EQ(r->code, c.code) << c.what;
        // Only a busy verifier is worth asking again soon, and it names a wait of 5 seconds.
        EXPECT_EQ(r->retryAfter, c.kind == Kind::Unavailable ? 5 : 0) << c.what;
        charged += c.charged;
    }
    EXPECT_TRUE(db_.statistics(a.id).empty());
    // The allowance is 3: what was charged above is gone from it, and nothing else.
    for (int i = charged; i < 3; ++i) EXPECT_FALSE(refusalOf([&] { limits_.chargeUpdate(a.id); })) << i;
    // One case charges, so two more updates are accepted above and this one is refused. A missing
    // charge would let this one through, and an extra charge would already have failed the loop.
    EXPECT_TRUE(refusalOf([&] { limits_.chargeUpdate(a.id); }));
}

TEST(UsageEvents, OnlyHarmlessEventsAreKept) {
    // The time is limited in length but not read as a date: "t" is taken, while 41 characters are
    // refused. Names and keys of 65 characters are too long, and parameter values may not be lists
    // or fractions.
    struct Case {
        const char* what;
        std::string name, time;
        std::optional<json> parameters;
        bool taken;
    } cases[] = {
        {"plain", "tracks", "2026-12-23T19:00:00Z", json{{"track", 4}, {"mode", "endless"}}, true},
        {"no parameters", "start_ride", "t", std::nullopt, true},
        {"SQL in the name", "DROP TABLE", "t", std::nullopt, false},
        {"no name", "", "t", std::nullopt, false},
        {"upper case", "Tracks", "t", std::nullopt, false},
        {"a name of 65", std::string(65, 'a'), "t", std::nullopt, false},
        {"a long time", "tracks", std::string(41, '1'), std::nullopt, false},
        {"parameters as a list", "tracks", "t", json::array({1}), false},
        {"a nested value", "tracks", "t", json{{"k", {1, 2}}}, false},
        {"a fractional value", "tracks", "t", json{{"k", 1.5}}, false},
        {"a long key", "tracks", "t", json{{std::string(65, 'k'), 1}}, false},
    };
    for (const Case& c : cases) {
        Event e;
        // Absent parameters are passed as a null pointer, which is accepted, unlike parameters of
        // the wrong type.
        auto r = refusalOf([&] { e = UsageEvents::checked(c.name, c.time, c.parameters ? &*c.parameters : nullptr); });
        EXPECT_EQ(!r, c.taken) << c.what;
        if (r) {
            EXPECT_EQ(r->code, "bad_event") << c.what;
        } else {
            // The event holds its parameters as JSON text, so it is parsed before comparing, and
            // spacing or key order cannot matter. Absent parameters are kept as an empty object.
            EXPECT_EQ(json::parse(e.parameters), c.parameters.value_or(json::object())) << c.what;
        }
    }
    // Seventeen keys, k0 to k16, each fine by itself, so only their number can be the reason for
    // the refusal.
    json many = json::object();
    for (int i = 0; i < 17; ++i) many[std::string("k").append(std::to_string(i))] = i;
    EXPECT_TRUE(refusalOf([&] { UsageEvents::checked("tracks", "t", &many); }));
    // Leaves k0 to k15. Sixteen parameters are accepted, which puts the limit exactly there.
    many.erase("k16");
    EXPECT_FALSE(refusalOf([&] { UsageEvents::checked("tracks", "t", &many); }));
}

} // namespace
} // namespace server
