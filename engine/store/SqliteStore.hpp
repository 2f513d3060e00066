#pragma once
// The progress store on disk: one SQLite file per player profile, in WAL mode with full
// syncs so a value is on disk when its write returns. Reads come from a cache loaded at open,
// since the game reads keys every frame and must not touch the disk or the heap for that.
//
// The cache is only sound while no other process writes the file, so one process owns a store
// at a time (StoreFileLock). Others may still read the file (a tool's snapshot), since WAL
// readers see one consistent state beside a writer. openSqliteStore decides which of these a
// store is and builds it.
#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SqliteStatement.hpp"
#include "engine/store/Store.hpp"
#include "engine/store/StoreFileLock.hpp"
#include "engine/store/StoreRows.hpp"

namespace engine::sqlite {

class SqliteStore final : public Store {
public:
    // `db` null: a store that holds its values for this run only. `notKept` non-empty: the file
    // is read but not written, and this says why.
    SqliteStore(sqlite3* db, std::string file, Log& log, StoreFileLock lock, Cache cache, std::string notKept);
    ~SqliteStore() override;

    int getInt(std::string_view key) const override;
    float getFloat(std::string_view key) const override;
    std::string getString(std::string_view key) const override;
    bool hasKey(std::string_view key) const override { return cache_.find(key) != cache_.end(); }

    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;

    void deleteKey(std::string_view key) override;
    void deleteAll() override;

    void beginBatch() override { ++batchDepth_; }
    bool commitBatch() override;
    bool flush() override { return settle(); }
    void failWriteAt(int n) override { failAt_ = n; }

    std::vector<StoreEntry> entries() const override;

    bool replaceAll(const std::vector<StoreEntry>& entries) override;

    std::string writeError() const override { return writeError_; }

    // Copies rows recovered from a damaged file into this fresh store, in one transaction.
    // Either way they hold for this run.
    bool adopt(const Cache& rows);

private:
    bool writable() const { return db_ && notKept_.empty(); }

    StoreEntry& slot(Cache::iterator it, std::string_view key);

    bool insert(const StoreEntry& e) { return bindAndStep(upsert_.get(), e); }

    bool bindAndStep(sqlite3_stmt* s, const StoreEntry& e);

    // Steps a one-row write; true when it reached the disk.
    bool step(sqlite3_stmt* s);

    void queue(const StoreEntry& e);

    bool hasPending() const { return clearPending_ || !pending_.empty(); }

    std::string pendingText() const;

    // What is pending goes to the disk now, unless a batch is still open.
    bool settle();

    // One statement of a change, or the injected fault standing in for it.
    int run(sqlite3_stmt* s);

    // Every pending write in one transaction. Held back, not lost, while another program keeps
    // the file locked; lost for good (but still read back this run) on any other failure.
    bool writePending(const std::string& what);

    // Opening already said, once, that this run's progress is not kept; each write only
    // remembers why for whoever asks.
    void notWritten(std::string_view what);

    bool replaceFailed(const std::string& error);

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

} // namespace engine::sqlite
