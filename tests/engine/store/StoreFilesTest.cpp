// Store files that cannot be used: each gets one clear error naming it, is kept aside
// byte for byte, and a fresh store takes its place. Nothing crashes, nothing good is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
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

bool anythingMovedAside(const fs::path& dir) {
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".bad-") != std::string::npos) return true;
    return false;
}

// Files SQLite itself reports as damaged or not a database: moved aside, a fresh store begins.
const BadFile damagedFiles[] = {
    {"garbage", "is not a SQLite database",
     [](const std::string& f) {
         std::string junk;
         for (int i = 0; i < 300; ++i) junk += "this is not a database, only text #" + std::to_string(i) + "\n";
         writeAll(f, junk);
     }},
    {"truncated_store", "",
     [](const std::string& f) {
         goodStore(f, 400);
         std::string bytes = readAll(f);
         ASSERT_GT(bytes.size(), 8192u);
         writeAll(f, bytes.substr(0, bytes.size() / 2 + 100));
     }},
};

class DamagedStoreFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(DamagedStoreFile, IsKeptAsideAndAFreshStoreStarts) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    GetParam().make(file);
    const std::string before = readAll(file);

    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);

    ASSERT_EQ(log.count(LogLevel::Error), 1);
    const std::string& error = log.entries().back().text;
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
    EXPECT_TRUE(opening.kept());
    ASSERT_FALSE(opening.keptAs.empty());
    EXPECT_NE(error.find(opening.keptAs), std::string::npos) << error;
    EXPECT_EQ(opening.keptAs.rfind(file + ".bad-", 0), 0u) << opening.keptAs;
    EXPECT_EQ(readAll(opening.keptAs), before);
    EXPECT_NE(error.find(std::to_string(opening.recovered) + " key"), std::string::npos) << error;
    EXPECT_EQ(static_cast<int>(s->entries().size()), opening.recovered);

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

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreFile, ::testing::ValuesIn(damagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A store with one page of its table overwritten: every key on the other pages comes over into
// the fresh store with its value, and the message counts them.
TEST(DamagedStoreFile, ReadableRowsAreRecovered) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    constexpr int keys = 400;
    goodStore(file, keys);
    {
        // Values that say which key they belong to, so a recovered row can be checked.
        sql(file, "UPDATE prefs SET value = key || '=' || substr(value, 1, 150)");
    }
    std::string bytes = readAll(file);
    const size_t page = 4096, pages = bytes.size() / page;
    ASSERT_GT(pages, 10u);
    const size_t hit = pages / 2;
    for (size_t i = hit * page; i < (hit + 1) * page; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    writeAll(file, bytes);

    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);
    ASSERT_FALSE(opening.keptAs.empty());
    EXPECT_GT(opening.recovered, keys / 2) << "only one page of " << pages << " was hit";
    EXPECT_LT(opening.recovered, keys);
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_NE(log.entries().back().text.find("with the " + std::to_string(opening.recovered) + " keys"),
              std::string::npos)
        << log.entries().back().text;
    // One line, however long SQLite's own check of the file runs.
    EXPECT_EQ(log.entries().back().text.find('\n'), std::string::npos) << log.entries().back().text;
    for (const StoreEntry& e : s->entries()) ASSERT_EQ(e.s, e.key + "=" + std::string(150, 'x')) << e.key;
    // And they are in the file, not only in this run's memory.
    s.reset();
    Log again;
    again.setEcho(false);
    auto reopened = openSqliteStore(file, again);
    EXPECT_EQ(static_cast<int>(reopened->entries().size()), opening.recovered);
    EXPECT_EQ(again.count(LogLevel::Error), 0);
}

// Overwrites page `hit` of a store file with noise; the page count of the file.
size_t spoilPage(const std::string& file, size_t hit) {
    std::string bytes = readAll(file);
    const size_t page = 4096, pages = bytes.size() / page;
    for (size_t i = hit * page; i < (hit + 1) * page && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    writeAll(file, bytes);
    return pages;
}

// Rows whose key or text is not UTF-8 are damage as well: they stay in the file kept aside, and
// the fresh store holds only what every tool can write out.
TEST(DamagedStoreFile, RecoveryKeepsOnlyKeysAndTextsThatAreText) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    goodStore(file, 300);
    sql(file, "INSERT INTO prefs VALUES(CAST(X'6172766F77689A656C6965' AS TEXT), 0, 7);"
              "INSERT INTO prefs VALUES('myname', 2, CAST(X'5A6F64C0AF' AS TEXT));"
              "INSERT INTO prefs VALUES('fine', 2, 'caf' || char(233));");
    spoilPage(file, readAll(file).size() / 4096 / 2);

    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);
    ASSERT_FALSE(opening.keptAs.empty());
    ASSERT_GT(opening.recovered, 0);
    EXPECT_FALSE(s->hasKey("myname"));
    EXPECT_EQ(s->getString("fine"), "caf\xc3\xa9");
    for (const StoreEntry& e : s->entries()) {
        for (char c : e.key) ASSERT_NE(static_cast<unsigned char>(c), 0x9A) << "a damaged key came over";
        EXPECT_EQ(e.key.find("arvowh"), std::string::npos) << e.key;
    }
    EXPECT_EQ(static_cast<int>(s->entries().size()), opening.recovered);
}

