// The progress store on disk: one SQLite file per player profile, in WAL mode with full
// syncs so a value is on disk when its write returns. Reads come from a cache loaded at open,
// since the game reads keys every frame and must not touch the disk or the heap for that.
#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Marks the file as ours in the SQLite header ("WHLY"), so a foreign database is never taken
// for a store and overwritten.
constexpr int ApplicationId = 0x57484C59;
constexpr int SchemaVersion = 1;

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
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr); }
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

// A connection that has passed every check and is ready for use.
struct Opened {
    sqlite3* db = nullptr;
    std::string problem; // set when `db` is null
};

bool exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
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
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return rc;
}

// Opens `file` and makes sure it is a store of ours (or empty, and then makes it one).
// Nothing is written to a file that fails the checks.
Opened openChecked(const std::string& file) {
    Opened r;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](std::string why) {
        sqlite3_close(db);
        r.db = nullptr;
        r.problem = std::move(why);
        return r;
    };
    if (rc != SQLITE_OK) return fail(std::string("cannot be opened (") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1) return fail("cannot be written");

    std::string text, error;
    rc = queryText(db, "PRAGMA application_id", text, error);
    if ((rc & 0xff) == SQLITE_NOTADB) return fail("is not a SQLite database (" + error + ")");
    if (rc != SQLITE_OK) return fail("cannot be read (" + error + ")");
    const int appId = std::atoi(text.c_str());
    bool fresh = false;
    if (appId == 0) {
        if (queryText(db, "SELECT count(*) FROM sqlite_schema", text, error) != SQLITE_OK)
            return fail("cannot be read (" + error + ")");
        if (text != "0") return fail("is a SQLite database of something else, not a progress store");
        fresh = true;
    } else if (appId != ApplicationId) {
        return fail("is a SQLite database of something else, not a progress store");
    } else {
        if (queryText(db, "PRAGMA user_version", text, error) != SQLITE_OK) return fail("cannot be read (" + error + ")");
        if (std::atoi(text.c_str()) != SchemaVersion)
            return fail("has a store layout this version does not know (version " + text + ")");
        if (queryText(db, "PRAGMA quick_check", text, error) != SQLITE_OK) return fail("cannot be read (" + error + ")");
        if (text != "ok") return fail("is damaged (" + text + ")");
        Statement probe(db, "SELECT key, kind, value FROM prefs LIMIT 0");
        if (!probe) return fail("lacks the table of values (" + std::string(sqlite3_errmsg(db)) + ")");
    }

    if (queryText(db, "PRAGMA journal_mode=WAL", text, error) != SQLITE_OK) return fail("cannot be set up (" + error + ")");
    if (!exec(db, "PRAGMA synchronous=FULL", &error)) return fail("cannot be set up (" + error + ")");
    if (fresh) {
        const std::string init = "BEGIN IMMEDIATE;"
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                                 "WITHOUT ROWID;"
                                 "PRAGMA application_id=" + std::to_string(ApplicationId) + ";"
                                 "PRAGMA user_version=" + std::to_string(SchemaVersion) + ";"
                                 "COMMIT;";
        if (!exec(db, init.c_str(), &error)) {
            exec(db, "ROLLBACK");
            return fail("cannot be set up (" + error + ")");
        }
    }
    r.db = db;
    return r;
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

