// The progress store on disk: one SQLite file per player profile, in WAL mode with full
// syncs so a value is on disk when its write returns. Reads come from a cache loaded at open,
// since the game reads keys every frame and must not touch the disk or the heap for that.
//
// The cache is only sound while no other process writes the file, so one process owns a store
// at a time: it holds an OS lock on "<file>.lock", which the kernel drops when the process
// dies, so a crash never leaves a profile blocked. Others may still read the file (a tool's
// snapshot), since WAL readers see one consistent state beside a writer.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/store/SqliteStatement.hpp"
#include "engine/store/Store.hpp"
#include "engine/store/StoreFileCheck.hpp"
#include "engine/store/StoreFileLock.hpp"
#include "engine/store/StoreFileState.hpp"
#include "engine/store/StoreMoveAside.hpp"
#include "engine/store/StoreRows.hpp"
#include "engine/store/StoreSalvage.hpp"
#include "engine/store/StoreWording.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;
using namespace sqlite;

class SqliteStore final : public Store {
public:
    // `db` null: a store that holds its values for this run only. `notKept` non-empty: the file
    // is read but not written, and this says why.
    SqliteStore(sqlite3* db, std::string file, Log& log, StoreFileLock lock, Cache cache, std::string notKept)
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
            for (size_t j = 0; j < Batch; ++j) bindRow(addMany.get(), static_cast<int>(3 * j), *unique[i + j]);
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
        bindRow(s, 0, e);
        return step(s);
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
                bindRow(upsert_.get(), 0, *it->second);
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
    StoreFileLock lock_;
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
        return std::make_unique<SqliteStore>(nullptr, file, log, StoreFileLock{}, Cache{}, why);
    auto refuse = [&](const std::string& problem) -> std::unique_ptr<Store> {
        report.problem = problem;
        log.error("progress store " + inQuotes(file) + " " + problem);
        return nullptr;
    };
    if (fs::is_directory(file, ec)) return refuse("is a folder, not a store");
    if (!regularOrAbsent(file)) return refuse("is not a regular file, so it is not a store; it was left as it is");
    // Held shared for the read, so no game starts writing under it; a running game holds it
    // already, and then the store is read beside it.
    StoreFileLock reading;
    const StoreFileLock::State state = reading.share(storeLockFile(file));
    Opened o = openReading(file, state != StoreFileLock::State::Held);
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
    return std::make_unique<SqliteStore>(o.db, file, log, StoreFileLock{}, std::move(cache), why);
}

} // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& file, Log& log, StoreOpening* opening, StoreAccess access) {
    StoreOpening local;
    StoreOpening& report = opening ? *opening : local;
    report = {};
    if (access == StoreAccess::Snapshot) return openSnapshot(file, log, report);

    const std::string notKept = "; progress of this run will not be kept";
    auto inMemory = [&](StoreFileLock lock, const std::string& problem, const std::string& message,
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

    StoreFileLock lock;
    std::string lockProblem;
    switch (lock.take(storeLockFile(file), report.heldBy, lockProblem)) {
    case StoreFileLock::State::Held:
        report.held = true;
        report.problem = "is in use by another process" +
                         (report.heldBy > 0 ? " (pid " + std::to_string(report.heldBy) + ")" : std::string());
        return nullptr;
    case StoreFileLock::State::Unavailable:
    case StoreFileLock::State::Taken: break;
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
