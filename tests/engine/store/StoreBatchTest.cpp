// A batch write: every key set and every key taken away as one change, on both stores; on disk
// it is there after reopening, and the keys around it are untouched.
#include <gtest/gtest.h>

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

} // namespace
} // namespace engine
