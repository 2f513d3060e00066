// Reading what is left of a damaged store file, and moving the file out of the way: the two
// steps that decide whether a damaged file costs the player a page of keys or everything.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"
#include "engine/store/StoreMoveAside.hpp"
#include "engine/store/StoreSalvage.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace engine::sqlite {
namespace {

namespace fs = std::filesystem;
using engine::testing::readAll;
using engine::testing::TempDir;
using engine::testing::writeAll;

// Builds files in a temporary folder, damages them or puts others beside them, then checks both
// what the recovery functions return and which bytes are on disk afterwards. Two salvage tests
// start from namedStore, which closes its store so that raw byte edits or direct SQL can follow
// before salvage reads the rows back. The move tests need no real database: they write short texts
// under SQLite's main, -wal and -shm names, and get a free name from asideName before moveAside
// uses it. Each test that touches the disk has its own TempDir, so no test sees another's files.
void sql(const std::string& file, const std::string& statements) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone, and the calling test carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_close(db);
}

// A closed store of `keys` keys whose values name their key ("key7=xxx...").
void namedStore(const std::string& file, int keys) {
    Log log;
    log.setEcho(false);
    {
        auto s = openSqliteStore(file, log);
        // Declared after the store, so it is destroyed first, while the store still exists; the
        // store then closes at the end of the same block, before a caller touches the file.
        StoreBatch batch(*s);
        for (int i = 0; i < keys; ++i) {
            const std::string key = "key" + std::to_string(i);
            s->setString(key, key + "=" + std::string(150, 'x'));
        }
    }
    ASSERT_EQ(log.count(LogLevel::Error), 0);
}

TEST(StoreSalvage, ReadsEveryRowOffTheGoodPagesAndLeavesTheFileAsItIs) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    constexpr int keys = 400;
    namedStore(file, keys);
    std::string bytes = readAll(file);
    const size_t page = 4096, pages = bytes.size() / page;
    // 400 values of at least 155 bytes are 62,000 bytes, about 15 pages of 4096. With more than 10
    // pages, the middle one is well away from page 1, which holds SQLite's header and schema.
    ASSERT_GT(pages, 10u);
    // Overwrites exactly one page. Its first byte becomes 0xA5, since i * 31 ends in a zero byte
    // at a page start, and that is no b-tree page type SQLite knows.
    for (size_t i = pages / 2 * page; i < (pages / 2 + 1) * page; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    writeAll(file, bytes);

    const Cache rows = salvage(file);
    EXPECT_GT(rows.size(), size_t{keys / 2}) << "only one page of " << pages << " was hit";
    // Some rows must be lost, or the damage missed the data and the test would prove nothing.
    EXPECT_LT(rows.size(), size_t{keys});
    for (const auto& [key, e] : rows) {
        EXPECT_EQ(e.key, key);
        ASSERT_EQ(e.kind, ValueKind::String) << key;
        // The value repeats its key, so a row pieced together from two others would show here.
        ASSERT_EQ(e.s, key + "=" + std::string(150, 'x'));
    }
    EXPECT_EQ(readAll(file), bytes) << "salvage only reads";
}

TEST(StoreSalvage, LeavesOutRowsThatAreNotTextOrOfNoKnownKind) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    namedStore(file, 3);
    // Direct SQL gets in rows to be refused: CAST to TEXT does not check the bytes, so the first
    // key and the second value are not UTF-8, and 9 is an unknown kind. char(233) takes a code
    // point, not a byte, so 'fine' holds valid text.
    sql(file, "INSERT INTO prefs VALUES(CAST(X'6172766F77689A' AS TEXT), 0, 7);"
              "INSERT INTO prefs VALUES('myname', 2, CAST(X'5A6F64C0AF' AS TEXT));"
              "INSERT INTO prefs VALUES('odd', 9, 1);"
              "INSERT INTO prefs VALUES('coins', 0, 12);"
              "INSERT INTO prefs VALUES('fine', 2, 'caf' || char(233));");
    const Cache rows = salvage(file);
    EXPECT_EQ(rows.size(), 5u); // key0..key2, coins, fine
    EXPECT_EQ(rows.count("myname"), 0u);
    EXPECT_EQ(rows.count("odd"), 0u);
    ASSERT_EQ(rows.count("coins"), 1u);
    EXPECT_EQ(rows.at("coins").i, 12);
    EXPECT_EQ(rows.at("fine").s, "caf\xc3\xa9");
}

