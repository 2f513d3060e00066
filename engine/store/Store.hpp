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
    // Empty while every write has reached the disk; otherwise why the last failed one did not.
    // A failed write still reads back for the rest of the run.
    virtual std::string writeError() const { return {}; }
};

// A store that lives only as long as the object: what tests and headless rides use.
std::unique_ptr<Store> makeMemoryStore();

// What opening a store file ran into; all empty when the file was good or new.
struct StoreOpening {
    std::string problem;       // why the file could not be used as it was
    std::string keptAs;        // where the unusable file was moved, so nothing is lost
    bool inMemory = false;     // no file could be used at all: this run's progress is not kept
};

// The store kept in `file` (SQLite), created with its folder when missing. Each write is on
// disk when the call returns. A file that cannot be opened or is not a store is moved aside to
// "<file>.bad-<date>-<time>" and a fresh store is started in its place; if even that fails the
// store lives in memory for this run. Either way one error on `log` names the file.
// `log` must outlive the store: failed writes are reported there too.
std::unique_ptr<Store> openSqliteStore(const std::string& file, Log& log, StoreOpening* opening = nullptr);

} // namespace engine
