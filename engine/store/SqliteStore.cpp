// The progress store on disk: one SQLite file per player profile, in WAL mode with full
// syncs so a value is on disk when its write returns. Reads come from a cache loaded at open,
// since the game reads keys every frame and must not touch the disk or the heap for that.
//
// The cache is only sound while no other process writes the file, so one process owns a store
// at a time: it holds an OS lock on "<file>.lock", which the kernel drops when the process
// dies, so a crash never leaves a profile blocked. Others may still read the file (a tool's
// snapshot), since WAL readers see one consistent state beside a writer.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Marks the file as ours in the SQLite header ("WHLY"), so a foreign database is never taken
// for a store and overwritten.
constexpr int ApplicationId = 0x57484C59;
constexpr int SchemaVersion = 1;

// How long a write waits for another program's lock on the database before it gives up.
constexpr int BusyTimeoutMs = 3000;

constexpr int KindInt = 0, KindFloat = 1, KindString = 2;

int kindCode(ValueKind k) { return k == ValueKind::Int ? KindInt : k == ValueKind::Float ? KindFloat : KindString; }

std::string inQuotes(const std::string& path) { return "'" + path + "'"; }

// An empty view may carry no pointer, which SQLite would store as NULL rather than "".
void bindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

// Owns a prepared statement; reset after each use so it can be stepped again.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr);
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(Statement&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

using Cache = std::map<std::string, StoreEntry, std::less<>>;

// What stands between a file and its use as a store. Only `Damaged` ever moves a file.
enum class Fault {
    None,
    Damaged,    // SQLite itself says the file is corrupt or not a database
    Unwritable, // readable perhaps, but not writable (permissions, read-only disk, full disk)
    Busy,       // another program kept the database locked past the busy wait
    NotOurs,    // intact, but not a store this version may use: left alone
};

Fault faultOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Fault::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Fault::Busy;
    // Everything else (permissions, a journal that cannot be made, I/O errors, a full disk)
    // says nothing against the file itself, so it is read where it can be and never moved.
    default: return Fault::Unwritable;
    }
}

// A connection that has passed every check, or why there is none.
struct Opened {
    sqlite3* db = nullptr;
    Fault fault = Fault::None;
    std::string problem;  // set when `db` is null
    bool hasTable = true; // false for an empty file opened read-only
};

bool exec(sqlite3* db, const char* sql, std::string* error = nullptr, int* code = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
    if (code) *code = rc;
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

// First column of the first row of `sql` as text; the SQLite result code (SQLITE_OK on success).
int queryText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        rc = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(s);
    return rc;
}

// The first problem of SQLite's check in one line: the check heads its list with the name of
// the database and may run to many lines.
std::string firstProblem(std::string text) {
    const std::string head = "*** in database main ***";
    if (text.rfind(head, 0) == 0) text.erase(0, head.size());
    while (!text.empty() && (text[0] == '\n' || text[0] == ' ')) text.erase(0, 1);
    const size_t end = text.find('\n');
    std::string line = text.substr(0, end);
    constexpr size_t Most = 120;
    if (line.size() > Most) line = line.substr(0, Most) + "...";
    if (end != std::string::npos && end + 1 < text.size()) line += "; and more";
    return line;
}

// The file as an SQLite URI, so `immutable` can be asked for; the characters a URI gives a
// meaning to are escaped.
std::string uriOf(const std::string& file, bool immutable) {
    std::string uri = "file:";
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    if (immutable) uri += "?immutable=1";
    return uri;
}

