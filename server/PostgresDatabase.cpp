// The store for a deployment with a database server. A small pool of connections, one per
// request at a time, and one more for the posts: a writer thread sends every post waiting at
// that moment as one statement, one transaction (see GroupCommit). Every statement sends its
// values as parameters, never inside the SQL.
#include <libpq-fe.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <unordered_map>

#include "server/Database.hpp"
#include "server/GroupCommit.hpp"

namespace server {

namespace {

class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int rows() const { return PQntuples(r_); }
    std::string text(int row, int col) const { return PQgetvalue(r_, row, col); }
    bool isNull(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
    std::int64_t integer(int row, int col) const { return std::stoll(PQgetvalue(r_, row, col)); }

private:
    PGresult* r_;
};

class Connection {
public:
    explicit Connection(const std::string& url) : c_(PQconnectdb(url.c_str())) {
        if (PQstatus(c_) != CONNECTION_OK) {
            std::string why = PQerrorMessage(c_);
            PQfinish(c_);
            throw DatabaseError("postgresql: cannot connect: " + trim(why));
        }
        // Notices (such as "relation already exists, skipping") are not the server's business.
        PQsetNoticeProcessor(
            c_, [](void*, const char*) {}, nullptr);
        // The same few statements run thousands of times a second with values that do not change
        // their best plan: plan each once, not on every call.
        PQclear(PQexec(c_, "SET plan_cache_mode = force_generic_plan"));
    }
    ~Connection() { PQfinish(c_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement with text parameters; throws on any failure. `sql` is a literal: each
    // is prepared once per connection, so it is parsed and planned once, not on every call.
    Result run(const char* sql, std::initializer_list<std::string> params = {}) {
        if (PQstatus(c_) != CONNECTION_OK) {
            PQreset(c_);
            prepared_.clear(); // a new session knows none of them
        }
        auto found = prepared_.find(sql);
        if (found == prepared_.end()) {
            const std::string name = "q" + std::to_string(prepared_.size());
            PGresult* made = PQprepare(c_, name.c_str(), sql, static_cast<int>(params.size()), nullptr);
            check(made);
            PQclear(made);
            found = prepared_.emplace(sql, name).first;
        }
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        PGresult* r = PQexecPrepared(c_, found->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                     nullptr, 0);
        check(r);
        return Result(r);
    }

private:
    // Clears `r` and throws when it says the statement failed.
    void check(PGresult* r) {
        ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            std::string why = PQresultErrorMessage(r);
            if (why.empty()) why = PQerrorMessage(c_);
            PQclear(r);
            throw DatabaseError("postgresql: " + trim(why));
        }
    }
    static std::string trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }
    PGconn* c_;
    std::unordered_map<const char*, std::string> prepared_; // by the SQL text's address
};

class PostgresDatabase final : public Database {
public:
    PostgresDatabase(const std::string& url, int connections) : writer_(url) {
        for (int i = 0; i < connections; ++i) idle_.push_back(std::make_unique<Connection>(url));
        auto c = take();
        // Two servers starting at once may both try to create the schema; one lock orders them.
        c.conn->run("BEGIN");
        c.conn->run("SELECT pg_advisory_xact_lock(87870001)");
        c.conn->run("CREATE TABLE IF NOT EXISTS accounts (id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, "
                    "secret_hash TEXT NOT NULL, updates BIGINT NOT NULL DEFAULT 0)");
        c.conn->run("CREATE SEQUENCE IF NOT EXISTS statistics_reached");
        c.conn->run("CREATE TABLE IF NOT EXISTS statistics (account BIGINT NOT NULL REFERENCES accounts(id), "
                    "statistic TEXT NOT NULL, value BIGINT NOT NULL, "
                    "reached BIGINT NOT NULL DEFAULT nextval('statistics_reached'), PRIMARY KEY (account, statistic))");
        c.conn->run("CREATE INDEX IF NOT EXISTS statistics_board ON statistics (statistic, value DESC, reached)");
        c.conn->run("CREATE TABLE IF NOT EXISTS boards (statistic TEXT PRIMARY KEY, version INTEGER NOT NULL)");
        c.conn->run("CREATE TABLE IF NOT EXISTS verified (account BIGINT NOT NULL REFERENCES accounts(id), "
                    "statistic TEXT NOT NULL, value BIGINT NOT NULL, PRIMARY KEY (account, statistic))");
        c.conn->run("CREATE TABLE IF NOT EXISTS autopilot_rides (account BIGINT NOT NULL REFERENCES accounts(id), "
                    "statistic TEXT NOT NULL, value BIGINT NOT NULL, PRIMARY KEY (account, statistic))");
        c.conn->run("CREATE INDEX IF NOT EXISTS accounts_name ON accounts (name)");
        c.conn->run("CREATE TABLE IF NOT EXISTS events (id BIGSERIAL PRIMARY KEY, account BIGINT, name TEXT NOT NULL, "
                    "time TEXT NOT NULL, parameters TEXT NOT NULL)");
        c.conn->run("COMMIT");
        posts_ = std::make_unique<GroupCommit<Post>>([this](std::vector<Pending*>& batch) { commit(batch); });
    }
    ~PostgresDatabase() override { posts_.reset(); }

