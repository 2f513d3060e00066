// Store files that cannot be used: each gets one clear error naming it, is kept aside
// byte for byte, and a fresh store takes its place. Nothing crashes, nothing good is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::TempDir;
using testing::writeAll;

void sql(const std::string& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_close(db);
}

// A real store with some progress in it, as the game leaves it.
void goodStore(const std::string& file, int keys) {
    Log log;
    log.setEcho(false);
    auto s = openSqliteStore(file, log);
    for (int i = 0; i < keys; ++i) s->setString("key" + std::to_string(i), std::string(200, 'x'));
}

struct BadFile {
    const char* name;
    const char* problem; // what the error must say about the file
    std::function<void(const std::string& file)> make;
};

// Named in the test listing by its name, not its bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

const BadFile badFiles[] = {
    {"garbage", "is not a SQLite database",
     [](const std::string& f) {
         std::string junk;
         for (int i = 0; i < 300; ++i) junk += "this is not a database, only text #" + std::to_string(i) + "\n";
         writeAll(f, junk);
     }},
    {"foreign_database", "of something else",
     [](const std::string& f) { sql(f, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);"); }},
    {"store_without_its_table", "lacks the table",
     [](const std::string& f) {
         sql(f, "CREATE TABLE other(x); PRAGMA application_id=1464355929; PRAGMA user_version=1;");
     }},
    {"store_of_a_newer_layout", "version 2",
     [](const std::string& f) {
         sql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INT, value); PRAGMA application_id=1464355929;"
                "PRAGMA user_version=2;");
     }},
    {"truncated_store", "",
     [](const std::string& f) {
         goodStore(f, 400);
         std::string bytes = readAll(f);
         ASSERT_GT(bytes.size(), 8192u);
         writeAll(f, bytes.substr(0, bytes.size() / 2 + 100));
     }},
    {"folder_in_the_way", "cannot be",
     [](const std::string& f) {
         fs::create_directories(f);
         writeAll(f + "/inside.txt", "keep me");
     }},
};

class BadStoreFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadStoreFile, IsKeptAsideAndAFreshStoreStarts) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    GetParam().make(file);
    const bool folder = fs::is_directory(file);
    const std::string before = folder ? readAll(file + "/inside.txt") : readAll(file);

    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);

    ASSERT_EQ(log.count(LogLevel::Error), 1);
    const std::string& error = log.entries().back().text;
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
    EXPECT_FALSE(opening.inMemory);
    ASSERT_FALSE(opening.keptAs.empty());
    EXPECT_NE(error.find(opening.keptAs), std::string::npos) << error;
    EXPECT_EQ(opening.keptAs.rfind(file + ".bad-", 0), 0u) << opening.keptAs;
    EXPECT_EQ(folder ? readAll(opening.keptAs + "/inside.txt") : readAll(opening.keptAs), before);

    s->setInt("coins", 5);
    s.reset();
    Log again;
    again.setEcho(false);
    StoreOpening second;
    auto reopened = openSqliteStore(file, again, &second);
    EXPECT_EQ(again.count(LogLevel::Error), 0) << "the fresh store is a good store";
    EXPECT_TRUE(second.keptAs.empty());
    EXPECT_EQ(reopened->getInt("coins"), 5);
}

INSTANTIATE_TEST_SUITE_P(Files, BadStoreFile, ::testing::ValuesIn(badFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadStoreFile, EachBadFileKeepsItsOwnName) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    std::vector<std::string> kept;
    for (int i = 0; i < 3; ++i) {
        writeAll(file, "garbage number " + std::to_string(i) + std::string(4096, '!'));
        Log log;
        log.setEcho(false);
        StoreOpening opening;
        openSqliteStore(file, log, &opening);
        ASSERT_FALSE(opening.keptAs.empty());
        kept.push_back(opening.keptAs);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readAll(kept[i]).rfind("garbage number " + std::to_string(i), 0), 0u) << kept[i];
}

TEST(BadStoreFile, FolderThatCannotBeMadeGivesAStoreInMemory) {
    TempDir dir;
    // A plain file where the profile folder should be.
    writeAll(dir.file("profile"), "not a folder");
    const std::string file = dir.file("profile") + "/progress.db";
    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);
    EXPECT_TRUE(opening.inMemory);
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_NE(log.entries().back().text.find(file), std::string::npos) << log.entries().back().text;
    s->setInt("coins", 3);
    EXPECT_EQ(s->getInt("coins"), 3);
    EXPECT_EQ(readAll(dir.file("profile")), "not a folder");
}

TEST(BadStoreFile, RowsOfAnUnknownKindReadAsAbsent) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    {
        Log log;
        log.setEcho(false);
        auto s = openSqliteStore(file, log);
        s->setInt("coins", 10);
        s->setInt("exp", 20);
    }
    // Edited by hand: a bad kind code and an int holding text.
    sql(file, "INSERT INTO prefs VALUES('odd', 9, 1); UPDATE prefs SET value = 'ten' WHERE key = 'coins';");
    Log log;
    log.setEcho(false);
    auto s = openSqliteStore(file, log);
    EXPECT_FALSE(s->hasKey("odd"));
    EXPECT_FALSE(s->hasKey("coins"));
    EXPECT_EQ(s->getInt("exp"), 20);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

} // namespace
} // namespace engine
