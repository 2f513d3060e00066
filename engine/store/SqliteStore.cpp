/*
 * Serves values from a cache in memory and carries changes to the SQLite table prefs. A setter or
 * deletion updates the cache, records the change in pending_ and calls settle(), which holds back
 * while a batch is open and otherwise has writePending() send everything pending in one
 * transaction. A locked file leaves pending_ in place for the next settle(); other failures drop
 * it, while the cache still holds the values. replaceAll() and adopt() bypass pending_ and run
 * transactions of their own.
 */
#include "engine/store/SqliteStore.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/store/StoreFileCheck.hpp"
#include "engine/store/StoreWording.hpp"

namespace engine::sqlite {

SqliteStore::SqliteStore(sqlite3* db, std::string file, Log& log, StoreFileLock lock, Cache cache, std::string notKept)
    : db_(db), file_(std::move(file)), log_(log), lock_(std::move(lock)), cache_(std::move(cache)),
      notKept_(std::move(notKept)) {
    // The statements are prepared only for a writable store and stay null otherwise.
    // writePending() and replaceAll() ask writable() before using them; adopt() does not, so it
    // needs a store opened for writing.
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

SqliteStore::~SqliteStore() {
    // Closing is the one place that may wait: what was paid must reach the disk.
    if (hasPending() && writable()) {
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        const std::string what = pendingText();
        if (!writePending(what)) log_.error("progress store: " + writeError_ + "; it was lost when the game closed");
    }
    // Assigning an empty Statement swaps the old one into a temporary that finalizes it.
    // sqlite3_close refuses a connection that still has statements, and the members themselves are
    // destroyed only after this body.
    upsert_ = {};
    erase_ = {};
    eraseAll_ = {};
    begin_ = {};
    commit_ = {};
    sqlite3_close(db_);
}

int SqliteStore::getInt(std::string_view key) const {
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.kind == ValueKind::Int ? it->second.i : 0;
}

float SqliteStore::getFloat(std::string_view key) const {
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.kind == ValueKind::Float ? it->second.f : 0.0f;
}

std::string SqliteStore::getString(std::string_view key) const {
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.kind == ValueKind::String ? it->second.s : std::string();
}

void SqliteStore::setInt(std::string_view key, int value) {
    auto it = cache_.find(key);
    // An unchanged value costs no write. The kind counts too, so an Int 0 set over a Float 0 is
    // written.
    if (it != cache_.end() && it->second.kind == ValueKind::Int && it->second.i == value) return;
    StoreEntry& e = slot(it, key);
    e.kind = ValueKind::Int;
    e.i = value;
    e.f = 0.0f;
    e.s.clear();
    queue(e);
}

void SqliteStore::setFloat(std::string_view key, float value) {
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

void SqliteStore::setString(std::string_view key, std::string_view value) {
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.kind == ValueKind::String && it->second.s == value) return;
    StoreEntry& e = slot(it, key);
    e.kind = ValueKind::String;
    e.i = 0;
    e.f = 0.0f;
    e.s.assign(value);
    queue(e);
}

void SqliteStore::deleteKey(std::string_view key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    // Queued before the erase, since it->first dies with the cache entry. The empty optional
    // replaces a value still waiting for this key, so the row is deleted rather than rewritten.
    pending_.insert_or_assign(it->first, std::nullopt);
    cache_.erase(it);
    settle();
}

void SqliteStore::deleteAll() {
    cache_.clear();
    // Older changes are moot once the table is emptied; keys set from here on queue again and are
    // written after the DELETE.
    pending_.clear();
    clearPending_ = true;
    settle();
}

bool SqliteStore::commitBatch() {
    // Only the outermost commit writes: at depth 2 this drops to 1 and returns true, which says
    // nothing about the disk yet. Called at depth 0, it acts as a flush.
    if (batchDepth_ > 0 && --batchDepth_ > 0) return true;
    return settle();
}

std::vector<StoreEntry> SqliteStore::entries() const {
    std::vector<StoreEntry> out;
    out.reserve(cache_.size());
    for (auto& [k, e] : cache_) out.push_back(e);
    return out;
}

bool SqliteStore::replaceAll(const std::vector<StoreEntry>& entries) {
    if (!writable()) return replaceFailed(notKept_);
    // In key order, the table's own order, each key once (the later entry wins): the
    // inserts append to the table and the cache is built without a search per key.
    std::vector<const StoreEntry*> sorted;
    sorted.reserve(entries.size());
    for (const StoreEntry& e : entries) sorted.push_back(&e);
    // An import arrives in key order already.
    const bool inOrder = std::adjacent_find(entries.begin(), entries.end(),
                                            [](auto& a, auto& b) { return !(a.key < b.key); }) == entries.end();
    // Duplicates also count as out of order and come through here. The sort is stable, so the last
    // entry of each run of equal keys is the later one: a1, b, a2 sorts to a1, a2, b, and a2, b
    // are kept.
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
    // Puts the timeout back to 0 on every return from here on, so later writes do not wait for a
    // lock.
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
        // Row j takes the three parameters after offset 3 * j. With 150 entries this loop writes
        // 128 in two statements and the next loop the other 22.
        for (size_t j = 0; j < Batch; ++j) bindRow(addMany.get(), static_cast<int>(3 * j), *unique[i + j]);
        ok = step(addMany.get());
    }
    for (; ok && i < unique.size(); ++i) ok = bindAndStep(addOne.get(), *unique[i]);
    if (!ok || !exec(db_, "COMMIT", &error)) {
        // Read before the ROLLBACK, which would overwrite the connection's message.
        if (error.empty()) error = sqlite3_errmsg(db_);
        exec(db_, "ROLLBACK");
        exec(db_, "PRAGMA cache_size=-2000");
        return replaceFailed(error);
    }
    exec(db_, "PRAGMA cache_size=-2000");
    // The cache changes only after the COMMIT, so a failed replacement leaves it as it was. The
    // keys arrive in rising order, which makes end() the right hint each time.
    cache_.clear();
    for (const StoreEntry* e : unique) cache_.emplace_hint(cache_.end(), e->key, *e);
    // Whatever waited for a lock is replaced with the rest.
    pending_.clear();
    clearPending_ = false;
    return true;
}

bool SqliteStore::adopt(const Cache& rows) {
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

StoreEntry& SqliteStore::slot(Cache::iterator it, std::string_view key) {
    if (it == cache_.end()) {
        it = cache_.emplace(std::string(key), StoreEntry{}).first;
        it->second.key = it->first;
    }
    return it->second;
}

bool SqliteStore::bindAndStep(sqlite3_stmt* s, const StoreEntry& e) {
    bindRow(s, 0, e);
    return step(s);
}

bool SqliteStore::step(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

void SqliteStore::queue(const StoreEntry& e) {
    pending_.insert_or_assign(e.key, e);
    settle();
}

std::string SqliteStore::pendingText() const {
    if (pending_.empty()) return "every key";
    if (pending_.size() == 1 && !clearPending_) return pending_.begin()->first;
    return keysText(pending_.size() + (clearPending_ ? 1 : 0));
}

bool SqliteStore::settle() {
    if (batchDepth_ > 0) return true;
    // With nothing left to write, the answer is whether an error is still on record, so a flush
    // after a lost write reports false.
    if (!hasPending()) return writeError_.empty();
    // Taken now because a failed write clears pending_ before it builds its message.
    const std::string what = pendingText();
    return writePending(what);
}

int SqliteStore::run(sqlite3_stmt* s) {
    // failAt_ counts statements down, BEGIN and COMMIT included: for one changed key, 1 fails the
    // BEGIN, 2 the upsert and 3 the COMMIT. At 0 nothing is injected.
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

bool SqliteStore::writePending(const std::string& what) {
    if (!writable()) {
        notWritten(what);
        pending_.clear();
        clearPending_ = false;
        return false;
    }
    int rc = run(begin_.get());
    const bool began = rc == SQLITE_OK;
    // The DELETE of all rows precedes the queued keys, or it would wipe values set after
    // deleteAll().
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
    // SQLite ends the transaction itself on some errors, such as a full disk; autocommit is then
    // on again and there is nothing to roll back.
    if (began && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to 5, which is
    // SQLITE_BUSY. This branch leaves pending_ and clearPending_ alone, so the next settle() tries
    // again.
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

void SqliteStore::notWritten(std::string_view what) {
    writeError_ = "cannot write " + std::string(what) + " to " + inQuotes(file_) + ": " +
                  (notKept_.empty() ? std::string("no file is in use") : notKept_);
}

// Called before the cache or pending_ is touched, with the transaction refused, rolled back or
// never begun.
bool SqliteStore::replaceFailed(const std::string& error) {
    writeError_ = "cannot replace the contents of " + inQuotes(file_) + ": " + error;
    log_.error("progress store: " + writeError_ + "; nothing was changed");
    return false;
}

} // namespace engine::sqlite