// Opens `file` and makes sure it is a store of ours (or empty, and then makes it one unless
// `readOnly`). Nothing is written to a file that fails the checks. `immutable` reads a file
// whose folder cannot take the WAL's shared-memory file: the file alone, as it was last closed.
Opened openChecked(const std::string& file, bool readOnly, bool immutable = false) {
    Opened r;
    sqlite3* db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(uriOf(file, immutable).c_str(), &db, flags, nullptr);
    auto fail = [&](Fault fault, std::string why) {
        sqlite3_close(db);
        r.db = nullptr;
        r.fault = fault;
        r.problem = std::move(why);
        return r;
    };
    if (rc != SQLITE_OK)
        return fail(faultOf(rc),
                    std::string("cannot be opened (") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) return fail(Fault::Unwritable, "cannot be written");

    std::string text, error;
    rc = queryText(db, "PRAGMA application_id", text, error);
    if ((rc & 0xff) == SQLITE_NOTADB) return fail(Fault::Damaged, "is not a SQLite database (" + error + ")");
    if (rc != SQLITE_OK) return fail(faultOf(rc), "cannot be read (" + error + ")");
    const int appId = std::atoi(text.c_str());
    bool fresh = false;
    if (appId == 0) {
        if ((rc = queryText(db, "SELECT count(*) FROM sqlite_schema", text, error)) != SQLITE_OK)
            return fail(faultOf(rc), "cannot be read (" + error + ")");
        if (text != "0") return fail(Fault::NotOurs, "is a SQLite database of something else, not a progress store");
        fresh = true;
    } else if (appId != ApplicationId) {
        return fail(Fault::NotOurs, "is a SQLite database of something else, not a progress store");
    } else {
        if ((rc = queryText(db, "PRAGMA user_version", text, error)) != SQLITE_OK)
            return fail(faultOf(rc), "cannot be read (" + error + ")");
        if (std::atoi(text.c_str()) != SchemaVersion)
            return fail(Fault::NotOurs, "has a store layout this version does not know (version " + text + ")");
        if ((rc = queryText(db, "PRAGMA quick_check", text, error)) != SQLITE_OK)
            return fail(faultOf(rc), "cannot be read (" + error + ")");
        if (text != "ok") return fail(Fault::Damaged, "is damaged (" + firstProblem(text) + ")");
        Statement probe(db, "SELECT key, kind, value FROM prefs LIMIT 0");
        if (!probe) return fail(Fault::NotOurs, "lacks the table of values (" + std::string(sqlite3_errmsg(db)) + ")");
    }
    if (readOnly) {
        r.db = db;
        r.hasTable = !fresh;
        return r;
    }

    int code = SQLITE_OK;
    if ((rc = queryText(db, "PRAGMA journal_mode=WAL", text, error)) != SQLITE_OK)
        return fail(faultOf(rc), "cannot be set up (" + error + ")");
    if (text != "wal") return fail(Fault::Unwritable, "cannot keep a write-ahead log (journal mode " + text + ")");
    if (!exec(db, "PRAGMA synchronous=FULL", &error, &code))
        return fail(faultOf(code), "cannot be set up (" + error + ")");
    if (fresh) {
        const std::string init = "BEGIN IMMEDIATE;"
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                                 "WITHOUT ROWID;"
                                 "PRAGMA application_id=" +
                                 std::to_string(ApplicationId) +
                                 ";"
                                 "PRAGMA user_version=" +
                                 std::to_string(SchemaVersion) +
                                 ";"
                                 "COMMIT;";
        if (!exec(db, init.c_str(), &error, &code)) {
            exec(db, "ROLLBACK");
            return fail(faultOf(code), "cannot be set up (" + error + ")");
        }
    }
    r.db = db;
    return r;
}

// A read-only look at the file. Without a log beside it (no writer has it open: a writer in
// WAL mode always has one), or with an empty log while no wheelie can be writing it
// (`settled`), the file alone is the whole store. It is then read as it is, and SQLite makes no
// log or shared-memory file beside it, which would belong to whoever read it and could later
// stand in the way of the player's own game. Otherwise it is read as SQLite reads a live
// database, and as a last resort (a folder that cannot take the shared-memory file) the file alone.
Opened openReading(const std::string& file, bool settled) {
    std::error_code ec;
    const auto logSize = fs::file_size(file + "-wal", ec);
    const bool noLog = ec && !fs::exists(file + "-wal", ec);
    if (noLog || (settled && logSize == 0)) {
        Opened alone = openChecked(file, true, true);
        if (alone.db || alone.fault != Fault::Unwritable) return alone;
    }
    Opened o = openChecked(file, true);
    if (!o.db && o.fault == Fault::Unwritable) {
        Opened still = openChecked(file, true, true);
        if (still.db || still.fault == Fault::Damaged) return still;
    }
    return o;
}

