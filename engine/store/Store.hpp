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
};

// A store that lives only as long as the object: what tests and headless rides use.
std::unique_ptr<Store> makeMemoryStore();

} // namespace engine
