// What every store promises (the memory store and the file store alike), and what the file
// store adds: values survive reopening, and survive the process being killed mid-write.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

#include "engine/core/Log.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "tests/engine/store/AllocationCount.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace engine {
namespace {

using testing::TempDir;

// Prefix and number, as composite keys are built. (Not `numbered("f", i)`: GCC 12
// warns wrongly about that form.)
std::string numbered(std::string_view prefix, long long n) {
    std::string k(prefix);
    k += std::to_string(n);
    return k;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each store kind under the same tests; the file store lives in a temp folder.
struct StoreMaker {
    const char* name;
    std::function<std::unique_ptr<Store>(TempDir&, Log&)> make;
};

// Named in the test listing by its name, not its bytes.
void PrintTo(const StoreMaker& c, std::ostream* os) { *os << c.name; }

const StoreMaker makers[] = {
    {"memory", [](TempDir&, Log&) { return makeMemoryStore(); }},
    {"sqlite", [](TempDir& dir, Log& log) { return openSqliteStore(dir.file("progress.db"), log); }},
};

class AnyStore : public ::testing::TestWithParam<StoreMaker> {
protected:
    void SetUp() override {
        log.setEcho(false);
        store = GetParam().make(dir, log);
    }
    void TearDown() override { EXPECT_EQ(log.count(LogLevel::Error), 0) << "no error expected from a good store"; }
    TempDir dir;
    Log log;
    std::unique_ptr<Store> store;
};

TEST_P(AnyStore, KeyReadsOnlyWithTheKindItWasWrittenWith) {
    Store& s = *store;
    s.setInt("coins", 1500);
    s.setFloat("myrecord", 12.75f);
    s.setString("myname", "Zodirevode42");

    struct Row {
        const char* key;
        int i;
        float f;
        const char* str;
    };
    const Row rows[] = {
        {"coins", 1500, 0.0f, ""},
        {"myrecord", 0, 12.75f, ""},
        {"myname", 0, 0.0f, "Zodirevode42"},
        {"never", 0, 0.0f, ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(s.getInt(r.key), r.i) << r.key;
        EXPECT_EQ(s.getFloat(r.key), r.f) << r.key;
        EXPECT_EQ(s.getString(r.key), r.str) << r.key;
        EXPECT_EQ(s.hasKey(r.key), std::string(r.key) != "never") << r.key;
    }

    // Writing with another kind replaces the value and its kind.
    s.setFloat("coins", 2.5f);
    EXPECT_EQ(s.getInt("coins"), 0);
    EXPECT_EQ(s.getFloat("coins"), 2.5f);
    // Keys are case-sensitive.
    EXPECT_FALSE(s.hasKey("Coins"));
}

TEST_P(AnyStore, DeleteKeyAndDeleteAll) {
    Store& s = *store;
    s.setInt("varit", 1);
    s.setInt("garraa", 1);
    s.setString("myname", "x");
    s.deleteKey("varit");
    s.deleteKey("not there");
    EXPECT_FALSE(s.hasKey("varit"));
    EXPECT_EQ(s.getInt("varit"), 0);
    EXPECT_TRUE(s.hasKey("garraa"));
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("garraa"));
    EXPECT_FALSE(s.hasKey("myname"));
    EXPECT_TRUE(s.entries().empty());
    s.setInt("coins", 4000000);
    EXPECT_EQ(s.getInt("coins"), 4000000);
}

TEST_P(AnyStore, EntriesAreSortedAndCarryTheirKind) {
    Store& s = *store;
    s.setString("b", "two");
    s.setInt("c", 3);
    s.setFloat("a", 1.5f);
    auto e = s.entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].key, "a");
    EXPECT_EQ(e[0].kind, ValueKind::Float);
    EXPECT_EQ(e[0].f, 1.5f);
    EXPECT_EQ(e[1].key, "b");
    EXPECT_EQ(e[1].kind, ValueKind::String);
    EXPECT_EQ(e[1].s, "two");
    EXPECT_EQ(e[2].key, "c");
    EXPECT_EQ(e[2].kind, ValueKind::Int);
    EXPECT_EQ(e[2].i, 3);
}

