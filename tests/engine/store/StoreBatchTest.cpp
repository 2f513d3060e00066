// A batch write: every key set and every key taken away as one change, on both stores; on disk
// it is there after reopening, and the keys around it are untouched.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>

#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace engine {
namespace {

std::vector<StoreEntry> path(int n, float scale) {
    std::vector<StoreEntry> out;
    for (int i = 0; i < n; ++i)
        out.push_back({"6969positionx" + std::to_string(i), ValueKind::Float, 0, scale * i, {}});
    return out;
}

void checkBatch(Store& s) {
    s.setInt("coins", 500);
    s.setFloat("6969positionx9", 1.0f);
    s.setString("old", "gone soon");
    std::vector<StoreEntry> set = path(5, 2.0f);
    set.push_back({"ennatystime", ValueKind::Float, 0, 41.5f, {}});
    set.push_back({"coins", ValueKind::String, 0, 0, "now a text"});
    ASSERT_TRUE(s.writeBatch(set, {"6969positionx9", "old", "never-there"}));
    EXPECT_FLOAT_EQ(s.getFloat("6969positionx4"), 8.0f);
    EXPECT_FLOAT_EQ(s.getFloat("ennatystime"), 41.5f);
    EXPECT_EQ(s.getString("coins"), "now a text");
    EXPECT_EQ(s.getInt("coins"), 0); // read with another kind it is absent
    EXPECT_FALSE(s.hasKey("6969positionx9"));
    EXPECT_FALSE(s.hasKey("old"));
}

TEST(StoreBatch, SetsAndErasesInMemory) {
    auto s = makeMemoryStore();
    checkBatch(*s);
}

TEST(StoreBatch, SetsAndErasesOnDiskAndSurvivesAReopen) {
    testing::TempDir dir;
    Log log;
    log.setEcho(false);
    const std::string file = dir.file("prefs.db");
    {
        auto s = openSqliteStore(file, log);
        checkBatch(*s);
        EXPECT_EQ(s->writeError(), "");
    }
    auto again = openSqliteStore(file, log);
    EXPECT_FLOAT_EQ(again->getFloat("6969positionx4"), 8.0f);
    EXPECT_EQ(again->getString("coins"), "now a text");
    EXPECT_FALSE(again->hasKey("6969positionx9"));
    EXPECT_FALSE(again->hasKey("old"));
}

// A ghost path's thousands of keys in one write, every one of them there after it.
TEST(StoreBatch, ALongGhostPathIsOneChange) {
    testing::TempDir dir;
    Log log;
    log.setEcho(false);
    auto s = openSqliteStore(dir.file("prefs.db"), log);
    std::vector<StoreEntry> set;
    for (int part = 0; part < 7; ++part)
        for (auto& e : path(1000, 1.0f + part)) set.push_back({e.key + "p" + std::to_string(part), e.kind, 0, e.f, {}});
    ASSERT_TRUE(s->writeBatch(set, {}));
    EXPECT_EQ(s->entries().size(), 7000u);
    EXPECT_FLOAT_EQ(s->getFloat("6969positionx999p6"), 7.0f * 999);
}

TEST(StoreBatch, ASnapshotKeepsTheChangeInMemoryAndSaysItIsNotKept) {
    testing::TempDir dir;
    Log log;
    log.setEcho(false);
    const std::string file = dir.file("prefs.db");
    { openSqliteStore(file, log)->setInt("coins", 3); }
    auto look = openSqliteStore(file, log, nullptr, StoreAccess::Snapshot);
    EXPECT_FALSE(look->writeBatch(path(3, 1.0f), {"coins"}));
    EXPECT_FLOAT_EQ(look->getFloat("6969positionx2"), 2.0f);
    EXPECT_FALSE(look->hasKey("coins"));
    EXPECT_NE(look->writeError(), "");
    EXPECT_EQ(openSqliteStore(file, log)->getInt("coins"), 3);
}

// A purchase as the garage makes it, as one batch.
void buy(Store& s) {
    StoreBatch batch(s);
    s.setInt("paidpart", s.getInt("paidpart") + 1);
    s.setInt("mopo3motor", 4);
    s.setInt("mopo3motorpaid", 4);
    s.setInt("coins", s.getInt("coins") - 900);
    s.deleteKey("old");
}

// The disk failing at any one write of a batch leaves the file as it was before the whole
// change or after it, never between; the run itself goes on with the values it showed.
TEST(StoreBatch, AFaultAtAnyWriteKeepsTheFileBeforeOrAfter) {
    int writes = 0;
    for (int failAt = 1; failAt < 20; ++failAt) {
        testing::TempDir dir;
        Log log;
        log.setEcho(false);
        const std::string file = dir.file("prefs.db");
        {
            auto s = openSqliteStore(file, log);
            s->setInt("coins", 1000);
            s->setInt("old", 1);
            s->failWriteAt(failAt);
            buy(*s);
            EXPECT_EQ(s->getInt("coins"), 100);
            if (s->writeError().empty()) {
                writes = failAt - 1;
                break;
            }
            s->failWriteAt(0);
        }
        auto again = openSqliteStore(file, log);
        const bool before = again->getInt("coins") == 1000 && again->getInt("paidpart") == 0 &&
                            again->getInt("mopo3motor") == 0 && again->hasKey("old");
        const bool after = again->getInt("coins") == 100 && again->getInt("paidpart") == 1 &&
                           again->getInt("mopo3motor") == 4 && again->getInt("mopo3motorpaid") == 4 &&
                           !again->hasKey("old");
        EXPECT_TRUE(before || after) << "failing write " << failAt << " left coins " << again->getInt("coins")
                                     << ", paidpart " << again->getInt("paidpart");
    }
    EXPECT_GE(writes, 6) << "the batch is a begin, five changes and a commit";
}

// Another program holding the database's write lock: no write waits for it. The values read
// back at once, and once the lock is free they reach the disk with the next write, or when the
// store closes.
TEST(StoreBatch, ALockedFileDelaysWritesWithoutWaitingAndLosesNone) {
    for (bool closeFirst : {false, true}) {
        testing::TempDir dir;
        Log log;
        log.setEcho(false);
        const std::string file = dir.file("prefs.db");
        auto s = openSqliteStore(file, log);
        s->setInt("coins", 1000);
        s->setInt("old", 1);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

        const auto started = std::chrono::steady_clock::now();
        buy(*s);
        s->setFloat("myrecord", 12.5f);
        buy(*s);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
        EXPECT_EQ(s->getInt("coins"), -800);
        EXPECT_NE(s->writeError().find("locked"), std::string::npos) << s->writeError();
        EXPECT_FALSE(s->flush());

        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        if (!closeFirst) {
            s->setInt("layout", 2);
            EXPECT_EQ(s->writeError(), "");
        }
        s.reset();
        auto again = openSqliteStore(file, log);
        EXPECT_EQ(again->getInt("coins"), -800) << closeFirst;
        EXPECT_EQ(again->getInt("paidpart"), 2);
        EXPECT_FLOAT_EQ(again->getFloat("myrecord"), 12.5f);
        EXPECT_FALSE(again->hasKey("old"));
        EXPECT_EQ(again->getInt("layout"), closeFirst ? 0 : 2);
    }
}

} // namespace
} // namespace engine
