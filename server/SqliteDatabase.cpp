// The single-file store. One connection behind a lock: SQLite writes one transaction at a time
// anyway, and the lock keeps every request's statements together.
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "server/Database.hpp"

namespace server {

namespace {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
            throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement& bind(int i, std::int64_t v) {
        check(sqlite3_bind_int64(st_, i, v));
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        check(sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bindNull(int i) {
        check(sqlite3_bind_null(st_, i));
        return *this;
    }
    // True while there is a row.
    bool step() {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(st_, col); }
    std::string text(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, col))) : std::string();
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw DatabaseError("cannot open " + file + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // A request is answered only after its transaction is on disk.
        exec("PRAGMA synchronous=FULL");
        exec("PRAGMA foreign_keys=ON");
        exec("CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
             "secret_hash TEXT NOT NULL, updates INTEGER NOT NULL DEFAULT 0)");
        exec("CREATE TABLE IF NOT EXISTS statistics (account INTEGER NOT NULL REFERENCES accounts(id), "
             "statistic TEXT NOT NULL, value INTEGER NOT NULL, reached INTEGER NOT NULL, "
             "PRIMARY KEY (account, statistic))");
        exec("CREATE INDEX IF NOT EXISTS statistics_board ON statistics (statistic, value DESC, reached)");
        exec("CREATE TABLE IF NOT EXISTS boards (statistic TEXT PRIMARY KEY, version INTEGER NOT NULL)");
        exec("CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER, "
             "name TEXT NOT NULL, time TEXT NOT NULL, parameters TEXT NOT NULL)");
        exec("CREATE TABLE IF NOT EXISTS verified (account INTEGER NOT NULL REFERENCES accounts(id), "
             "statistic TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY (account, statistic))");
        exec("CREATE TABLE IF NOT EXISTS autopilot_rides (account INTEGER NOT NULL REFERENCES accounts(id), "
             "statistic TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY (account, statistic))");
        // Whether a board's name is also another account's is asked for every row shown.
        exec("CREATE INDEX IF NOT EXISTS accounts_name ON accounts (name)");
        exec("CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        // WAL lets readers go on while one writer commits: board reads and sign-ins do not
        // queue behind posts. An in-memory store is one connection's own, so it has none.
        if (file != ":memory:" && !file.empty())
            for (int i = 0; i < 4; ++i) {
                sqlite3* r = nullptr;
                if (sqlite3_open_v2(file.c_str(), &r, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
                    SQLITE_OK) {
                    sqlite3_close(r);
                    break;
                }
                sqlite3_busy_timeout(r, 5000);
                readers_.push_back(r);
            }
    }
    ~SqliteDatabase() override {
        for (sqlite3* r : readers_) sqlite3_close(r);
        sqlite3_close(db_);
    }

    std::int64_t createAccount(const std::string& name, const std::string& secretHash) override {
        std::lock_guard lock(mutex_);
        Statement(db_, "INSERT INTO accounts (name, secret_hash) VALUES (?, ?)")
            .bind(1, name)
            .bind(2, secretHash)
            .step();
        return sqlite3_last_insert_rowid(db_);
    }

    std::optional<AccountRecord> findAccount(std::int64_t id) override {
        Reader r = reader();
        Statement s(r.db, "SELECT id, name, secret_hash, updates FROM accounts WHERE id = ?");
        s.bind(1, id);
        if (!s.step()) return std::nullopt;
        return AccountRecord{s.integer(0), s.text(1), s.text(2), s.integer(3)};
    }

    void setName(std::int64_t id, const std::string& name) override {
        std::lock_guard lock(mutex_);
        Statement(db_, "UPDATE accounts SET name = ? WHERE id = ?").bind(1, name).bind(2, id).step();
    }

    void updateStatistics(std::int64_t id, const std::vector<std::pair<std::string, std::int64_t>>& values) override {
        std::lock_guard lock(mutex_);
        exec("BEGIN IMMEDIATE");
        try {
            for (auto& [statistic, value] : values) {
                std::int64_t order = nextOrder();
                Statement(db_, "INSERT INTO statistics (account, statistic, value, reached) VALUES (?, ?, ?, ?) "
                               "ON CONFLICT (account, statistic) DO UPDATE SET "
                               "reached = CASE WHEN excluded.value > value THEN excluded.reached ELSE reached END, "
                               "value = max(value, excluded.value)")
                    .bind(1, id)
                    .bind(2, statistic)
                    .bind(3, value)
                    .bind(4, order)
                    .step();
            }
            Statement(db_, "UPDATE accounts SET updates = updates + ? WHERE id = ?")
                .bind(1, static_cast<std::int64_t>(values.size()))
                .bind(2, id)
                .step();
            exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<std::pair<std::string, std::int64_t>> statistics(std::int64_t id) override {
        Reader r = reader();
        Statement s(r.db, "SELECT statistic, value FROM statistics WHERE account = ? ORDER BY statistic");
        s.bind(1, id);
        std::vector<std::pair<std::string, std::int64_t>> out;
        while (s.step()) out.emplace_back(s.text(0), s.integer(1));
        return out;
    }

    void markVerified(std::int64_t id, const std::string& statistic, std::int64_t value, bool autopilot) override {
        std::lock_guard lock(mutex_);
        Statement(db_, autopilot ? "INSERT INTO autopilot_rides (account, statistic, value) VALUES (?, ?, ?) "
                                   "ON CONFLICT (account, statistic) DO UPDATE SET value = max(value, excluded.value)"
                                 : "INSERT INTO verified (account, statistic, value) VALUES (?, ?, ?) "
                                   "ON CONFLICT (account, statistic) DO UPDATE SET value = max(value, excluded.value)")
            .bind(1, id)
            .bind(2, statistic)
            .bind(3, value)
            .step();
    }

    BoardPage readBoard(const std::string& statistic, int start, int max) override {
        Reader r = reader();
        BoardPage page;
        {
            Statement v(r.db, "SELECT version FROM boards WHERE statistic = ?");
            v.bind(1, statistic);
            if (v.step()) page.version = static_cast<int>(v.integer(0));
        }
        Statement s(r.db, "SELECT s.account, a.name, s.value, coalesce(v.value >= s.value, 0), "
                          "coalesce(p.value >= s.value, 0), "
                          "EXISTS (SELECT 1 FROM accounts o WHERE o.name = a.name AND o.id <> a.id) "
                          "FROM statistics s JOIN accounts a ON a.id = s.account "
                          "LEFT JOIN verified v ON v.account = s.account AND v.statistic = s.statistic "
                          "LEFT JOIN autopilot_rides p ON p.account = s.account AND p.statistic = s.statistic "
                          "WHERE s.statistic = ? ORDER BY s.value DESC, s.reached ASC LIMIT ? OFFSET ?");
        s.bind(1, statistic).bind(2, max).bind(3, start);
        int position = start;
        while (s.step()) {
            const bool verified = s.integer(3) != 0;
            page.entries.push_back({position++, s.integer(0), s.text(1), s.integer(2), verified,
                                    !verified && s.integer(4) != 0, s.integer(5) != 0});
        }
        return page;
    }

    void addEvents(std::optional<std::int64_t> account, const std::vector<Event>& events) override {
        std::lock_guard lock(mutex_);
        exec("BEGIN IMMEDIATE");
        try {
            for (const Event& e : events) {
                Statement s(db_, "INSERT INTO events (account, name, time, parameters) VALUES (?, ?, ?, ?)");
                if (account) s.bind(1, *account);
                else s.bindNull(1);
                s.bind(2, e.name).bind(3, e.time).bind(4, e.parameters).step();
            }
            exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::int64_t eventCount() override {
        Reader r = reader();
        Statement s(r.db, "SELECT count(*) FROM events");
        s.step();
        return s.integer(0);
    }

    std::int64_t accountCount() override {
        Reader r = reader();
        Statement s(r.db, "SELECT count(*) FROM accounts");
        s.step();
        return s.integer(0);
    }

private:
    // A connection to read with: one of the readers, or the writer when there are none.
    struct Reader {
        SqliteDatabase* owner;
        sqlite3* db;
        std::unique_lock<std::mutex> writerLock;
        ~Reader() {
            if (writerLock.owns_lock()) return;
            std::lock_guard lock(owner->readMutex_);
            owner->idle_.push_back(db);
            owner->readerFree_.notify_one();
        }
    };
    Reader reader() {
        if (readers_.empty()) return Reader{this, db_, std::unique_lock<std::mutex>(mutex_)};
        std::unique_lock lock(readMutex_);
        if (!readersReady_) {
            idle_ = readers_;
            readersReady_ = true;
        }
        readerFree_.wait(lock, [&] { return !idle_.empty(); });
        sqlite3* r = idle_.back();
        idle_.pop_back();
        return Reader{this, r, {}};
    }

    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string why = err ? err : "unknown error";
            sqlite3_free(err);
            throw DatabaseError("sqlite: " + why);
        }
    }
    // Ties on a board go to whoever reached the value first; a counter in the store keeps that
    // order across restarts.
    std::int64_t nextOrder() {
        Statement(db_, "INSERT INTO counters (name, value) VALUES ('reached', 1) "
                       "ON CONFLICT (name) DO UPDATE SET value = value + 1")
            .step();
        Statement s(db_, "SELECT value FROM counters WHERE name = 'reached'");
        s.step();
        return s.integer(0);
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::vector<sqlite3*> readers_, idle_;
    bool readersReady_ = false;
    std::mutex readMutex_;
    std::condition_variable readerFree_;
};

} // namespace

std::unique_ptr<Database> openSqlite(const std::string& file) { return std::make_unique<SqliteDatabase>(file); }

bool isPostgresUrl(const std::string& where) {
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> openDatabase(const std::string& where) {
    return isPostgresUrl(where) ? openPostgres(where) : openSqlite(where);
}

} // namespace server
