/*
 * Turns what stat, statvfs and access report into a reason for a failed write, or a yes or no
 * about a path. The functions share no state and ask the system afresh, so an answer holds only
 * for the moment of the call.
 */
#include "engine/store/StoreFileState.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/store/StoreWording.hpp"

namespace engine::sqlite {

namespace fs = std::filesystem;

// The first match wins, so the order runs from the disk to the file, its folder and its logs. A
// read-only disk makes the later access tests fail too, and would be reported as a read-only file
// if it were not tested first.
std::string unwritableWhy(const std::string& file, const std::string& otherwise) {
    fs::path parent = fs::path(file).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    struct statvfs v {};
    if (statvfs(dir.c_str(), &v) == 0 && (v.f_flag & ST_RDONLY)) return "the disk it is on is read-only";
    // SQLite says only "disk I/O error" when there is no room for its log.
    if (statvfs(dir.c_str(), &v) == 0 && v.f_bavail == 0 && geteuid() != 0) return "the disk it is on is full";
    // Root may use the reserved blocks that f_bavail leaves out, so for root only f_bfree at 0
    // means full.
    if (statvfs(dir.c_str(), &v) == 0 && v.f_bfree == 0) return "the disk it is on is full";
    std::error_code ec;
    if (fs::exists(file, ec) && access(file.c_str(), W_OK) != 0)
        return std::string("the file is read-only (") + std::strerror(errno) + ")";
    if (access(dir.c_str(), W_OK) != 0)
        return "its folder " + inQuotes(dir) + " cannot be written (" + std::strerror(errno) + ")";
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string companion = file + suffix;
        if (fs::exists(companion, ec) && access(companion.c_str(), W_OK) != 0)
            return "its log file " + inQuotes(companion) + " is read-only";
    }
    return otherwise;
}

bool regularOrAbsent(const std::string& path) {
    struct stat st {};
    // Only ENOENT counts as absent; a path that cannot be examined, say behind a closed folder,
    // answers false.
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool folderWritable(const std::string& file) {
    fs::path parent = fs::path(file).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    struct statvfs v {};
    if (statvfs(dir.c_str(), &v) == 0 && (v.f_flag & ST_RDONLY)) return false;
    return access(dir.c_str(), W_OK) == 0;
}

} // namespace engine::sqlite
