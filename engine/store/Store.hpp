#pragma once
// The persistent key-value store that holds all progress.
// A key is read with the kind it was written with; read with another kind it is absent
// (0, 0.0 or ""). Writing a key with another kind replaces it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

enum class ValueKind { Int, Float, String };

struct StoreEntry {
    std::string key;
    ValueKind kind = ValueKind::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;
};

class Store {
public:
    virtual ~Store() = default;

    virtual int getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual std::string getString(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Every key, sorted by name.
    virtual std::vector<StoreEntry> entries() const = 0;
    // Replaces every key with `entries` (a later entry of a repeated key wins): all of them,
    // or when that cannot be done, nothing changes and the answer is false.
    virtual bool replaceAll(const std::vector<StoreEntry>& entries) = 0;
    // Writes every entry of `set` and deletes every key of `erase` as one change: one
    // transaction and one sync on disk however many keys it holds (a ghost path is thousands),
    // so it is quick and a crash keeps either all of it or none. The values read back at once
    // either way; false when the change did not reach the disk (see writeError).
    virtual bool writeBatch(const std::vector<StoreEntry>& set, const std::vector<std::string>& erase);
    // Empty while every write has reached the disk; otherwise why the last failed one did not.
    // A failed write still reads back for the rest of the run.
    virtual std::string writeError() const { return {}; }

    // A change of several keys that must reach the disk whole or not at all: a purchase is the
    // coins, the part and its paid flag together. Writes between the two read back at once and
    // go to the disk as one transaction at the outermost commitBatch (batches nest). Use
    // StoreBatch rather than calling these.
    virtual void beginBatch() {}
    // False when the change did not reach the disk (yet, or at all: see writeError).
    virtual bool commitBatch() { return writeError().empty(); }
    // Writes held back because another program kept the file locked are tried again now,
    // without waiting for the lock; false when some are still not on disk.
    virtual bool flush() { return true; }
    // For tests: the nth disk write from now (1 = the next statement or commit) fails as an
    // I/O error would; 0 fails none.
    virtual void failWriteAt(int n) { (void)n; }
};

// Holds a store's writes together for as long as it lives, so a change of several keys is one
// transaction however it leaves the scope.
class StoreBatch {
public:
    explicit StoreBatch(Store& store) : store_(store) { store_.beginBatch(); }
    ~StoreBatch() {
        if (!done_) store_.commitBatch();
    }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;
    // Ends the batch early; true when the change reached the disk.
    bool commit() {
        done_ = true;
        return store_.commitBatch();
    }

private:
    Store& store_;
    bool done_ = false;
};

// A store that lives only as long as the object: what tests and headless rides use.
std::unique_ptr<Store> makeMemoryStore();

// Who may change a store file while this store lives.
enum class StoreAccess {
    // The one process that plays on a profile, and the tools that change it: holds the lock
    // file beside the store ("<file>.lock", an OS lock, so a crashed process never blocks)
    // for as long as the store lives, and is refused while another process holds it.
    Owner,
    // A look at the store as it is, beside a game that may be running: one consistent read,
    // no lock, nothing created, nothing moved. Writes stay in memory.
    Snapshot,
};

// What opening a store file ran into; all empty when the file was good or new.
struct StoreOpening {
    std::string problem;   // why the file could not be used as it was
    std::string keptAs;    // where a damaged file was moved, so nothing is lost
    int recovered = 0;     // keys read out of the damaged file into the fresh store
    bool readOnly = false; // the progress reads as it is, but writes of this run are not kept
    bool inMemory = false; // no file could be used at all: this run's progress is not kept
    bool held = false;     // another process holds the store: no store was opened
    int heldBy = 0;        // that process's id, when it could be read (0 otherwise)
    bool kept() const { return !readOnly && !inMemory && !held; }
};

// The store kept in `file` (SQLite), created with its folder when missing. Each write (each
// batch) is on disk when the call returns, unless another program holds the database's lock:
// then nothing waits for it; the write reads back at once and goes out with the next write that
// finds the lock free, at flush(), or when the store closes (which waits the busy wait for it).
//  - Another owner holding the file: null, with `held` (owners only).
//  - A file SQLite reports as corrupt or not a database: every row that can still be read is
//    copied into a fresh store in its place, and the damaged file is moved aside to
//    "<file>.bad-<date>-<time>" unchanged.
//  - A file or folder that cannot be written, or a database that stays locked past the busy
//    wait: read as it is; writes of this run hold until the store closes but are not kept.
//  - Anything else that is not a store (a folder, another program's database, a newer
//    layout): left untouched; the store lives in memory for this run.
// Each case is one error on `log` naming the file. `log` must outlive the store.
std::unique_ptr<Store> openSqliteStore(const std::string& file, Log& log, StoreOpening* opening = nullptr,
                                       StoreAccess access = StoreAccess::Owner);

// The lock file that marks the store's owner.
std::string storeLockFile(const std::string& file);

} // namespace engine