    std::int64_t createAccount(const std::string& name, const std::string& secretHash) override {
        auto c = take();
        // RETURNING hands back the new id from the insert itself, so no second query is needed.
        Result r =
            c.conn->run("INSERT INTO accounts (name, secret_hash) VALUES ($1, $2) RETURNING id", {name, secretHash});
        return r.integer(0, 0);
    }

    std::optional<AccountRecord> findAccount(std::int64_t id) override {
        auto c = take();
        Result r =
            c.conn->run("SELECT id, name, secret_hash, updates FROM accounts WHERE id = $1", {std::to_string(id)});
        if (r.rows() == 0) return std::nullopt;
        return AccountRecord{r.integer(0, 0), r.text(0, 1), r.text(0, 2), r.integer(0, 3)};
    }

    void setName(std::int64_t id, const std::string& name) override {
        auto c = take();
        // An unknown id matches no row, which is not an error.
        c.conn->run("UPDATE accounts SET name = $1 WHERE id = $2", {name, std::to_string(id)});
    }

    void updateStatistics(std::int64_t id, const std::vector<std::pair<std::string, std::int64_t>>& values) override {
        posts_->submit(Post{id, &values});
    }

    std::vector<std::pair<std::string, std::int64_t>> statistics(std::int64_t id) override {
        auto c = take();
        Result r = c.conn->run("SELECT statistic, value FROM statistics WHERE account = $1 ORDER BY statistic",
                               {std::to_string(id)});
        std::vector<std::pair<std::string, std::int64_t>> out;
        for (int i = 0; i < r.rows(); ++i) out.emplace_back(r.text(i, 0), r.integer(i, 1));
        return out;
    }

    void markVerified(std::int64_t id, const std::string& statistic, std::int64_t value, bool autopilot) override {
        auto c = take();
        c.conn->run(autopilot ? "INSERT INTO autopilot_rides (account, statistic, value) VALUES ($1, $2, $3) "
                                "ON CONFLICT (account, statistic) DO UPDATE SET "
                                "value = GREATEST(autopilot_rides.value, EXCLUDED.value)"
                              : "INSERT INTO verified (account, statistic, value) VALUES ($1, $2, $3) "
                                "ON CONFLICT (account, statistic) DO UPDATE SET "
                                "value = GREATEST(verified.value, EXCLUDED.value)",
                    {std::to_string(id), statistic, std::to_string(value)});
    }

    BoardPage readBoard(const std::string& statistic, int start, int max) override {
        auto c = take();
        BoardPage page;
        // The board's version rides along with its rows; only an empty page asks for it alone.
        Result r = c.conn->run("SELECT s.account, a.name, s.value, COALESCE(v.value >= s.value, false), "
                               "COALESCE(p.value >= s.value, false), "
                               "EXISTS (SELECT 1 FROM accounts o WHERE o.name = a.name AND o.id <> a.id), "
                               "(SELECT version FROM boards WHERE statistic = $1) "
                               "FROM statistics s JOIN accounts a ON a.id = s.account "
                               "LEFT JOIN verified v ON v.account = s.account AND v.statistic = s.statistic "
                               "LEFT JOIN autopilot_rides p ON p.account = s.account AND p.statistic = s.statistic "
                               "WHERE s.statistic = $1 ORDER BY s.value DESC, s.reached ASC LIMIT $2 OFFSET $3",
                               {statistic, std::to_string(max), std::to_string(start)});
        if (r.rows() > 0) {
            if (!r.isNull(0, 6)) page.version = static_cast<int>(r.integer(0, 6));
        } else {
            Result v = c.conn->run("SELECT version FROM boards WHERE statistic = $1", {statistic});
            if (v.rows() > 0) page.version = static_cast<int>(v.integer(0, 0));
        }
        for (int i = 0; i < r.rows(); ++i) {
            const bool verified = r.text(i, 3) == "t";
            page.entries.push_back({start + i, r.integer(i, 0), r.text(i, 1), r.integer(i, 2), verified,
                                    !verified && r.text(i, 4) == "t", r.text(i, 5) == "t"});
        }
        return page;
    }