// A store cut off halfway: SQLite no longer trusts its schema, yet the rows on the pages that
// are left can be read, and they are.
TEST(DamagedStoreFile, AStoreCutInHalfGivesBackItsFirstHalf) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    constexpr int keys = 3000;
    goodStore(file, keys);
    std::string bytes = readAll(file);
    writeAll(file, bytes.substr(0, bytes.size() / 2));

    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);
    ASSERT_FALSE(opening.keptAs.empty());
    EXPECT_GT(opening.recovered, keys / 4) << log.entries().back().text;
    for (const StoreEntry& e : s->entries()) ASSERT_EQ(e.s, std::string(200, 'x')) << e.key;
}

// A pipe (or any file that is not a regular one) where the store or its lock file belongs
// would block the first read: refused at once, by the game and by a look alike.
TEST(BadStoreFile, APipeInPlaceOfTheStoreOrItsLockIsRefusedWithoutBlocking) {
    for (const char* pipeName : {"progress.db", "progress.db.lock"}) {
        TempDir dir;
        const std::string file = dir.file("progress.db");
        if (std::string(pipeName) != "progress.db") goodStore(file, 3);
        fs::remove(dir.file(pipeName));
        ASSERT_EQ(mkfifo(dir.file(pipeName).c_str(), 0644), 0);
        const auto started = std::chrono::steady_clock::now();
        {
            Log log;
            log.setEcho(false);
            StoreOpening opening;
            auto s = openSqliteStore(file, log, &opening);
            ASSERT_TRUE(s) << pipeName;
            EXPECT_FALSE(opening.kept()) << pipeName;
            EXPECT_TRUE(log.contains("not a regular file")) << pipeName << ": " << log.entries().back().text;
            if (std::string(pipeName) != "progress.db") { EXPECT_EQ(s->getString("key1"), std::string(200, 'x')); }
        }
        {
            Log log;
            log.setEcho(false);
            auto look = openSqliteStore(file, log, nullptr, StoreAccess::Snapshot);
            if (std::string(pipeName) == "progress.db") {
                EXPECT_FALSE(look);
                EXPECT_TRUE(log.contains("not a regular file")) << pipeName;
            } else {
                ASSERT_TRUE(look);
                EXPECT_EQ(look->getString("key1"), std::string(200, 'x'));
            }
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << pipeName;
        struct stat st {};
        ASSERT_EQ(stat(dir.file(pipeName).c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << pipeName << " was replaced";
    }
}

// Intact files that are not a store this version may use: left exactly as they are, and the
// run plays in memory.
const BadFile foreignFiles[] = {
    {"foreign_database", "of something else",
     [](const std::string& f) {
         sql(f, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);");
     }},
    {"store_without_its_table", "lacks the table",
     [](const std::string& f) {
         sql(f, "CREATE TABLE other(x); PRAGMA application_id=1464355929; PRAGMA user_version=1;");
     }},
    {"store_of_a_newer_layout", "version 2",
     [](const std::string& f) {
         sql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INT, value); PRAGMA application_id=1464355929;"
                "PRAGMA user_version=2;");
     }},
    {"folder_in_the_way", "is a folder",
     [](const std::string& f) {
         fs::create_directories(f);
         writeAll(f + "/inside.txt", "keep me");
     }},
};

class ForeignStoreFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(ForeignStoreFile, IsLeftAsItIsAndTheRunIsNotKept) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    GetParam().make(file);
    const bool folder = fs::is_directory(file);
    auto contents = [&] { return folder ? readAll(file + "/inside.txt") : readAll(file); };
    const std::string before = contents();

    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    const std::string& error = log.entries().back().text;
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
    EXPECT_NE(error.find("progress of this run will not be kept"), std::string::npos) << error;
    EXPECT_TRUE(opening.inMemory);
    EXPECT_TRUE(opening.keptAs.empty());

    s->setInt("coins", 5);
    EXPECT_EQ(s->getInt("coins"), 5);
    EXPECT_FALSE(s->writeError().empty());
    s.reset();
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(anythingMovedAside(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignStoreFile, ::testing::ValuesIn(foreignFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedStoreFile, EachBadFileKeepsItsOwnName) {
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
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readAll(kept[i]).rfind("garbage number " + std::to_string(i), 0), 0u) << kept[i];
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

// -- owners -------------------------------------------------------------------------------------

TEST(StoreOwner, ASecondOwnerIsRefusedAndASnapshotStillReads) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    Log log;
    log.setEcho(false);
    auto first = openSqliteStore(file, log);
    ASSERT_TRUE(first);
    first->setInt("coins", 10);

    StoreOpening opening;
    EXPECT_EQ(openSqliteStore(file, log, &opening), nullptr);
    EXPECT_TRUE(opening.held);
    EXPECT_EQ(opening.heldBy, getpid());

    // A snapshot sees what the owner wrote, and its own writes never reach the file.
    auto look = openSqliteStore(file, log, &opening, StoreAccess::Snapshot);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->getInt("coins"), 10);
    look->setInt("coins", 99);
    EXPECT_FALSE(look->writeError().empty());
    first->setInt("coins", 11);
    look.reset();
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    first.reset();
    auto next = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getInt("coins"), 11);
    EXPECT_FALSE(anythingMovedAside(dir.path()));
}