class SqliteStore final : public Store {
public:
    SqliteStore(sqlite3* db, std::string file, Log& log) : db_(db), file_(std::move(file)), log_(log) {
        upsert_ = Statement(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        erase_ = Statement(db_, "DELETE FROM prefs WHERE key = ?1");
        eraseAll_ = Statement(db_, "DELETE FROM prefs");
        load();
    }
    ~SqliteStore() override {
        upsert_ = {};
        erase_ = {};
        eraseAll_ = {};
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
        write(key, ValueKind::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
        StoreEntry& e = slot(it, key);
        e.kind = ValueKind::Int;
        e.i = value;
        e.f = 0.0f;
        e.s.clear();
    }
    void setFloat(std::string_view key, float value) override {
        auto it = cache_.find(key);
        // Compared bit for bit: NaN is never equal to itself, and -0 and 0 are different values.
        if (it != cache_.end() && it->second.kind == ValueKind::Float &&
            std::memcmp(&it->second.f, &value, sizeof value) == 0)
            return;
        write(key, ValueKind::Float, [&](sqlite3_stmt* s) {
            // SQLite keeps NaN as NULL; a float row holding NULL reads back as NaN.
            if (std::isnan(value)) sqlite3_bind_null(s, 3);
            else sqlite3_bind_double(s, 3, static_cast<double>(value));
        });
        StoreEntry& e = slot(it, key);
        e.kind = ValueKind::Float;
        e.i = 0;
        e.f = value;
        e.s.clear();
    }
    void setString(std::string_view key, std::string_view value) override {
        auto it = cache_.find(key);
        if (it != cache_.end() && it->second.kind == ValueKind::String && it->second.s == value) return;
        write(key, ValueKind::String, [&](sqlite3_stmt* s) {
            bindText(s, 3, value);
        });
        StoreEntry& e = slot(it, key);
        e.kind = ValueKind::String;
        e.i = 0;
        e.f = 0.0f;
        e.s.assign(value);
    }

    void deleteKey(std::string_view key) override {
        auto it = cache_.find(key);
        if (it == cache_.end()) return;
        sqlite3_stmt* s = erase_.get();
        bindText(s, 1, key);
        finish(s, key);
        cache_.erase(it);
    }
    void deleteAll() override {
        finish(eraseAll_.get(), "every key");
        cache_.clear();
    }

    std::vector<StoreEntry> entries() const override {
        std::vector<StoreEntry> out;
        out.reserve(cache_.size());
        for (auto& [k, e] : cache_) out.push_back(e);
        return out;
    }

    bool replaceAll(const std::vector<StoreEntry>& entries) override {
        std::string error;
        if (!exec(db_, "BEGIN IMMEDIATE", &error)) return replaceFailed(error);
        bool ok = step(eraseAll_.get());
        for (size_t i = 0; ok && i < entries.size(); ++i) {
            const StoreEntry& e = entries[i];
            sqlite3_stmt* s = upsert_.get();
            bindKeyAndKind(s, e.key, e.kind);
            if (e.kind == ValueKind::Int) sqlite3_bind_int(s, 3, e.i);
            else if (e.kind == ValueKind::String) bindText(s, 3, e.s);
            else if (std::isnan(e.f)) sqlite3_bind_null(s, 3);
            else sqlite3_bind_double(s, 3, static_cast<double>(e.f));
            ok = step(s);
        }
        if (!ok || !exec(db_, "COMMIT", &error)) {
            if (error.empty()) error = sqlite3_errmsg(db_);
            exec(db_, "ROLLBACK");
            return replaceFailed(error);
        }
        cache_.clear();
        for (const StoreEntry& e : entries) cache_.insert_or_assign(e.key, e);
        return true;
    }

    std::string writeError() const override { return writeError_; }

private:
    using Cache = std::map<std::string, StoreEntry, std::less<>>;

    StoreEntry& slot(Cache::iterator it, std::string_view key) {
        if (it == cache_.end()) {
            it = cache_.emplace(std::string(key), StoreEntry{}).first;
            it->second.key = it->first;
        }
        return it->second;
    }

    void bindKeyAndKind(sqlite3_stmt* s, std::string_view key, ValueKind kind) {
        bindText(s, 1, key);
        sqlite3_bind_int(s, 2, kindCode(kind));
    }

    template <class Bind>
    void write(std::string_view key, ValueKind kind, Bind&& bindValue) {
        sqlite3_stmt* s = upsert_.get();
        bindKeyAndKind(s, key, kind);
        bindValue(s);
        finish(s, key);
    }

    // Steps a one-row write; true when it reached the disk.
    bool step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    void finish(sqlite3_stmt* s, std::string_view what) {
        if (step(s)) return;
        writeError_ = "cannot write " + std::string(what) + " to " + inQuotes(file_) + ": " + sqlite3_errmsg(db_);
        // A full disk would fail every write of the run; one line says it.
        log_.errorOnce("store write " + file_, "progress store: " + writeError_ +
                                                    "; the value holds until the game closes but is not kept");
    }

    bool replaceFailed(const std::string& error) {
        writeError_ = "cannot replace the contents of " + inQuotes(file_) + ": " + error;
        log_.error("progress store: " + writeError_ + "; nothing was changed");
        return false;
    }

    void load() {
        Statement all(db_, "SELECT key, kind, value FROM prefs");
        int skipped = 0;
        while (all && sqlite3_step(all.get()) == SQLITE_ROW) {
            sqlite3_stmt* s = all.get();
            StoreEntry e;
            e.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                         static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            int type = sqlite3_column_type(s, 2);
            bool good = true;
            switch (sqlite3_column_int(s, 1)) {
            case KindInt: {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                good = type == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                       v <= std::numeric_limits<int>::max();
                e.kind = ValueKind::Int;
                e.i = static_cast<int>(v);
                break;
            }
            case KindFloat:
                good = type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL;
                e.kind = ValueKind::Float;
                e.f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                          : static_cast<float>(sqlite3_column_double(s, 2));
                break;
            case KindString:
                good = type == SQLITE_TEXT;
                e.kind = ValueKind::String;
                if (good)
                    e.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                               static_cast<size_t>(sqlite3_column_bytes(s, 2)));
                break;
            default: good = false;
            }
            if (!good) {
                ++skipped;
                continue;
            }
            std::string key = e.key;
            cache_.insert_or_assign(std::move(key), std::move(e));
        }
        if (skipped > 0)
            log_.warning("progress store " + inQuotes(file_) + ": " + std::to_string(skipped) +
                         " value(s) of an unknown kind read as absent");
    }

    sqlite3* db_;
    std::string file_;
    Log& log_;
    Statement upsert_, erase_, eraseAll_;
    Cache cache_;
    std::string writeError_;
};

} // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& file, Log& log, StoreOpening* opening) {
    StoreOpening local;
    StoreOpening& report = opening ? *opening : local;
    report = {};
    auto inMemory = [&](const std::string& why) -> std::unique_ptr<Store> {
        report.inMemory = true;
        log.error("progress store " + inQuotes(file) + " " + why + "; progress of this run will not be kept");
        return makeMemoryStore();
    };

    std::error_code ec;
    fs::path parent = fs::path(file).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) return inMemory("has no folder: " + parent.string() + " cannot be made (" + ec.message() + ")");
    }

    Opened o = openChecked(file);
    if (o.db) return std::make_unique<SqliteStore>(o.db, file, log);

    report.problem = o.problem;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return inMemory(o.problem);
    std::string aside = asideName(file);
    std::string moveError;
    if (!moveAside(file, aside, moveError))
        return inMemory(o.problem + " and cannot be moved aside (" + moveError + ")");
    report.keptAs = aside;

    Opened fresh = openChecked(file);
    if (!fresh.db) {
        report.inMemory = true;
        log.error("progress store " + inQuotes(file) + " " + o.problem + "; kept it as " + inQuotes(aside) +
                  ", but a fresh store " + fresh.problem + "; progress of this run will not be kept");
        return makeMemoryStore();
    }
    log.error("progress store " + inQuotes(file) + " " + o.problem + "; kept it as " + inQuotes(aside) +
              " and started a fresh store");
    return std::make_unique<SqliteStore>(fresh.db, file, log);
}

} // namespace engine
