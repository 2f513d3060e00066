// Posts are committed in groups: an acknowledged post is in the store even when the server dies
// the moment after, and a post the store refuses is never acknowledged, while the posts that
// shared its transaction still are. On SQLite and PostgreSQL.
#include <httplib.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.hpp"
#include "tests/engine/store/TempDir.hpp"
#include "tests/server/FreePort.hpp"
#include "tests/server/TempPostgres.hpp"

namespace {

using server::testing::freePort;

using nlohmann::json;
using server::testing::TempPostgres;

// The wheelie-server program as a child of the test, on `db`.
struct Child {
    // Stays -1 when the pipe or the fork fails, and goes back to -1 after a kill. killHard tests
    // for it, because a kill(-1) would signal every process the user may signal.
    pid_t pid = -1;
    // Chosen before the constructor body runs, so the forked child and the test's HTTP clients use
    // the same number.
    int port = freePort();
    explicit Child(const std::string& db) {
        int p[2];
        if (pipe(p) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(p[1], 1);
            close(p[0]);
            const std::string portText = std::to_string(port);
            // The array holds bare pointers into `db` and `portText`, so both strings have to live
            // until execv, and the closing nullptr ends the list.
            std::vector<const char*> argv{WHEELIE_SERVER_BINARY, "--db",       db.c_str(), "--port",
                                          portText.c_str(),      "--no-rooms", nullptr};
            execv(argv[0], const_cast<char**>(argv.data()));
            // Reached only when execv fails. _exit leaves without running the exit handlers or
            // flushing the stdio buffers copied from the test process.
            _exit(127);
        }
        // The parent must drop its copy of the write end. Otherwise read would not report end of
        // file when the child dies early, and the loop would wait out its whole deadline.
        close(p[1]);
        std::string said;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The text is gathered over several reads and searched as a whole, since a pipe may
        // deliver the line in pieces.
        while (said.find("serving http://") == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd f{p[0], POLLIN, 0};
            char buf[512];
            // A 200 ms wait brings the loop back to its deadline even when the child prints
            // nothing.
            if (poll(&f, 1, 200) <= 0) continue;
            ssize_t n = read(p[0], buf, sizeof buf);
            if (n <= 0) break;
            said.append(buf, static_cast<std::size_t>(n));
        }
        close(p[0]);
        serving = said.find("serving http://") != std::string::npos;
    }
    bool serving = false;
    // SIGKILL cannot be caught, so the server gets no chance to write anything more. waitpid then
    // makes sure the process has ended before the caller opens its store, and a second call, such
    // as the destructor's, does nothing.
    void killHard() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Child() { killHard(); }
};

class DurableWrites : public ::testing::TestWithParam<std::string> {
protected:
    // One PostgreSQL instance serves the whole suite. It is started by the first test that needs
    // it, and each test takes a fresh database from it.
    static std::unique_ptr<TempPostgres>& postgres() {
        static std::unique_ptr<TempPostgres> pg;
        return pg;
    }
    void SetUp() override {
        if (GetParam() == "postgres") {
            if (!postgres()) postgres() = std::make_unique<TempPostgres>();
            if (!postgres()->running()) GTEST_SKIP() << "PostgreSQL tests skipped: " << postgres()->skipReason();
            where_ = postgres()->freshDatabase();
        } else where_ = dir_.file("server.db");
    }
    // A statement run on the store behind the server's back (a trigger the test needs).
    void runRaw(const std::string& sql) {
        // Opens a connection of its own to the same store, so the statement does not pass through
        // the Database object under test.
        if (GetParam() == "postgres") {
            PGconn* c = PQconnectdb(where_.c_str());
            PGresult* r = PQexec(c, sql.c_str());
            EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
            PQclear(r);
            PQfinish(c);
            return;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(where_.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }
    engine::testing::TempDir dir_;
    std::string where_;
};

// Makes the tests end in /sqlite or /postgres instead of an index. Names used here may hold only
// letters, digits and underscores.
std::string storeName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// An account with no distance row reads as 0, so a lost first post shows up as a value too low.
std::int64_t stored(server::Database& db, std::int64_t account) {
    for (auto& [name, value] : db.statistics(account))
        if (name == "distance") return value;
    return 0;
}

TEST_P(DurableWrites, EveryAcknowledgedPostSurvivesTheServerKilledAtOnce) {
    constexpr int Players = 16;
    struct Player {
        std::string auth;
        std::int64_t account = 0, acknowledged = 0, lastValue = 0;
    };
    std::vector<Player> players(Players);
    {
        // The inner block ends the server's life before the store is opened again below.
        Child srv(where_);
        ASSERT_TRUE(srv.serving);
        for (Player& p : players) {
            httplib::Client c("127.0.0.1", srv.port);
            auto r = c.Post("/v1/signin", json{{"title", "wheelie"}, {"name", "Rider"}}.dump(), "application/json");
            ASSERT_TRUE(r && r->status == 200);
            json b = json::parse(r->body);
            p.account = b["account"];
            p.auth = "Wheelie " + std::to_string(p.account) + ":" + b["secret"].get<std::string>();
        }
        // Each player posts a climbing value as fast as it is answered; the server is killed the
        // moment one answer arrives, with the other players' posts in flight.
        std::atomic<int> answered{0};
        std::vector<std::thread> threads;
        for (Player& p : players)
            threads.emplace_back([&] {
                // Each thread has its own client and waits for an answer before posting again, so
                // a player has at most one post in flight. The upper bound checked at the end
                // rests on this.
                httplib::Client c("127.0.0.1", srv.port);
                c.set_keep_alive(true);
                httplib::Headers h = {{"Authorization", p.auth}};
                for (std::int64_t v = 1;; ++v) {
                    auto r = c.Post("/v1/stats", h, json{{"statistics", {{{"name", "distance"}, {"value", v}}}}}.dump(),
                                    "application/json");
                    if (!r) return; // the server is gone
                    if (r->status != 200) continue;
                    // Only this player's thread writes these fields, and the main thread reads
                    // them after the joins, so they need no lock.
                    ++p.acknowledged;
                    p.lastValue = v;
                    // The atomic count passes 16 * 20 = 320 once, so exactly one thread sends the
                    // signal. The pid is left set for killHard to reap after the joins.
                    if (++answered == Players * 20) kill(srv.pid, SIGKILL);
                }
            });
        for (auto& t : threads) t.join();
        srv.killHard();
    }
    auto db = server::openDatabase(where_);
    for (const Player& p : players) {
        ASSERT_GT(p.acknowledged, 0);
        // Posts sent but not yet answered may or may not have made it; acknowledged ones must.
        EXPECT_GE(stored(*db, p.account), p.lastValue) << "account " << p.account;
        // With 20 acknowledged, the post of 21 may have been committed without its answer
        // arriving, but 22 was not sent yet.
        EXPECT_LE(stored(*db, p.account), p.lastValue + 1) << "account " << p.account;
        auto account = db->findAccount(p.account);
        ASSERT_TRUE(account);
        // Counts posts as well as values: a lost post could hide behind a later, higher value, but
        // not behind the update count.
        EXPECT_GE(account->updates, p.acknowledged);
    }
}

TEST_P(DurableWrites, APostTheStoreRefusesFailsAloneAndIsNeverStored) {
    // Opened before the triggers are made, because they need the statistics table to exist.
    auto db = server::openDatabase(where_);
    // Must equal the 666 written in the trigger texts, and lies above Posts so that no ordinary
    // value is refused.
    constexpr std::int64_t Refused = 666;
    if (GetParam() == "postgres")
        runRaw("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.value = 666 THEN RAISE EXCEPTION "
               "'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql; CREATE TRIGGER refuse BEFORE INSERT OR "
               "UPDATE ON statistics FOR EACH ROW EXECUTE FUNCTION refuse()");
    else
        for (const char* on : {"INSERT", "UPDATE"})
            runRaw(std::string("CREATE TRIGGER refuse_") + on + " BEFORE " + on +
                   " ON statistics WHEN NEW.value = 666 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    constexpr int Players = 24, Posts = 30;
    std::vector<std::int64_t> accounts;
    for (int i = 0; i < Players; ++i) accounts.push_back(db->createAccount("Rider", "hash"));
    // All players post at once, many times, so posts share transactions; one player's tenth
    // post is the one the store refuses.
    std::barrier start(Players);
    // Each thread touches only its own element, and separate ints in a vector can be written at
    // the same time without a lock.
    std::vector<int> failures(Players, 0), refusedFailures(Players, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < Players; ++i)
        threads.emplace_back([&, i] {
            // Holds every thread until all 24 have arrived, which makes overlapping posts likely.
            start.arrive_and_wait();
            for (int n = 1; n <= Posts; ++n) {
                // Player 7 sends 1 to 9, then 666, then 11 to 30, while the others send 1 to 30.
                const std::int64_t value = (i == 7 && n == 10) ? Refused : n;
                try {
                    db->updateStatistics(accounts[i], {{"distance", value}});
                } catch (const server::DatabaseError&) {
                    // Caught inside the thread, since an exception leaving it would end the whole
                    // test program. The player then goes on with its next post.
                    ++failures[i];
                    if (value == Refused) ++refusedFailures[i];
                }
            }
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < Players; ++i) {
        // A failure for any other player would mean that the refused post took its neighbours down
        // with it.
        EXPECT_EQ(failures[i], i == 7 ? 1 : 0) << "player " << i;
        EXPECT_EQ(refusedFailures[i], i == 7 ? 1 : 0) << "player " << i;
        // Holds for player 7 too, as its posts after the refusal bring it to 30.
        EXPECT_EQ(stored(*db, accounts[i]), Posts) << "player " << i;
        auto account = db->findAccount(accounts[i]);
        ASSERT_TRUE(account);
        // The refused post must not be counted either, which leaves player 7 with 29 updates.
        EXPECT_EQ(account->updates, i == 7 ? Posts - 1 : Posts) << "player " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, DurableWrites, ::testing::Values("sqlite", "postgres"), storeName);

} // namespace