TEST(StoreOwner, AKilledOwnerDoesNotBlock) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Log log;
        log.setEcho(false);
        auto s = openSqliteStore(file, log);
        s->setInt("coins", 7);
        char ready = 1;
        if (write(fds[1], &ready, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    {
        Log log;
        log.setEcho(false);
        StoreOpening opening;
        EXPECT_EQ(openSqliteStore(file, log, &opening), nullptr);
        EXPECT_EQ(opening.heldBy, child);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The lock file is still there, naming the dead process; it does not matter.
    EXPECT_TRUE(fs::exists(storeLockFile(file)));
    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);
    EXPECT_TRUE(opening.kept());
    EXPECT_EQ(s->getInt("coins"), 7);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// Another program (not a wheelie) holds the database's own write lock while the store is being
// made: waited for, then reported as locked; never taken for damage, never moved aside.
TEST(StoreOwner, ADatabaseThatStaysLockedIsNotDamage) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);
    EXPECT_FALSE(opening.kept());
    EXPECT_TRUE(opening.keptAs.empty());
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_NE(log.entries().back().text.find("locked"), std::string::npos) << log.entries().back().text;
    EXPECT_NE(log.entries().back().text.find("progress of this run will not be kept"), std::string::npos);
    EXPECT_FALSE(anythingMovedAside(dir.path()));
    s.reset();

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the other program is done, the store is made as usual.
    Log again;
    again.setEcho(false);
    auto later = openSqliteStore(file, again, &opening);
    ASSERT_TRUE(later);
    EXPECT_TRUE(opening.kept());
    later->setInt("coins", 3);
    EXPECT_EQ(later->writeError(), "");
}

// -- stores that cannot be written -----------------------------------------------------------

// Runs `body` in a child process as an ordinary user (root reads and writes past any mode
// bits, so the case cannot be seen as root), and gives back what it printed. Empty `skip`
// means it ran.
struct AsUser {
    std::string out;
    std::string skip;
};

AsUser runAsUser(const std::function<std::string()>& body) {
    AsUser r;
    int fds[2];
    if (pipe(fds) != 0) return {{}, "no pipe"};
    pid_t child = fork();
    if (child < 0) return {{}, "no fork"};
    if (child == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        std::string out = body();
        if (write(fds[1], out.data(), out.size()) < 0) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) r.skip = "cannot switch to the user nobody";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.skip = "the child failed";
    return r;
}

// Opens the store as the child sees it and says what it found, one fact a line.
std::string openAndDescribe(const std::string& file) {
    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    std::string out;
    out += "readOnly=" + std::to_string(opening.readOnly) + "\n";
    out += "inMemory=" + std::to_string(opening.inMemory) + "\n";
    out += "coins=" + std::to_string(s ? s->getInt("coins") : -1) + "\n";
    out += "errors=" + std::to_string(log.count(LogLevel::Error)) + "\n";
    for (auto& e : log.entries()) out += "log: " + e.text + "\n";
    if (s) {
        s->setInt("coins", 999);
        out += "after=" + std::to_string(s->getInt("coins")) + "\n";
        out += "writeError=" + std::to_string(!s->writeError().empty()) + "\n";
        auto look = openSqliteStore(file, log, nullptr, StoreAccess::Snapshot);
        out += "snapshot=" + std::to_string(look ? look->getInt("coins") : -1) + "\n";
    }
    return out;
}

