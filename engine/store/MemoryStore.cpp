/*
 * Keeps values in an ordered map in RAM, where nothing outlives the object, and builds a batched
 * write on the single-key calls of a store. Setters and replaceAll go through slot(), which finds
 * or creates the entry they then overwrite whole; getters look the key up, check its kind and fall
 * back to 0 or an empty string. Other code reaches the class only through makeMemoryStore().
 */
#include <map>
#include <variant>

#include "engine/store/Store.hpp"

namespace engine {

namespace {

class MemoryStore final : public Store {
public:
    int getInt(std::string_view key) const override {
        auto it = values_.find(key);
        return it != values_.end() && it->second.kind == ValueKind::Int ? it->second.i : 0;
    }
    float getFloat(std::string_view key) const override {
        auto it = values_.find(key);
        return it != values_.end() && it->second.kind == ValueKind::Float ? it->second.f : 0.0f;
    }
    std::string getString(std::string_view key) const override {
        auto it = values_.find(key);
        return it != values_.end() && it->second.kind == ValueKind::String ? it->second.s : std::string();
    }
    // The whole entry is replaced, kind included: after setInt("a", 3) and setString("a", "x"),
    // getInt("a") finds a String and gives 0.
    void setInt(std::string_view key, int v) override { slot(key) = {std::string(key), ValueKind::Int, v, 0, {}}; }
    void setFloat(std::string_view key, float v) override {
        slot(key) = {std::string(key), ValueKind::Float, 0, v, {}};
    }
    void setString(std::string_view key, std::string_view v) override {
        slot(key) = {std::string(key), ValueKind::String, 0, 0, std::string(v)};
    }
    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void deleteKey(std::string_view key) override {
        auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }
    void deleteAll() override { values_.clear(); }
    std::vector<StoreEntry> entries() const override {
        std::vector<StoreEntry> out;
        for (auto& [k, v] : values_) out.push_back(v);
        return out;
    }
    bool replaceAll(const std::vector<StoreEntry>& entries) override {
        values_.clear();
        // A key listed twice keeps its later entry.
        for (const StoreEntry& e : entries) slot(e.key) = e;
        return true;
    }

private:
    StoreEntry& slot(std::string_view key) {
        auto it = values_.find(key);
        if (it == values_.end()) it = values_.emplace(std::string(key), StoreEntry{}).first;
        return it->second;
    }
    // std::less<> lets find() compare a string_view with the stored keys, so a lookup builds no
    // std::string.
    std::map<std::string, StoreEntry, std::less<>> values_;
};

} // namespace

bool Store::writeBatch(const std::vector<StoreEntry>& set, const std::vector<std::string>& erase) {
    StoreBatch batch(*this);
    // Deletions go first, so a key named in both lists ends up with its value from set.
    for (const std::string& k : erase) deleteKey(k);
    for (const StoreEntry& e : set) {
        if (e.kind == ValueKind::Int) setInt(e.key, e.i);
        else if (e.kind == ValueKind::Float) setFloat(e.key, e.f);
        else setString(e.key, e.s);
    }
    return batch.commit();
}

std::unique_ptr<Store> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

} // namespace engine
