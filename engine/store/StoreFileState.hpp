#pragma once
// What the file system says about a store file and its folder, asked without opening the file.
#include <string>

namespace engine::sqlite {

// Why a file cannot be written, in the player's terms where they can be found; `otherwise`
// when none is.
std::string unwritableWhy(const std::string& file, const std::string& otherwise);

// True when nothing is at `path`, or a regular file (after links); a folder, pipe, socket or
// device is not a store nor a lock file. Asked without opening it, which could block.
bool regularOrAbsent(const std::string& path);

// Whether the store's folder takes new files: a damaged store can only be moved aside there.
bool folderWritable(const std::string& file);

} // namespace engine::sqlite
