#pragma once
// Words the store's messages share, so every message names a file and counts keys alike.
#include <cstddef>
#include <string>

namespace engine::sqlite {

inline std::string inQuotes(const std::string& path) { return "'" + path + "'"; }

inline std::string keysText(size_t n) { return std::to_string(n) + (n == 1 ? " key" : " keys"); }

} // namespace engine::sqlite