TEST_P(AnyStore, ReplaceAllSwapsTheWholeContents) {
    Store& s = *store;
    s.setInt("old", 1);
    std::vector<StoreEntry> next = {
        {"coins", ValueKind::Int, 10, 0, {}},
        {"myname", ValueKind::String, 0, 0, "new"},
        {"coins", ValueKind::Int, 20, 0, {}},
    };
    ASSERT_TRUE(s.replaceAll(next));
    EXPECT_FALSE(s.hasKey("old"));
    EXPECT_EQ(s.getInt("coins"), 20);
    EXPECT_EQ(s.getString("myname"), "new");
    EXPECT_EQ(s.entries().size(), 2u);
}

TEST_P(AnyStore, ReadsDoNotAllocate) {
    Store& s = *store;
    // Keys longer than any small-string buffer, so a temporary std::string would show.
    const std::string intKey = "mopo17suspensionpaid-and-a-long-tail-to-pass-small-strings";
    const std::string floatKey = "6969positionx-1234-and-a-long-tail-to-pass-small-strings";
    const std::string missing = "a-key-that-was-never-written-and-is-long-enough-to-allocate";
    s.setInt(intKey, 7);
    s.setFloat(floatKey, 0.5f);
    s.setString("lastday", "23");
    std::string_view ik = intKey, fk = floatKey, mk = missing;

    long before = engine::testing::allocationCount();
    int i = s.getInt(ik) + s.getInt(mk) + s.getInt(fk);
    float f = s.getFloat(fk) + s.getFloat(mk);
    bool h = s.hasKey(ik) && !s.hasKey(mk);
    std::string day = s.getString("lastday"); // short enough to need no heap
    long after = engine::testing::allocationCount();

    EXPECT_EQ(after - before, 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(h);
    EXPECT_EQ(day, "23");
}

INSTANTIATE_TEST_SUITE_P(Stores, AnyStore, ::testing::ValuesIn(makers),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the file store across runs ----

TEST(SqliteStore, ValuesSurviveReopeningExactly) {
    TempDir dir;
    Log log;
    log.setEcho(false);
    const std::string file = dir.file("progress.db");
    const float floats[] = {0.3683f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const std::string strings[] = {"", "Zodirevode12345", std::string("nul\0inside", 10), "ääkköset ✓",
                                   "'); DROP TABLE prefs; --"};
    {
        auto s = openSqliteStore(file, log);
        for (size_t i = 0; i < std::size(floats); ++i) s->setFloat(numbered("f", i), floats[i]);
        for (size_t i = 0; i < std::size(strings); ++i) s->setString(numbered("s", i), strings[i]);
        s->setInt("min", std::numeric_limits<int>::min());
        s->setInt("max", std::numeric_limits<int>::max());
        s->setInt("", 5);
        s->setInt("gone", 1);
        s->deleteKey("gone");
        s->setInt("kind", 1);
        s->setString("kind", "now text");
    }
    auto s = openSqliteStore(file, log);
    for (size_t i = 0; i < std::size(floats); ++i) {
        float got = s->getFloat(numbered("f", i));
        EXPECT_TRUE(sameBits(got, floats[i]) || (std::isnan(got) && std::isnan(floats[i])))
            << i << ": " << got << " vs " << floats[i];
    }
    for (size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(s->getString(numbered("s", i)), strings[i]) << i;
    EXPECT_EQ(s->getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s->getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s->getInt(""), 5);
    EXPECT_FALSE(s->hasKey("gone"));
    EXPECT_EQ(s->getInt("kind"), 0);
    EXPECT_EQ(s->getString("kind"), "now text");
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    // A good file is never moved aside.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.path().filename().string().find(".bad-") != std::string::npos;
    EXPECT_EQ(files, 0);
}

TEST(SqliteStore, ReplaceAllAndDeleteAllReachTheFile) {
    TempDir dir;
    Log log;
    log.setEcho(false);
    const std::string file = dir.file("progress.db");
    {
        auto s = openSqliteStore(file, log);
        s->setInt("a", 1);
        ASSERT_TRUE(s->replaceAll({{"b", ValueKind::Float, 0, 2.5f, {}}}));
    }
    {
        auto s = openSqliteStore(file, log);
        EXPECT_FALSE(s->hasKey("a"));
        EXPECT_EQ(s->getFloat("b"), 2.5f);
        s->deleteAll();
    }
    {
        auto s = openSqliteStore(file, log);
        EXPECT_TRUE(s->entries().empty());
    }
    // Enough keys to be written in batches and a remainder, out of order, one of them twice
    // (the later one wins).
    std::vector<StoreEntry> many;
    for (int i = 0; i < 203; ++i) many.push_back({numbered("k", (i * 37) % 203), ValueKind::Int, i, 0, {}});
    many.push_back({"k5", ValueKind::String, 0, 0, "last"});
    {
        auto s = openSqliteStore(file, log);
        ASSERT_TRUE(s->replaceAll(many));
        EXPECT_EQ(s->entries().size(), 203u);
    }
    auto s = openSqliteStore(file, log);
    ASSERT_EQ(s->entries().size(), 203u);
    for (int i = 0; i < 203; ++i) {
        const std::string k = numbered("k", (i * 37) % 203);
        if (k == "k5") EXPECT_EQ(s->getString(k), "last");
        else EXPECT_EQ(s->getInt(k), i) << k;
    }
}

// A child process writes and acknowledges each write that returned; it is killed with
// SIGKILL mid-stream. Every acknowledged write must be there when the file is opened again,
// and the killed runs must not damage what earlier runs wrote.
TEST(SqliteStore, EveryReturnedWriteSurvivesSigkill) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    std::vector<int> acknowledged;

    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Log log;
            log.setEcho(false);
            auto s = openSqliteStore(file, log);
            for (int i = 0;; ++i) {
                std::string k = numbered(numbered("r", round) + "k", i);
                s->setInt(k, i * 7 + round);
                s->setFloat(k + "f", static_cast<float>(i) * 0.25f);
                s->setString(k + "s", numbered("v", i));
                s->setInt("coins", i); // the same key over and over, as payouts do
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        }
        close(fds[1]);
        int last = -1, got = 0;
        // Kill somewhere past a few hundred writes, at a point that varies with the round.
        while (last < 150 + 97 * round && read(fds[0], &got, sizeof got) == sizeof got) last = got;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Acknowledgements already in the pipe were writes that returned too.
        while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
        ASSERT_GE(last, 150 + 97 * round);
        acknowledged.push_back(last);

        Log log;
        log.setEcho(false);
        auto s = openSqliteStore(file, log);
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        for (int r = 0; r <= round; ++r) {
            for (int i = 0; i <= acknowledged[r]; ++i) {
                std::string k = numbered("r", r) + numbered("k", i);
                ASSERT_EQ(s->getInt(k), i * 7 + r) << k;
                ASSERT_EQ(s->getFloat(k + "f"), static_cast<float>(i) * 0.25f) << k;
                ASSERT_EQ(s->getString(k + "s"), numbered("v", i)) << k;
            }
        }
        // The last acknowledged payout, or the one after it that returned but was not yet told.
        EXPECT_GE(s->getInt("coins"), last);
        EXPECT_LE(s->getInt("coins"), last + 1);
    }
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(Saturating, CountersStopAtTheEndsOfTheIntRange) {
    constexpr int hi = std::numeric_limits<int>::max(), lo = std::numeric_limits<int>::min();
    struct Row {
        int a;
        long long b;
        int sum;
    } rows[] = {
        {5, 7, 12},          {hi - 5, 5, hi},        {hi - 5, 6, hi},
        {hi, hi, hi},        {lo + 1, -2, lo},       {lo, -1, lo},
        {hi, lo, -1},        {0, 1LL << 40, hi},     {-1, -(1LL << 62), lo},
        {lo, 1LL << 62, hi}, {hi, -(1LL << 62), lo},
    };
    for (const Row& r : rows) EXPECT_EQ(addSaturating(r.a, r.b), r.sum) << r.a << " + " << r.b;
    EXPECT_EQ(mulSaturating(1000, 3), 3000);
    EXPECT_EQ(mulSaturating(hi, 3), hi);
    EXPECT_EQ(mulSaturating(lo, 2), lo);
    EXPECT_EQ(mulSaturating(lo, -1), hi);
    EXPECT_EQ(mulSaturating(-70000, 70000), lo);
}

} // namespace
} // namespace engine
