/*
 * Builds an ordered list of candidate folders from an environment variable and the executable's
 * place, then returns the first regular file found in them. The short findDataFile rebuilds the
 * list on each call. Filesystem errors become an empty path or a miss, not an exception.
 */
#include "engine/core/DataPath.hpp"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

fs::path executablePath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

std::vector<fs::path> dataDirectories(std::string_view envValue, const fs::path& executable) {
    std::vector<fs::path> dirs;
    if (!envValue.empty()) dirs.emplace_back(std::string(envValue));
    if (!executable.empty()) {
        fs::path bin = executable.parent_path();
        // Normalising is textual: /opt/g/bin/.. becomes /opt/g, with no look at the disk.
        dirs.push_back((bin / ".." / "share" / "wheelie").lexically_normal());
        dirs.push_back((bin / "share" / "wheelie").lexically_normal());
    }
    return dirs;
}

std::vector<fs::path> dataDirectories() {
    const char* env = std::getenv("WHEELIE_DATA_DIR");
    return dataDirectories(env ? std::string_view(env) : std::string_view(), executablePath());
}

std::string findDataFile(std::string_view relative, const std::vector<fs::path>& dirs, std::string_view fallback) {
    std::error_code ec;
    for (const fs::path& d : dirs) {
        fs::path p = d / fs::path(std::string(relative));
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    // The fallback is returned as given, without a check that it exists.
    return std::string(fallback);
}

std::string findDataFile(std::string_view relative, std::string_view fallback) {
    return findDataFile(relative, dataDirectories(), fallback);
}

} // namespace engine