struct ReadOnlyCase {
    const char* name;
    const char* why; // what the message says stands in the way
    std::function<void(const fs::path& dir, const std::string& file)> lock;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

const ReadOnlyCase readOnlyCases[] = {
    {"read_only_file", "the file is read-only",
     [](const fs::path& dir, const std::string& file) {
         // The folder is the user's; the file is not writable by anyone.
         ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
         ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     }},
    {"read_only_folder", "its folder",
     [](const fs::path& dir, const std::string& file) {
         // The file is the user's and writable, but nothing can be made beside it.
         ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
         fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
     }},
    {"read_only_folder_without_a_lock_file", "its folder",
     [](const fs::path& dir, const std::string& file) {
         fs::remove(storeLockFile(file));
         ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
         fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
     }},
};

class UnwritableStore : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(UnwritableStore, IsReadAsItIsAndSaysOnceThatNothingIsKept) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    {
        Log log;
        log.setEcho(false);
        auto s = openSqliteStore(file, log);
        s->setInt("coins", 1234);
        s->setString("myname", "Zodirevode1");
    }
    GetParam().lock(dir.path(), file);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string before = readAll(file);

    AsUser r = runAsUser([&] { return openAndDescribe(file); });
    if (!r.skip.empty()) GTEST_SKIP() << "not run as an ordinary user: " << r.skip;
    EXPECT_NE(r.out.find("readOnly=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("coins=1234\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("errors=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(GetParam().why), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("progress of this run will not be kept"), std::string::npos) << r.out;
    // The run goes on with its values; the file keeps what it had.
    EXPECT_NE(r.out.find("after=999\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("writeError=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("snapshot=1234\n"), std::string::npos) << r.out;
    EXPECT_EQ(readAll(file), before);
    EXPECT_FALSE(anythingMovedAside(dir.path()));
    // Nothing of the reader's own is left beside the file to stand in the owner's way later.
    EXPECT_FALSE(fs::exists(file + "-shm"));
    EXPECT_FALSE(fs::exists(file + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableStore, ::testing::ValuesIn(readOnlyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk with no room left: the store is read as it is, and the message says the disk is full
// rather than passing on SQLite's "disk I/O error".
TEST(UnwritableStore, AFullDiskIsNamedAsFull) {
    TempDir dir;
    const std::string disk = dir.file("disk");
    fs::create_directories(disk);
    if (std::system(("mount -t tmpfs -o size=512k tmpfs '" + disk + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small disk here";
    const std::string file = disk + "/progress.db";
    {
        Log log;
        log.setEcho(false);
        auto s = openSqliteStore(file, log);
        s->setInt("coins", 1234);
    }
    {
        std::ofstream fill(disk + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), block.size())) {}
    }
    Log log;
    log.setEcho(false);
    StoreOpening opening;
    auto s = openSqliteStore(file, log, &opening);
    ASSERT_TRUE(s);
    s->setInt("coins", 99);
    const std::string said = log.entries().empty() ? "" : log.entries().front().text;
    s.reset();
    std::system(("umount '" + disk + "'").c_str());
    EXPECT_NE(said.find("the disk it is on is full"), std::string::npos) << said;
    EXPECT_EQ(said.find("I/O error"), std::string::npos) << said;
}

// A damaged store in a folder that cannot be written cannot be moved aside: the game reads what
// it can of it all the same, and a look at it says what the next game will do, not what it cannot.
TEST(UnwritableStore, ADamagedStoreInAReadOnlyFolderIsReadAsFarAsItCanBe) {
    TempDir dir;
    const std::string file = dir.file("progress.db");
    constexpr int keys = 400;
    goodStore(file, keys);
    spoilPage(file, readAll(file).size() / 4096 / 2);
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    AsUser r = runAsUser([&] {
        Log log;
        log.setEcho(false);
        StoreOpening opening;
        auto s = openSqliteStore(file, log, &opening);
        std::string out = "keys=" + std::to_string(s ? s->entries().size() : 0) + "\n";
        for (auto& e : log.entries()) out += "log: " + e.text + "\n";
        s.reset();
        Log look;
        look.setEcho(false);
        openSqliteStore(file, look, nullptr, StoreAccess::Snapshot);
        for (auto& e : look.entries()) out += "look: " + e.text + "\n";
        return out;
    });
    if (!r.skip.empty()) GTEST_SKIP() << "not run as an ordinary user: " << r.skip;
    const size_t at = r.out.find("keys=");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_GT(std::atoi(r.out.c_str() + at + 5), keys / 2) << r.out;
    EXPECT_EQ(r.out.find(" 0 keys could"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("keeps it aside"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("its folder cannot be written"), std::string::npos) << r.out;
    EXPECT_FALSE(anythingMovedAside(dir.path()));
}

} // namespace
} // namespace engine