    void addEvents(std::optional<std::int64_t> account, const std::vector<Event>& events) override {
        auto c = take();
        c.conn->run("BEGIN");
        try {
            for (const Event& e : events) {
                // Parameters are strings and cannot carry a NULL, so without an account the column
                // is left out of the insert.
                if (account)
                    c.conn->run("INSERT INTO events (account, name, time, parameters) VALUES ($1, $2, $3, $4)",
                                {std::to_string(*account), e.name, e.time, e.parameters});
                else
                    c.conn->run("INSERT INTO events (name, time, parameters) VALUES ($1, $2, $3)",
                                {e.name, e.time, e.parameters});
            }
            // The events are stored together or not at all: a failure on one undoes those before
            // it.
            c.conn->run("COMMIT");
        } catch (...) {
            try {
                c.conn->run("ROLLBACK");
            } catch (...) {}
            throw;
        }
    }

    std::int64_t eventCount() override {
        auto c = take();
        return c.conn->run("SELECT count(*) FROM events").integer(0, 0);
    }

    std::int64_t accountCount() override {
        auto c = take();
        return c.conn->run("SELECT count(*) FROM accounts").integer(0, 0);
    }

private:
    struct Post {
        std::int64_t account;
        const std::vector<std::pair<std::string, std::int64_t>>* values;
    };
    using Pending = GroupCommit<Post>::Pending;

    // The batch as one statement, so one round trip and one commit: the values of one account
    // and board folded into their highest (a board keeps the higher value anyway), each
    // account's count of updates added once.
    static void store(Connection& c, const std::vector<Pending*>& batch) {
        std::map<std::pair<std::int64_t, std::string>, std::int64_t> highest;
        std::vector<std::pair<std::int64_t, std::string>> order; // first come, first reached
        std::map<std::int64_t, std::int64_t> counts;
        for (const Pending* p : batch) {
            for (auto& [statistic, value] : *p->write.values) {
                auto [it, fresh] = highest.try_emplace({p->write.account, statistic}, value);
                if (fresh) order.push_back(it->first);
                else it->second = std::max(it->second, value);
            }
            counts[p->write.account] += static_cast<std::int64_t>(p->write.values->size());
        }
        std::string accounts = "{", statistics = "{", values = "{", counted = "{", added = "{";
        for (const auto& key : order) {
            const char* comma = accounts.size() > 1 ? "," : "";
            accounts += comma + std::to_string(key.first);
            statistics += comma + quoted(key.second);
            values += comma + std::to_string(highest[key]);
        }
        for (auto& [account, n] : counts) {
            const char* comma = counted.size() > 1 ? "," : "";
            counted += comma + std::to_string(account);
            added += comma + std::to_string(n);
        }
        c.run("WITH s AS (INSERT INTO statistics (account, statistic, value) "
              "SELECT * FROM unnest($1::bigint[], $2::text[], $3::bigint[]) "
              "ON CONFLICT (account, statistic) DO UPDATE SET "
              "reached = CASE WHEN EXCLUDED.value > statistics.value THEN EXCLUDED.reached "
              "ELSE statistics.reached END, value = GREATEST(statistics.value, EXCLUDED.value) RETURNING 1), "
              "a AS (UPDATE accounts SET updates = accounts.updates + u.n "
              "FROM unnest($4::bigint[], $5::bigint[]) AS u(id, n) WHERE accounts.id = u.id RETURNING 1) "
              "SELECT (SELECT count(*) FROM s), (SELECT count(*) FROM a)",
              {accounts + "}", statistics + "}", values + "}", counted + "}", added + "}"});
    }
    // An array element in PostgreSQL's text form.
    static std::string quoted(const std::string& text) {
        std::string out = "\"";
        for (char ch : text) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        return out + "\"";
    }
    void commit(std::vector<Pending*>& batch) {
        try {
            store(writer_, batch);
        } catch (const DatabaseError&) {
            if (batch.size() == 1) throw;
            // One bad post fails the statement for all: each goes again alone, so only the
            // ones that cannot be stored are answered with an error.
            for (Pending* p : batch) try {
                    store(writer_, {p});
                } catch (...) { p->error = std::current_exception(); }
        }
    }

    // Holds a connection for one method. The destructor puts it back under the lock and wakes one
    // waiting thread, also when a statement has thrown.
    struct Lease {
        PostgresDatabase* owner;
        std::unique_ptr<Connection> conn;
        ~Lease() {
            std::lock_guard lock(owner->mutex_);
            owner->idle_.push_back(std::move(conn));
            owner->ready_.notify_one();
        }
    };
    // Waits without a time limit until a connection is idle. A method must not take a second lease
    // while holding one: with a pool of one it would wait for itself forever.
    Lease take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !idle_.empty(); });
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease{this, std::move(c)};
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<Connection>> idle_;
    Connection writer_; // the posts' writer thread's own
    std::unique_ptr<GroupCommit<Post>> posts_;
};

} // namespace

std::unique_ptr<Database> openPostgres(const std::string& url, int connections) {
    // At least one connection is opened, since with an empty pool the constructor's own `take`
    // would never return.
    return std::make_unique<PostgresDatabase>(url, connections < 1 ? 1 : connections);
}

} // namespace server
