// The single-file store. Every write goes to one writer thread that commits all the writes
// waiting at that moment in one transaction (see GroupCommit): SQLite writes one transaction at a
// time anyway, and a flush to disk per batch instead of per post is what lets the posts keep up.
// Reads have connections of their own and never wait behind a write (WAL).
#include <sqlite3.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "server/Database.hpp"
#include "server/GroupCommit.hpp"

namespace server {

namespace {

// A connection with its statements kept prepared: the same few are run many times a second.
struct Connection {
    sqlite3* db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> prepared; // by the SQL text's address: literals only
    void close() {
        for (auto& [sql, st] : prepared) sqlite3_finalize(st);
        prepared.clear();
        sqlite3_close(db);
        db = nullptr;
    }
};

class Statement {
public:
    Statement(Connection& c, const char* sql) : db_(c.db) {
        sqlite3_stmt*& st = c.prepared[sql];
        if (!st && sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            st = nullptr;
            c.prepared.erase(sql);
            throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(c.db));
        }
        st_ = st;
    }
    ~Statement() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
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

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "unknown error";
        sqlite3_free(err);
        throw DatabaseError("sqlite: " + why);
    }
}

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::string& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            std::string why = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw DatabaseError("cannot open " + file + ": " + why);
        }
        writer_.db = db;
        sqlite3_busy_timeout(db, 5000);
        try {
            exec(db, "PRAGMA journal_mode=WAL");
            // A write is answered only after its transaction is on disk.
            exec(db, "PRAGMA synchronous=FULL");
            exec(db, "PRAGMA foreign_keys=ON");
            exec(db, "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
                     "secret_hash TEXT NOT NULL, updates INTEGER NOT NULL DEFAULT 0)");
            exec(db, "CREATE TABLE IF NOT EXISTS statistics (account INTEGER NOT NULL REFERENCES accounts(id), "
                     "statistic TEXT NOT NULL, value INTEGER NOT NULL, reached INTEGER NOT NULL, "
                     "PRIMARY KEY (account, statistic))");
            exec(db, "CREATE INDEX IF NOT EXISTS statistics_board ON statistics (statistic, value DESC, reached)");
            exec(db, "CREATE TABLE IF NOT EXISTS boards (statistic TEXT PRIMARY KEY, version INTEGER NOT NULL)");
            exec(db, "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER, "
                     "name TEXT NOT NULL, time TEXT NOT NULL, parameters TEXT NOT NULL)");
            exec(db, "CREATE TABLE IF NOT EXISTS verified (account INTEGER NOT NULL REFERENCES accounts(id), "
                     "statistic TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY (account, statistic))");
            exec(db, "CREATE TABLE IF NOT EXISTS autopilot_rides (account INTEGER NOT NULL REFERENCES accounts(id), "
                     "statistic TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY (account, statistic))");
            // Whether a board's name is also another account's is asked for every row shown.
            exec(db, "CREATE INDEX IF NOT EXISTS accounts_name ON accounts (name)");
            exec(db, "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        } catch (...) {
            writer_.close();
            throw;
        }
        // WAL lets readers go on while the writer commits: board reads and sign-ins do not
        // queue behind posts. An in-memory store is one connection's own, so it has none.
        if (file != ":memory:" && !file.empty()) {
            file_ = file;
            // With one reader there is always one to wait for; with none the writer reads.
            if (Connection* r = openReader()) idle_.push_back(r);
            else file_.clear();
        }
        writes_ = std::make_unique<GroupCommit<Write>>([this](std::vector<Pending*>& batch) { commit(batch); });
    }
    ~SqliteDatabase() override {
        writes_.reset(); // what was handed in is committed first
        for (auto& r : readers_) r->close();
        writer_.close();
    }

    std::int64_t createAccount(const std::string& name, const std::string& secretHash) override {
        return writes_->submit([&](Connection& w) {
            Statement(w, "INSERT INTO accounts (name, secret_hash) VALUES (?, ?)")
                .bind(1, name)
                .bind(2, secretHash)
                .step();
            return sqlite3_last_insert_rowid(w.db);
        });
    }

    std::optional<AccountRecord> findAccount(std::int64_t id) override {
        Reader r = reader();
        Statement s(*r.conn, "SELECT id, name, secret_hash, updates FROM accounts WHERE id = ?");
        s.bind(1, id);
        if (!s.step()) return std::nullopt;
        return AccountRecord{s.integer(0), s.text(1), s.text(2), s.integer(3)};
    }

    void setName(std::int64_t id, const std::string& name) override {
        writes_->submit([&](Connection& w) {
            Statement(w, "UPDATE accounts SET name = ? WHERE id = ?").bind(1, name).bind(2, id).step();
            return std::int64_t{0};
        });
    }

    void updateStatistics(std::int64_t id, const std::vector<std::pair<std::string, std::int64_t>>& values) override {
        writes_->submit([&](Connection& w) {
            for (auto& [statistic, value] : values) {
                std::int64_t order = nextOrder(w);
                Statement(w, "INSERT INTO statistics (account, statistic, value, reached) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (account, statistic) DO UPDATE SET "
                             "reached = CASE WHEN excluded.value > value THEN excluded.reached ELSE reached END, "
                             "value = max(value, excluded.value)")
                    .bind(1, id)
                    .bind(2, statistic)
                    .bind(3, value)
                    .bind(4, order)
                    .step();
            }
            Statement(w, "UPDATE accounts SET updates = updates + ? WHERE id = ?")
                .bind(1, static_cast<std::int64_t>(values.size()))
                .bind(2, id)
                .step();
            return std::int64_t{0};
        });
    }

    std::vector<std::pair<std::string, std::int64_t>> statistics(std::int64_t id) override {
        Reader r = reader();
        Statement s(*r.conn, "SELECT statistic, value FROM statistics WHERE account = ? ORDER BY statistic");
        s.bind(1, id);
        std::vector<std::pair<std::string, std::int64_t>> out;
        while (s.step()) out.emplace_back(s.text(0), s.integer(1));
        return out;
    }

    void markVerified(std::int64_t id, const std::string& statistic, std::int64_t value, bool autopilot) override {
        writes_->submit([&](Connection& w) {
            Statement(w, autopilot
                             ? "INSERT INTO autopilot_rides (account, statistic, value) VALUES (?, ?, ?) "
                               "ON CONFLICT (account, statistic) DO UPDATE SET value = max(value, excluded.value)"
                             : "INSERT INTO verified (account, statistic, value) VALUES (?, ?, ?) "
                               "ON CONFLICT (account, statistic) DO UPDATE SET value = max(value, excluded.value)")
                .bind(1, id)
                .bind(2, statistic)
                .bind(3, value)
                .step();
            return std::int64_t{0};
        });
    }

    BoardPage readBoard(const std::string& statistic, int start, int max) override {
        Reader r = reader();
        BoardPage page;
        {
            Statement v(*r.conn, "SELECT version FROM boards WHERE statistic = ?");
            v.bind(1, statistic);
            if (v.step()) page.version = static_cast<int>(v.integer(0));
        }
        Statement s(*r.conn, "SELECT s.account, a.name, s.value, coalesce(v.value >= s.value, 0), "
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
        writes_->submit([&](Connection& w) {
            for (const Event& e : events) {
                Statement s(w, "INSERT INTO events (account, name, time, parameters) VALUES (?, ?, ?, ?)");
                if (account) s.bind(1, *account);
                else s.bindNull(1);
                s.bind(2, e.name).bind(3, e.time).bind(4, e.parameters).step();
            }
            return std::int64_t{0};
        });
    }

    std::int64_t eventCount() override {
        Reader r = reader();
        Statement s(*r.conn, "SELECT count(*) FROM events");
        s.step();
        return s.integer(0);
    }

    std::int64_t accountCount() override {
        Reader r = reader();
        Statement s(*r.conn, "SELECT count(*) FROM accounts");
        s.step();
        return s.integer(0);
    }

private:
    // A request thread that finds every reader busy opens one more rather than wait: waiting
    // for a connection to come back costs a hand-over between threads per read, and under load
    // those add up to more than the read. One request thread reads on one at a time, so there
    // are never more than the server has threads.
    static constexpr std::size_t MostReaders = 256;
    // A write runs on the writer's connection inside the batch's transaction; it answers a new
    // row's id, or 0.
    using Write = std::function<std::int64_t(Connection&)>;
    using Pending = GroupCommit<Write>::Pending;

    // One transaction for the batch, each write in a savepoint of its own: a write that fails
    // is undone alone and answered with its error, and the others still commit.
    void commit(std::vector<Pending*>& batch) {
        std::lock_guard lock(writerMutex_);
        sqlite3* db = writer_.db;
        exec(db, "BEGIN IMMEDIATE");
        try {
            for (Pending* p : batch) {
                exec(db, "SAVEPOINT write");
                try {
                    p->result = p->write(writer_);
                } catch (...) {
                    p->error = std::current_exception();
                    exec(db, "ROLLBACK TO write");
                }
                exec(db, "RELEASE write");
            }
            exec(db, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // A connection to read with: one of the readers, or the writer when there are none.
    struct Reader {
        SqliteDatabase* owner;
        Connection* conn;
        std::unique_lock<std::mutex> writerLock;
        ~Reader() {
            if (writerLock.owns_lock()) return;
            std::lock_guard lock(owner->readMutex_);
            owner->idle_.push_back(conn);
            owner->readerFree_.notify_one();
        }
    };
    Reader reader() {
        if (file_.empty()) return Reader{this, &writer_, std::unique_lock<std::mutex>(writerMutex_)};
        std::unique_lock lock(readMutex_);
        if (idle_.empty() && readers_.size() < MostReaders) {
            lock.unlock();
            if (Connection* r = openReader()) return Reader{this, r, {}};
            lock.lock();
        }
        readerFree_.wait(lock, [&] { return !idle_.empty(); });
        Connection* r = idle_.back();
        idle_.pop_back();
        return Reader{this, r, {}};
    }
    // A new read connection, kept for good; null when the file will not open another.
    Connection* openReader() {
        sqlite3* r = nullptr;
        if (sqlite3_open_v2(file_.c_str(), &r, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(r);
            return nullptr;
        }
        sqlite3_busy_timeout(r, 5000);
        std::lock_guard lock(readMutex_);
        readers_.push_back(std::make_unique<Connection>(Connection{r, {}}));
        return readers_.back().get();
    }

    // Ties on a board go to whoever reached the value first; a counter in the store keeps that
    // order across restarts.
    static std::int64_t nextOrder(Connection& w) {
        Statement(w, "INSERT INTO counters (name, value) VALUES ('reached', 1) "
                     "ON CONFLICT (name) DO UPDATE SET value = value + 1")
            .step();
        Statement s(w, "SELECT value FROM counters WHERE name = 'reached'");
        s.step();
        return s.integer(0);
    }

    Connection writer_;
    // Held by the writer while it commits; a store with no readers reads under it too.
    std::mutex writerMutex_;
    std::string file_; // empty: no readers, the writer reads too
    std::vector<std::unique_ptr<Connection>> readers_;
    std::vector<Connection*> idle_;
    std::mutex readMutex_;
    std::condition_variable readerFree_;
    std::unique_ptr<GroupCommit<Write>> writes_;
};

} // namespace

std::unique_ptr<Database> openSqlite(const std::string& file) { return std::make_unique<SqliteDatabase>(file); }

bool isPostgresUrl(const std::string& where) {
    // A search backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> openDatabase(const std::string& where) {
    return isPostgresUrl(where) ? openPostgres(where) : openSqlite(where);
}

} // namespace server
