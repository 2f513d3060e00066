#pragma once
// Reading what can still be read out of a store file SQLite reports as damaged, so a bad page
// costs the player only the keys it held.
#include <string>
#include <string_view>

#include "engine/store/StoreRows.hpp"

namespace engine::sqlite {

// Keys and texts go out to JSON exports and the garage's text; bytes that are not UTF-8 are
// damage, not progress.
bool validUtf8(std::string_view t);

// Every row that can still be read out of `file`, as it is with its log, or, where that gives
// nothing (a folder that cannot take the log's shared memory), the file alone. Rows whose key or
// text is not UTF-8, or whose kind is unknown, are left out. The file itself is not changed.
Cache salvage(const std::string& file);

} // namespace engine::sqlite
