#pragma once
// Where the game's read-only data (fonts, the icon, screenshots) lives. An installed game keeps
// it in PREFIX/share/wheelie beside PREFIX/bin, wherever PREFIX is and whatever folder the
// player starts it from, so the lookup goes from the running program's own path, not from the
// working folder or the build tree.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The running program's file, from /proc/self/exe; empty where that cannot be read.
std::filesystem::path executablePath();

// The folders searched for data, first match wins:
//   $WHEELIE_DATA_DIR (when set and not empty), then EXE_DIR/../share/wheelie (an installed
//   prefix), then EXE_DIR/share/wheelie (a folder unpacked next to the binary).
std::vector<std::filesystem::path> dataDirectories();
// Same, from explicit parts, so tests can lay a scratch prefix without touching the process.
std::vector<std::filesystem::path> dataDirectories(std::string_view envValue, const std::filesystem::path& executable);

// The first existing `relative` file under `dirs`, else `fallback` (which may be empty).
// `relative` is the game's own name for a file and never comes from the player.
std::string findDataFile(std::string_view relative, const std::vector<std::filesystem::path>& dirs,
                         std::string_view fallback = {});
std::string findDataFile(std::string_view relative, std::string_view fallback = {});

} // namespace engine
