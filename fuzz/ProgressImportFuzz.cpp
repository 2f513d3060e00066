// The progress file a player brings back (`wheelie progress import`): any text must be refused
// with a reason or read whole, and what is read must write out and read back the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apps/wheelie/ProgressFile.hpp"
#include "engine/store/Store.hpp"

namespace {

bool sameValue(const engine::StoreEntry& a, const engine::StoreEntry& b) {
    if (a.key != b.key || a.kind != b.kind) return false;
    switch (a.kind) {
    case engine::ValueKind::Int: return a.i == b.i;
    case engine::ValueKind::String: return a.s == b.s;
    case engine::ValueKind::Float:
        // Any NaN is written as "NaN"; its payload is not kept.
        if (std::isnan(a.f)) return std::isnan(b.f);
        return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
    }
    return false;
}

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "progress import: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::StoreEntry> entries{{"untouched", engine::ValueKind::Int, 7, 0, ""}};
    std::string error;
    if (!wheelie::progressFromJson(text, entries, error)) {
        if (error.empty()) fault("refused without a reason", text);
        if (entries.size() != 1 || entries[0].key != "untouched") fault("a refused file changed the entries", error);
        return 0;
    }
    if (!error.empty()) fault("read with an error set", error);
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i - 1].key == entries[i].key)
            fault("a file with a key twice was taken", '"' + entries[i].key + '"');
        if (!(entries[i - 1].key < entries[i].key)) fault("keys out of order", entries[i].key);
    }

    std::string again;
    if (!wheelie::progressToJson(entries, again, error)) fault("what was read does not write out", error);
    std::vector<engine::StoreEntry> back;
    if (!wheelie::progressFromJson(again, back, error)) fault("the written file does not read back", error);
    if (back.size() != entries.size()) fault("the written file reads back another number of keys", again);
    for (size_t i = 0; i < back.size(); ++i)
        if (!sameValue(back[i], entries[i])) fault("a key reads back changed", back[i].key);

    // What the import then does with the entries.
    auto store = engine::makeMemoryStore();
    if (!store->replaceAll(entries)) fault("the store refused the entries", std::to_string(entries.size()));
    if (store->entries().size() != entries.size()) fault("the store lost keys", std::to_string(entries.size()));
    return 0;
}