// One row of the table as an entry; false for a kind or value this version does not know.
bool decodeRow(sqlite3_stmt* s, StoreEntry& e) {
    const unsigned char* key = sqlite3_column_text(s, 0);
    if (!key) return false;
    e.key.assign(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    const int type = sqlite3_column_type(s, 2);
    switch (sqlite3_column_int(s, 1)) {
    case KindInt: {
        sqlite3_int64 v = sqlite3_column_int64(s, 2);
        e.kind = ValueKind::Int;
        e.i = static_cast<int>(v);
        return type == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    case KindFloat:
        e.kind = ValueKind::Float;
        e.f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(s, 2));
        return type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL;
    case KindString:
        e.kind = ValueKind::String;
        if (type != SQLITE_TEXT) return false;
        e.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                   static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        return true;
    default: return false;
    }
}

// Every row in key order, in one read, so it is one consistent state even beside a writer.
// SQLITE_DONE when the whole table was read; otherwise the code that stopped it.
int loadAll(sqlite3* db, Cache& cache, int& skipped, std::string& error) {
    Statement all(db, "SELECT key, kind, value FROM prefs ORDER BY key");
    if (!all) {
        error = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        StoreEntry e;
        if (!decodeRow(all.get(), e)) {
            ++skipped;
            continue;
        }
        std::string key = e.key;
        cache.emplace_hint(cache.end(), std::move(key), std::move(e));
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    return rc;
}

// Keys and texts go out to JSON exports and the garage's text; bytes that are not UTF-8 are
// damage, not progress.
bool validUtf8(std::string_view t) {
    for (size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > t.size()) return false;
        std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
        for (size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(t[i + k]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Overlong forms, UTF-16 halves and values past Unicode are not text either.
        static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

// Every row `db` gives before it stops at damage, read from both ends of the table: a single
// bad page costs only the keys it held. A schema that no longer matches the file's length
// stops SQLite before the first row, so it is not checked.
void scanRows(sqlite3* db, Cache& rows) {
    exec(db, "PRAGMA writable_schema=ON");
    for (const char* sql :
         {"SELECT key, kind, value FROM prefs ORDER BY key", "SELECT key, kind, value FROM prefs ORDER BY key DESC"}) {
        Statement scan(db, sql);
        while (scan && sqlite3_step(scan.get()) == SQLITE_ROW) {
            StoreEntry e;
            if (decodeRow(scan.get(), e) && validUtf8(e.key) && (e.kind != ValueKind::String || validUtf8(e.s))) {
                std::string key = e.key;
                rows.insert_or_assign(std::move(key), std::move(e));
            }
        }
    }
}

// What can still be read out of a damaged file, as it is with its log, or, where that gives
// nothing (a folder that cannot take the log's shared memory), the file alone.
Cache salvage(const std::string& file) {
    Cache rows;
    for (bool immutable : {false, true}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(uriOf(file, immutable).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK)
            scanRows(db, rows);
        sqlite3_close(db);
        if (!rows.empty()) break;
    }
    return rows;
}

// "<file>.bad-20261223-043000", or with "-2", "-3" ... when that is taken.
std::string asideName(const std::string& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = file + ".bad-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves the file and its WAL companions out of the way; false (and nothing moved) when the
// main file cannot be moved.
bool moveAside(const std::string& file, const std::string& aside, std::string& error) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(file + suffix, ec)) fs::rename(file + suffix, aside + suffix, ec);
    }
    return true;
}

// Why a file cannot be written, in the player's terms where they can be found.
std::string unwritableWhy(const std::string& file, const std::string& otherwise) {
    fs::path parent = fs::path(file).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    struct statvfs v {};
    if (statvfs(dir.c_str(), &v) == 0 && (v.f_flag & ST_RDONLY)) return "the disk it is on is read-only";
    // SQLite says only "disk I/O error" when there is no room for its log.
    if (statvfs(dir.c_str(), &v) == 0 && v.f_bavail == 0 && geteuid() != 0) return "the disk it is on is full";
    if (statvfs(dir.c_str(), &v) == 0 && v.f_bfree == 0) return "the disk it is on is full";
    std::error_code ec;
    if (fs::exists(file, ec) && access(file.c_str(), W_OK) != 0)
        return std::string("the file is read-only (") + std::strerror(errno) + ")";
    if (access(dir.c_str(), W_OK) != 0)
        return "its folder " + inQuotes(dir) + " cannot be written (" + std::strerror(errno) + ")";
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string companion = file + suffix;
        if (fs::exists(companion, ec) && access(companion.c_str(), W_OK) != 0)
            return "its log file " + inQuotes(companion) + " is read-only";
    }
    return otherwise;
}

std::string keysText(size_t n) { return std::to_string(n) + (n == 1 ? " key" : " keys"); }

// True when nothing is at `path`, or a regular file (after links); a folder, pipe, socket or
// device is not a store nor a lock file. Asked without opening it, which could block.
bool regularOrAbsent(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// Whether the store's folder takes new files: a damaged store can only be moved aside there.
bool folderWritable(const std::string& file) {
    fs::path parent = fs::path(file).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    struct statvfs v {};
    if (statvfs(dir.c_str(), &v) == 0 && (v.f_flag & ST_RDONLY)) return false;
    return access(dir.c_str(), W_OK) == 0;
}

// An open lock file that is not a regular file is no lock; the descriptor is closed.
bool keepRegular(int& fd) {
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return true;
    if (fd >= 0) close(fd);
    fd = -1;
    return false;
}

// The owner's lock on "<file>.lock". The file also names the owner's process, for the message
// another process gives when it is refused.
class OwnerLock {
public:
    enum class State { Taken, Held, Unavailable };

    OwnerLock() = default;
    OwnerLock(OwnerLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    OwnerLock& operator=(OwnerLock&& o) noexcept {
        std::swap(fd_, o.fd_);
        return *this;
    }
    ~OwnerLock() {
        if (fd_ >= 0) close(fd_); // closing drops the lock
    }

    // A reader's lock: no owner can start while it is held. Unavailable when there is no lock
    // file (no game has run here); nothing is created.
    State share(const std::string& lockFile) {
        // Without blocking: a pipe in its place would wait for a writer forever.
        fd_ = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (!keepRegular(fd_)) return State::Unavailable;
        if (flock(fd_, LOCK_SH | LOCK_NB) == 0) return State::Taken;
        const State s = errno == EWOULDBLOCK ? State::Held : State::Unavailable;
        close(fd_);
        fd_ = -1;
        return s;
    }

    State take(const std::string& lockFile, int& holder, std::string& why) {
        fd_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        const int createError = errno;
        bool writable = fd_ >= 0;
        // A folder that cannot be written may still hold the lock file of an earlier run.
        if (fd_ < 0) fd_ = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd_ >= 0 && !keepRegular(fd_)) {
            why = "its lock file " + inQuotes(lockFile) + " is not a regular file";
            return State::Unavailable;
        }
        if (fd_ < 0) {
            why = "its lock file " + inQuotes(lockFile) + " cannot be made (" + std::strerror(createError) + ")";
            return State::Unavailable;
        }
        // A tool's snapshot holds the lock shared for a moment; an owner holds it for good.
        bool locked = flock(fd_, LOCK_EX | LOCK_NB) == 0;
        for (int attempt = 0; !locked && errno == EWOULDBLOCK && attempt < 20; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            locked = flock(fd_, LOCK_EX | LOCK_NB) == 0;
        }
        if (!locked) {
            const int err = errno;
            if (err == EWOULDBLOCK) {
                holder = readHolder();
                close(fd_);
                fd_ = -1;
                return State::Held;
            }
            why = "its lock file " + inQuotes(lockFile) + " cannot be locked (" + std::strerror(err) + ")";
            close(fd_);
            fd_ = -1;
            return State::Unavailable;
        }
        if (writable) {
            const std::string pid = std::to_string(getpid()) + "\n";
            if (ftruncate(fd_, 0) != 0 || pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
                // The lock holds all the same; only the name in a refusal is lost.
            }
        }
        return State::Taken;
    }

private:
    // The holder writes its id just after it takes the lock; give it a moment to do so, and
    // do not believe an id left by a process that has since died.
    int readHolder() const {
        int pid = 0;
        for (int attempt = 0; attempt < 40; ++attempt) {
            char buf[32] = {};
            ssize_t n = pread(fd_, buf, sizeof buf - 1, 0);
            pid = n > 0 ? std::atoi(buf) : 0;
            if (pid > 0 && (kill(pid, 0) == 0 || errno == EPERM)) return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pid;
    }

    int fd_ = -1;
};

class SqliteStore final : public Store {
public:
    // `db` null: a store that holds its values for this run only. `notKept` non-empty: the file
    // is read but not written, and this says why.
    SqliteStore(sqlite3* db, std::string file, Log& log, OwnerLock lock, Cache cache, std::string notKept)
        : db_(db), file_(std::move(file)), log_(log), lock_(std::move(lock)), cache_(std::move(cache)),
          notKept_(std::move(notKept)) {
        if (db_ && notKept_.empty()) {
            upsert_ = Statement(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
            erase_ = Statement(db_, "DELETE FROM prefs WHERE key = ?1");
            eraseAll_ = Statement(db_, "DELETE FROM prefs");
            begin_ = Statement(db_, "BEGIN IMMEDIATE");
            commit_ = Statement(db_, "COMMIT");
            // The game thread never sleeps on another program's lock: a write that finds the
            // file locked waits in memory and goes out with a later one.
            sqlite3_busy_timeout(db_, 0);
        }
    }
    ~SqliteStore() override {
        // Closing is the one place that may wait: what was paid must reach the disk.
        if (hasPending() && writable()) {
            sqlite3_busy_timeout(db_, BusyTimeoutMs);
            const std::string what = pendingText();
            if (!writePending(what))
                log_.error("progress store: " + writeError_ + "; it was lost when the game closed");
        }
        upsert_ = {};
        erase_ = {};
        eraseAll_ = {};
        begin_ = {};
        commit_ = {};
        sqlite3_close(db_);
    }

    int getInt(std::string_view key) const override {
        auto it = cache_.find(key);
        return it != cache_.end() && it->second.kind == ValueKind::Int ? it->second.i : 0;
    }
    float getFloat(std::string_view key) const override {
        auto it = cache_.find(key);
        return it != cache_.end() && it->second.kind == ValueKind::Float ? it->second.f : 0.0f;
    }
    std::string getString(std::string_view key) const override {
        auto it = cache_.find(key);
        return it != cache_.end() && it->second.kind == ValueKind::String ? it->second.s : std::string();
    }
    bool hasKey(std::string_view key) const override { return cache_.find(key) != cache_.end(); }

    void setInt(std::string_view key, int value) override {
        auto it = cache_.find(key);
        if (it != cache_.end() && it->second.kind == ValueKind::Int && it->second.i == value) return;
        StoreEntry& e = slot(it, key);
        e.kind = ValueKind::Int;
        e.i = value;
        e.f = 0.0f;
        e.s.clear();
        queue(e);
    }
    void setFloat(std::string_view key, float value) override {
        auto it = cache_.find(key);
        // Compared bit for bit: NaN is never equal to itself, and -0 and 0 are different values.
        if (it != cache_.end() && it->second.kind == ValueKind::Float &&
            std::memcmp(&it->second.f, &value, sizeof value) == 0)
            return;
        StoreEntry& e = slot(it, key);
        e.kind = ValueKind::Float;
        e.i = 0;
        e.f = value;
        e.s.clear();
        queue(e);
    }
    void setString(std::string_view key, std::string_view value) override {
        auto it = cache_.find(key);
        if (it != cache_.end() && it->second.kind == ValueKind::String && it->second.s == value) return;
        StoreEntry& e = slot(it, key);
        e.kind = ValueKind::String;
        e.i = 0;
        e.f = 0.0f;
        e.s.assign(value);
        queue(e);
    }

    void deleteKey(std::string_view key) override {
        auto it = cache_.find(key);
        if (it == cache_.end()) return;
        pending_.insert_or_assign(it->first, std::nullopt);
        cache_.erase(it);
        settle();
    }
    void deleteAll() override {
        cache_.clear();
        pending_.clear();
        clearPending_ = true;
        settle();
    }

    void beginBatch() override { ++batchDepth_; }
    bool commitBatch() override {
        if (batchDepth_ > 0 && --batchDepth_ > 0) return true;
        return settle();
    }
    bool flush() override { return settle(); }
    void failWriteAt(int n) override { failAt_ = n; }

    std::vector<StoreEntry> entries() const override {
        std::vector<StoreEntry> out;
        out.reserve(cache_.size());
        for (auto& [k, e] : cache_) out.push_back(e);
        return out;
    }

    bool replaceAll(const std::vector<StoreEntry>& entries) override {
        if (!writable()) return replaceFailed(notKept_);
        // In key order, the table's own order, each key once (the later entry wins): the
        // inserts append to the table and the cache is built without a search per key.
        std::vector<const StoreEntry*> sorted;
        sorted.reserve(entries.size());
        for (const StoreEntry& e : entries) sorted.push_back(&e);
        // An import arrives in key order already.
        const bool inOrder = std::adjacent_find(entries.begin(), entries.end(),
                                                [](auto& a, auto& b) { return !(a.key < b.key); }) == entries.end();
        if (!inOrder) std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->key < b->key; });
        std::vector<const StoreEntry*> unique;
        unique.reserve(sorted.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            if (i + 1 == sorted.size() || sorted[i + 1]->key != sorted[i]->key) unique.push_back(sorted[i]);

        std::string error;
        // Room for the whole change in memory, so a large import is not spilled to the log
        // page by page before it commits.
        exec(db_, "PRAGMA cache_size=-65536");
        // Only the tools replace everything; they may wait for a lock as a player would.
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        struct NoWaitAfter {
            sqlite3* db;
            ~NoWaitAfter() { sqlite3_busy_timeout(db, 0); }
        } noWaitAfter{db_};
        if (!exec(db_, "BEGIN IMMEDIATE", &error)) return replaceFailed(error);
        bool ok = step(eraseAll_.get());
        // Each key once into an empty table: plain inserts with no conflict to look for, many
        // rows to a statement, since a large import is otherwise mostly the cost of statements.
        constexpr size_t Batch = 64;
        std::string many = "INSERT INTO prefs(key, kind, value) VALUES(?, ?, ?)";
        for (size_t i = 1; i < Batch; ++i) many += ", (?, ?, ?)";
        Statement addMany(db_, many.c_str());
        Statement addOne(db_, "INSERT INTO prefs(key, kind, value) VALUES(?, ?, ?)");
        ok = ok && addMany && addOne;
        size_t i = 0;
        for (; ok && i + Batch <= unique.size(); i += Batch) {
            for (size_t j = 0; j < Batch; ++j) bind(addMany.get(), static_cast<int>(3 * j), *unique[i + j]);
            ok = step(addMany.get());
        }
        for (; ok && i < unique.size(); ++i) ok = bindAndStep(addOne.get(), *unique[i]);
        if (!ok || !exec(db_, "COMMIT", &error)) {
            if (error.empty()) error = sqlite3_errmsg(db_);
            exec(db_, "ROLLBACK");
            exec(db_, "PRAGMA cache_size=-2000");
            return replaceFailed(error);
        }
        exec(db_, "PRAGMA cache_size=-2000");
        cache_.clear();
        for (const StoreEntry* e : unique) cache_.emplace_hint(cache_.end(), e->key, *e);
        // Whatever waited for a lock is replaced with the rest.
        pending_.clear();
        clearPending_ = false;
        return true;
    }

    std::string writeError() const override { return writeError_; }

    // Copies rows recovered from a damaged file into this fresh store, in one transaction.
    // Either way they hold for this run.
    bool adopt(const Cache& rows) {
        for (auto& [k, e] : rows) cache_.insert_or_assign(k, e);
        std::string error;
        if (!exec(db_, "BEGIN IMMEDIATE", &error)) return false;
        bool ok = true;
        for (auto it = rows.begin(); ok && it != rows.end(); ++it) ok = insert(it->second);
        if (!ok || !exec(db_, "COMMIT", &error)) {
            exec(db_, "ROLLBACK");
            return false;
        }
        return true;
    }

private:
    bool writable() const { return db_ && notKept_.empty(); }

    StoreEntry& slot(Cache::iterator it, std::string_view key) {
        if (it == cache_.end()) {
            it = cache_.emplace(std::string(key), StoreEntry{}).first;
            it->second.key = it->first;
        }
        return it->second;
    }

    bool insert(const StoreEntry& e) { return bindAndStep(upsert_.get(), e); }

    bool bindAndStep(sqlite3_stmt* s, const StoreEntry& e) {
        bind(s, 0, e);
        return step(s);
    }

    // One row's key, kind and value into parameters `first` + 1 to + 3.
    static void bind(sqlite3_stmt* s, int first, const StoreEntry& e) {
        bindText(s, first + 1, e.key);
        sqlite3_bind_int(s, first + 2, kindCode(e.kind));
        if (e.kind == ValueKind::Int) sqlite3_bind_int(s, first + 3, e.i);
        else if (e.kind == ValueKind::String) bindText(s, first + 3, e.s);
        else if (std::isnan(e.f)) sqlite3_bind_null(s, first + 3);
        else sqlite3_bind_double(s, first + 3, static_cast<double>(e.f));
    }

    // Steps a one-row write; true when it reached the disk.
    bool step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    void queue(const StoreEntry& e) {
        pending_.insert_or_assign(e.key, e);
        settle();
    }

    bool hasPending() const { return clearPending_ || !pending_.empty(); }

    std::string pendingText() const {
        if (pending_.empty()) return "every key";
        if (pending_.size() == 1 && !clearPending_) return pending_.begin()->first;
        return keysText(pending_.size() + (clearPending_ ? 1 : 0));
    }

    // What is pending goes to the disk now, unless a batch is still open.
    bool settle() {
        if (batchDepth_ > 0) return true;
        if (!hasPending()) return writeError_.empty();
        const std::string what = pendingText();
        return writePending(what);
    }

    // One statement of a change, or the injected fault standing in for it.
    int run(sqlite3_stmt* s) {
        if (failAt_ > 0 && --failAt_ == 0) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            faultText_ = "disk I/O error (a fault injected for a test)";
            return SQLITE_IOERR;
        }
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return SQLITE_OK;
        faultText_ = sqlite3_errmsg(db_);
        return rc;
    }

    // Every pending write in one transaction. Held back, not lost, while another program keeps
    // the file locked; lost for good (but still read back this run) on any other failure.
    bool writePending(const std::string& what) {
        if (!writable()) {
            notWritten(what);
            pending_.clear();
            clearPending_ = false;
            return false;
        }
        int rc = run(begin_.get());
        const bool began = rc == SQLITE_OK;
        if (rc == SQLITE_OK && clearPending_) rc = run(eraseAll_.get());
        for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
            if (it->second) {
                bind(upsert_.get(), 0, *it->second);
                rc = run(upsert_.get());
            } else {
                bindText(erase_.get(), 1, it->first);
                rc = run(erase_.get());
            }
        }
        if (rc == SQLITE_OK) rc = run(commit_.get());
        if (rc == SQLITE_OK) {
            pending_.clear();
            clearPending_ = false;
            if (waiting_) {
                waiting_ = false;
                writeError_.clear();
                log_.info("progress store " + inQuotes(file_) + ": the held-back progress is written now");
            }
            return true;
        }
        if (began && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            waiting_ = true;
            writeError_ = "cannot write " + what + " to " + inQuotes(file_) +
                          " yet: another program keeps it locked; it waits in memory";
            log_.warningOnce("store busy " + file_,
                             "progress store: " + writeError_ + " and is written as soon as the lock is free");
            return false;
        }
        pending_.clear();
        clearPending_ = false;
        waiting_ = false;
        writeError_ = "cannot write " + what + " to " + inQuotes(file_) + ": " + faultText_;
        // A full disk would fail every write of the run; one line says it.
        log_.errorOnce("store write " + file_,
                       "progress store: " + writeError_ + "; the values hold until the game closes but are not kept");
        return false;
    }

    // Opening already said, once, that this run's progress is not kept; each write only
    // remembers why for whoever asks.
    void notWritten(std::string_view what) {
        writeError_ = "cannot write " + std::string(what) + " to " + inQuotes(file_) + ": " +
                      (notKept_.empty() ? std::string("no file is in use") : notKept_);
    }

    bool replaceFailed(const std::string& error) {
        writeError_ = "cannot replace the contents of " + inQuotes(file_) + ": " + error;
        log_.error("progress store: " + writeError_ + "; nothing was changed");
        return false;
    }

    sqlite3* db_;
    std::string file_;
    Log& log_;
    OwnerLock lock_;
    Statement upsert_, erase_, eraseAll_, begin_, commit_;
    Cache cache_;
    std::string notKept_;
    std::string writeError_;
    // Writes not on the disk yet: a key's last value, or none for a key deleted; a pending
    // deleteAll goes first.
    std::map<std::string, std::optional<StoreEntry>, std::less<>> pending_;
    bool clearPending_ = false;
    bool waiting_ = false; // pending_ holds writes that found the file locked
    int batchDepth_ = 0;
    int failAt_ = 0;
    std::string faultText_;
};

void warnSkipped(Log& log, const std::string& file, int skipped) {
    if (skipped > 0)
        log.warning("progress store " + inQuotes(file) + ": " + std::to_string(skipped) +
                    " value(s) of an unknown kind read as absent");
}

std::unique_ptr<Store> openSnapshot(const std::string& file, Log& log, StoreOpening& report) {
    const std::string why = "a snapshot is only read";
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return std::make_unique<SqliteStore>(nullptr, file, log, OwnerLock{}, Cache{}, why);
    auto refuse = [&](const std::string& problem) -> std::unique_ptr<Store> {
        report.problem = problem;
        log.error("progress store " + inQuotes(file) + " " + problem);
        return nullptr;
    };
    if (fs::is_directory(file, ec)) return refuse("is a folder, not a store");
    if (!regularOrAbsent(file)) return refuse("is not a regular file, so it is not a store; it was left as it is");
    // Held shared for the read, so no game starts writing under it; a running game holds it
    // already, and then the store is read beside it.
    OwnerLock reading;
    const OwnerLock::State state = reading.share(storeLockFile(file));
    Opened o = openReading(file, state != OwnerLock::State::Held);
    Cache cache;
    int skipped = 0;
    std::string error;
    if (o.db && o.hasTable) {
        int rc = loadAll(o.db, cache, skipped, error);
        if (rc != SQLITE_DONE) {
            sqlite3_close(o.db);
            o = Opened{nullptr, faultOf(rc), "cannot be read (" + error + ")"};
        }
    }
    if (!o.db) {
        if (o.fault == Fault::Damaged)
            return refuse(o.problem +
                          (folderWritable(file)
                               ? "; the next game on this profile keeps it aside and recovers what can be read"
                               : "; its folder cannot be written, so the next game reads what it can of it "
                                 "and plays without keeping progress"));
        return refuse(o.problem);
    }
    warnSkipped(log, file, skipped);
    return std::make_unique<SqliteStore>(o.db, file, log, OwnerLock{}, std::move(cache), why);
}

} // namespace

std::string storeLockFile(const std::string& file) { return file + ".lock"; }

std::unique_ptr<Store> openSqliteStore(const std::string& file, Log& log, StoreOpening* opening, StoreAccess access) {
    StoreOpening local;
    StoreOpening& report = opening ? *opening : local;
    report = {};
    if (access == StoreAccess::Snapshot) return openSnapshot(file, log, report);

    const std::string notKept = "; progress of this run will not be kept";
    auto inMemory = [&](OwnerLock lock, const std::string& problem, const std::string& message,
                        Cache rows = {}) -> std::unique_ptr<Store> {
        report.inMemory = true;
        if (report.problem.empty()) report.problem = problem;
        log.error("progress store " + inQuotes(file) + " " + message + notKept);
        return std::make_unique<SqliteStore>(nullptr, file, log, std::move(lock), std::move(rows), std::string());
    };

    std::error_code ec;
    fs::path parent = fs::path(file).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            std::string why = "has no folder: " + parent.string() + " cannot be made (" + ec.message() + ")";
            return inMemory({}, why, why);
        }
    }

    OwnerLock lock;
    std::string lockProblem;
    switch (lock.take(storeLockFile(file), report.heldBy, lockProblem)) {
    case OwnerLock::State::Held:
        report.held = true;
        report.problem = "is in use by another process" +
                         (report.heldBy > 0 ? " (pid " + std::to_string(report.heldBy) + ")" : std::string());
        return nullptr;
    case OwnerLock::State::Unavailable:
    case OwnerLock::State::Taken: break;
    }

    if (fs::is_directory(file, ec)) {
        std::string why = "is a folder, not a store";
        return inMemory(std::move(lock), why, why + "; it was left as it is");
    }
    // A pipe or a device would block the first read or give whatever it likes.
    if (!regularOrAbsent(file)) {
        std::string why = "is not a regular file, so it is not a store";
        return inMemory(std::move(lock), why, why + "; it was left as it is");
    }

    // Without the lock nothing may be written: another process could own the file unseen.
    Opened o = lockProblem.empty() ? openChecked(file, false) : Opened{nullptr, Fault::Unwritable, ""};
    Cache cache;
    int skipped = 0;
    std::string error;
    if (o.db) {
        int rc = loadAll(o.db, cache, skipped, error);
        if (rc != SQLITE_DONE) {
            sqlite3_close(o.db);
            cache.clear();
            o = Opened{nullptr, faultOf(rc),
                       (faultOf(rc) == Fault::Damaged ? "is damaged (" : "cannot be read (") + error + ")"};
        }
    }
    if (o.db) {
        warnSkipped(log, file, skipped);
        return std::make_unique<SqliteStore>(o.db, file, log, std::move(lock), std::move(cache), std::string());
    }
    report.problem = o.problem;

    switch (o.fault) {
    case Fault::None:
    case Fault::NotOurs: return inMemory(std::move(lock), o.problem, o.problem + "; it was left as it is");

    case Fault::Unwritable:
    case Fault::Busy: {
        std::string why = !lockProblem.empty()     ? unwritableWhy(file, lockProblem)
                          : o.fault == Fault::Busy ? "another program keeps it locked (" + o.problem +
                                                         ", still after " + std::to_string(BusyTimeoutMs / 1000) + " s)"
                                                   : unwritableWhy(file, "it " + o.problem);
        report.problem = why;
        if (!fs::exists(fs::symlink_status(file, ec))) return inMemory(std::move(lock), why, "cannot be made: " + why);
        // Held by this process (or by none, when there is no lock file to hold): settled.
        Opened r = openReading(file, true);
        cache.clear();
        skipped = 0;
        if (r.db && r.hasTable && loadAll(r.db, cache, skipped, error) != SQLITE_DONE) {
            sqlite3_close(r.db);
            r = Opened{nullptr, Fault::Damaged, "cannot be read (" + error + ")"};
        }
        if (!r.db) {
            if (r.fault == Fault::Damaged) {
                Cache rows = salvage(file);
                const size_t n = rows.size();
                return inMemory(std::move(lock), why,
                                "cannot be written (" + why + ") and " + r.problem + "; " + keysText(n) +
                                    " could still be read and hold for this run; it was left as it is",
                                std::move(rows));
            }
            return inMemory(std::move(lock), why, "cannot be written (" + why + ") nor read: " + r.problem);
        }
        report.readOnly = true;
        warnSkipped(log, file, skipped);
        log.error("progress store " + inQuotes(file) + " cannot be written: " + why +
                  "; its progress is read as it is, but progress of this run will not be kept");
        return std::make_unique<SqliteStore>(r.db, file, log, std::move(lock), std::move(cache), why);
    }

    case Fault::Damaged: {
        Cache rows = salvage(file);
        const size_t found = rows.size();
        std::string aside = asideName(file);
        std::string moveError;
        if (!moveAside(file, aside, moveError))
            return inMemory(std::move(lock), o.problem,
                            o.problem + " and cannot be moved aside (" + moveError + "); " + keysText(found) +
                                " could still be read and hold for this run",
                            std::move(rows));
        report.keptAs = aside;
        Opened fresh = openChecked(file, false);
        if (!fresh.db)
            return inMemory(std::move(lock), o.problem,
                            o.problem + "; kept it as " + inQuotes(aside) + ", but a fresh store " + fresh.problem +
                                "; " + keysText(found) + " could still be read and hold for this run",
                            std::move(rows));
        auto store = std::make_unique<SqliteStore>(fresh.db, file, log, std::move(lock), Cache{}, std::string());
        if (!store->adopt(rows)) {
            log.error("progress store " + inQuotes(file) + " " + o.problem + "; kept it as " + inQuotes(aside) +
                      " and started a fresh store, but the " + keysText(found) +
                      " still readable in it could not be copied over");
            return store;
        }
        report.recovered = static_cast<int>(found);
        log.error("progress store " + inQuotes(file) + " " + o.problem + "; kept it as " + inQuotes(aside) +
                  " and started a fresh store with the " + keysText(found) + " that could still be read from it");
        return store;
    }
    }
    return nullptr;
}

} // namespace engine
