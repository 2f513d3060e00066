#pragma once
// The progress store as a JSON file a player can keep, read and bring back:
//
//   {"format": "wheelie-progress", "version": 1,
//    "keys": {"coins": {"int": 5}, "myname": {"string": "Zodirevode7"}, "myrecord": {"float": 12.5}}}
//
// Each value names its kind, so a round trip gives back the same kinds. Floats are written in
// their shortest exact digits; NaN and the infinities, which JSON has no numbers for, as the
// strings "NaN", "Infinity" and "-Infinity".
#include <string>
#include <vector>

#include "engine/store/Store.hpp"

namespace wheelie {

// Keys in store order. Fails (false, with the reason) only when a key or text is not UTF-8.
bool progressToJson(const std::vector<engine::StoreEntry>& entries, std::string& json, std::string& error);

// Checks the whole text before it gives anything back: on any fault the answer is false and
// `error` says what and where, and `entries` is untouched. The entries come in key order.
bool progressFromJson(const std::string& json, std::vector<engine::StoreEntry>& entries, std::string& error);

} // namespace wheelie
