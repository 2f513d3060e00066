/*
 * Renames a damaged store within its own folder, under a name stamped with the local time.
 * asideName only picks the name; the files move when moveAside is given it.
 */
#include "engine/store/StoreMoveAside.hpp"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine::sqlite {

namespace fs = std::filesystem;

std::string asideName(const std::string& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = file + ".bad-" + stamp;
    std::string name = base;
    std::error_code ec;
    // A leftover log rules a name out too, since SQLite would pair it with the database moved
    // there.
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

bool moveAside(const std::string& file, const std::string& aside, std::string& error) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // SQLite finds these by the database's name, so they keep their suffixes behind the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(file + suffix, ec)) fs::rename(file + suffix, aside + suffix, ec);
    }
    return true;
}

} // namespace engine::sqlite