TEST(StoreSalvage, AFileThatIsNoDatabaseGivesNothingAndStaysAsItIs) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    const std::string junk(9000, 'j');
    writeAll(file, junk);
    EXPECT_TRUE(salvage(file).empty());
    EXPECT_EQ(readAll(file), junk);
    EXPECT_TRUE(salvage(dir.file("missing.db")).empty());
    // Opening a missing database with SQLite's defaults can create it, so a read must not leave a
    // new file behind.
    EXPECT_FALSE(fs::exists(dir.file("missing.db")));
}

TEST(StoreSalvage, TextIsUtf8OnlyInItsShortestForm) {
    // Two of the refused cases worked out: ED A0 80 gives 0xD000 + 0x800 = 0xD800, the first
    // surrogate; F4 90 80 80 gives 0x100000 + 0x10000 = 0x110000, one past 0x10FFFF.
    const struct {
        const char* bytes;
        bool text;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"caf\xc3\xa9", true},
        {"\xe2\x82\xac", true},         // the euro sign
        {"\xf0\x9f\x8f\x8d", true},     // a motorbike
        {"\xc3", false},                // cut short
        {"\x9a", false},                // a continuation byte alone
        {"\xc0\xaf", false},            // an overlong "/"
        {"\xed\xa0\x80", false},        // half of a UTF-16 pair
        {"\xf4\x90\x80\x80", false},    // past the last code point
        {"\xf8\x88\x80\x80\x80", false} // five bytes
    };
    for (const auto& c : cases) EXPECT_EQ(validUtf8(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
}

TEST(StoreMoveAside, MovesTheFileWithItsLogUnchangedAndFreesItsName) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    writeAll(file, "main bytes");
    writeAll(file + "-wal", "log bytes");
    writeAll(file + "-shm", "shared bytes");

    const std::string aside = asideName(file);
    // rfind with position 0 can match only at the start, so this is a "begins with" check.
    EXPECT_EQ(aside.rfind(file + ".bad-", 0), 0u) << aside;
    std::string error;
    ASSERT_TRUE(moveAside(file, aside, error)) << error;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + "-shm"));
    EXPECT_EQ(readAll(aside), "main bytes");
    // SQLite finds a log by the database's name plus "-wal", so the log has to take the new name
    // too, or the writes held only there are lost to the moved file.
    EXPECT_EQ(readAll(aside + "-wal"), "log bytes");
    EXPECT_EQ(readAll(aside + "-shm"), "shared bytes");
}

TEST(StoreMoveAside, ANameAlreadyTakenIsNeverOverwritten) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    writeAll(file, "second");
    const std::string first = asideName(file);
    writeAll(first, "first");
    const std::string second = asideName(file);
    ASSERT_NE(second, first);
    EXPECT_EQ(second.rfind(first, 0), 0u) << second;
    // A log left under the next name takes that name as well.
    writeAll(second + "-wal", "a log");
    // Only second's "-wal" exists, not second itself. Moving a store to that name would pair it
    // with another store's log.
    const std::string third = asideName(file);
    EXPECT_NE(third, second);
    EXPECT_NE(third, first);
    std::string error;
    ASSERT_TRUE(moveAside(file, third, error)) << error;
    EXPECT_EQ(readAll(first), "first");
    EXPECT_EQ(readAll(third), "second");
}

TEST(StoreMoveAside, AFileThatCannotBeMovedLeavesEverythingWhereItIs) {
    TempDir dir;
    const std::string missing = dir.file("missing.db");
    writeAll(missing + "-wal", "a log of a store that is gone");
    std::string error;
    // With no main file the move fails, and the log on its own must not be carried off.
    EXPECT_FALSE(moveAside(missing, asideName(missing), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readAll(missing + "-wal"), "a log of a store that is gone");

    // A name it cannot take (here a folder that is not there): the store and its log stay.
    const std::string file = dir.file("progress.db");
    writeAll(file, "kept");
    writeAll(file + "-wal", "its log");
    // Emptied so that the check below can pass only on a message from the second call.
    error.clear();
    EXPECT_FALSE(moveAside(file, dir.file("gone/progress.db.bad"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readAll(file), "kept");
    EXPECT_EQ(readAll(file + "-wal"), "its log");
}

} // namespace
} // namespace engine::sqlite
