#pragma once
// Moving a damaged store file out of the way, unchanged, so a fresh store can take its place
// and nothing the player had is thrown away.
#include <string>

namespace engine::sqlite {

// "<file>.bad-20261223-043000", or with "-2", "-3" ... when that is taken.
std::string asideName(const std::string& file);

// Moves the file and its WAL companions out of the way; false (and nothing moved) when the
// main file cannot be moved.
bool moveAside(const std::string& file, const std::string& aside, std::string& error);

} // namespace engine::sqlite
