#include "apps/wheelie/ProgressTool.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "apps/wheelie/ProgressFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"

namespace wheelie {

namespace {

namespace fs = std::filesystem;

// A larger file is not something this tool wrote; refusing it keeps a typo from eating memory.
constexpr std::uintmax_t MaxImportBytes = 512u << 20;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string homeDir() {
    std::string home = env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

int fail(const std::string& message) {
    std::fprintf(stderr, "wheelie: %s\n", message.c_str());
    return 1;
}

// What the game and the tools say when another process owns the profile.
std::string heldMessage(int pid) {
    return "this profile is in use by another wheelie (pid " +
           (pid > 0 ? std::to_string(pid) : std::string("unknown")) + ")";
}

// The tool reports the store's own messages as its own one-line errors and warnings.
void echoStoreLog(const engine::Log& log) {
    for (const engine::LogEntry& e : log.entries())
        if (e.level != engine::LogLevel::Info) std::fprintf(stderr, "wheelie: %s\n", e.text.c_str());
}

// Opens the profile's store for a tool; null (after one line saying why) when there is nothing
// to work on. A tool that changes the store must own it and be able to write it.
// `code` is the exit code when there is none: 2 for a profile another wheelie holds, as the
// game itself exits, 1 otherwise.
std::unique_ptr<engine::Store> openForTool(const std::string& file, engine::Log& log, engine::StoreAccess access,
                                           const char* action, int& code) {
    engine::StoreOpening opening;
    auto store = engine::openSqliteStore(file, log, &opening, access);
    code = 1;
    if (opening.held) {
        fail(heldMessage(opening.heldBy) + "; close that game before the " + action);
        code = 2;
        return nullptr;
    }
    if (access == engine::StoreAccess::Owner && !opening.kept()) {
        fail(std::string("cannot ") + action + " " + file + ": " + opening.problem);
        return nullptr;
    }
    echoStoreLog(log);
    log.clear();
    return store;
}

bool readFile(const std::string& file, std::string& text, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error = "cannot read " + file + ": it is a folder";
        return false;
    }
    auto size = fs::file_size(file, ec);
    if (!ec && size > MaxImportBytes) {
        error = file + " is too large to be a progress file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file + ": " + std::strerror(errno);
        return false;
    }
    // In one read where the size is known: a large export is read a character at a time otherwise.
    if (!ec) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(size));
        text.resize(static_cast<size_t>(in.gcount()));
        // A file that grew since its size was taken is read to its end.
        if (in) text.append(std::istreambuf_iterator<char>(in), {});
    } else {
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (in.bad()) {
        error = "cannot read " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Written beside the target and renamed over it, so a failed export never leaves half a file
// where an older good one was. The text is written into a file with no name yet (O_TMPFILE),
// which a killed export takes with it; it is named only for the rename.
bool writeFile(const std::string& file, const std::string& text, std::string& error) {
    const fs::path parent = fs::path(file).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error = "cannot write " + file + ": it is a folder";
        return false;
    }
    auto failed = [&](int err) {
        error = "cannot write " + file + ": no file can be made in its folder " + dir + " (" + std::strerror(err) + ")";
        return false;
    };
    int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    const bool unnamed = fd >= 0;
    std::string tmp = file + ".tmp-" + std::to_string(getpid());
    if (!unnamed) {
        // A file system without unnamed files: a named one, removed on any failure.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return failed(errno);
        fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return failed(errno);
    }
    bool ok = true;
    int savedErrno = 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            savedErrno = n < 0 ? errno : EIO;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (ok && fsync(fd) != 0) ok = false, savedErrno = errno;
    if (ok && unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        unlink(tmp.c_str()); // a name left by an earlier process of this id
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) != 0)
            ok = false, savedErrno = errno;
    }
    if (close(fd) != 0 && ok) ok = false, savedErrno = errno;
    if (ok && std::rename(tmp.c_str(), file.c_str()) != 0) ok = false, savedErrno = errno;
    if (!ok) {
        std::remove(tmp.c_str());
        error = "cannot write " + file + ": " + std::strerror(savedErrno);
    }
    return ok;
}

int dumpStore(const std::string& file, const std::string& exportTo) {
    engine::Log log;
    log.setEcho(false);
    // A snapshot: one consistent read beside a game that may be writing.
    int code = 1;
    auto store = openForTool(file, log, engine::StoreAccess::Snapshot, "dump", code);
    if (!store) return code;
    std::string json, error;
    if (!progressToJson(store->entries(), json, error)) return fail("cannot write out " + file + ": " + error);
    if (exportTo.empty()) {
        std::fwrite(json.data(), 1, json.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : fail("cannot write to standard output");
    }
    if (!writeFile(exportTo, json, error)) return fail(error);
    std::printf("exported %zu keys from %s to %s\n", store->entries().size(), file.c_str(), exportTo.c_str());
    return 0;
}

int importFile(const std::string& file, const std::string& from) {
    // The whole file is checked before the store is even opened.
    std::string text, error;
    if (!readFile(from, text, error)) return fail(error);
    std::vector<engine::StoreEntry> entries;
    if (!progressFromJson(text, entries, error)) return fail(from + " was not imported: " + error);

    engine::Log log;
    log.setEcho(false);
    int code = 1;
    auto store = openForTool(file, log, engine::StoreAccess::Owner, "import", code);
    if (!store) return code;
    if (!store->replaceAll(entries)) return fail(store->writeError());
    std::printf("imported %zu keys from %s into %s\n", entries.size(), from.c_str(), file.c_str());
    return 0;
}

int resetStore(const std::string& file, bool yes) {
    if (!yes) {
        if (!isatty(STDIN_FILENO)) {
            std::fprintf(stderr, "wheelie: progress reset asks before it deletes; without a terminal add --yes\n");
            return 2;
        }
        std::printf("Delete all progress in %s? [y/N] ", file.c_str());
        std::fflush(stdout);
        std::string answer;
        std::getline(std::cin, answer);
        if (answer != "y" && answer != "Y" && answer != "yes" && answer != "YES" && answer != "Yes")
            return fail("nothing was deleted");
    }
    engine::Log log;
    log.setEcho(false);
    int code = 1;
    auto store = openForTool(file, log, engine::StoreAccess::Owner, "reset", code);
    if (!store) return code;
    store->deleteAll();
    if (!store->writeError().empty()) return fail(store->writeError());
    std::printf("deleted all progress in %s\n", file.c_str());
    return 0;
}

} // namespace

std::string profileDir(const std::string& option) {
    if (!option.empty()) return option;
    if (std::string p = env("WHEELIE_PROFILE"); !p.empty()) return p;
    // The XDG rules ignore a relative data folder.
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/')
        return (fs::path(xdg) / "wheelie" / "default").string();
    if (std::string home = homeDir(); !home.empty())
        return (fs::path(home) / ".local" / "share" / "wheelie" / "default").string();
    return {};
}

std::string progressFile(const std::string& dir) { return (fs::path(dir) / "progress.db").string(); }

std::unique_ptr<engine::Store> openProgress(const std::string& profileOption, engine::Log& log) {
    std::string dir = profileDir(profileOption);
    if (dir.empty()) {
        log.error("progress: no home folder to keep progress in (set --profile DIR or WHEELIE_PROFILE); "
                  "progress of this run will not be kept");
        return engine::makeMemoryStore();
    }
    if (std::string why = profileFolderProblem(dir); !why.empty()) {
        std::fprintf(stderr, "wheelie: profile: %s\n", why.c_str());
        return nullptr;
    }
    engine::StoreOpening opening;
    auto store = engine::openSqliteStore(progressFile(dir), log, &opening);
    if (opening.held) {
        // One game per profile: a second one would play on a copy that the first overwrites.
        std::fprintf(stderr, "wheelie: %s\n", heldMessage(opening.heldBy).c_str());
        return nullptr;
    }
    return store;
}

int runProgressTool(const CliOptions& o) {
    std::string dir = profileDir(o.profile);
    if (dir.empty()) return fail("no home folder to find progress in; give --profile DIR or set WHEELIE_PROFILE");
    if (std::string why = profileFolderProblem(dir); !why.empty()) {
        std::fprintf(stderr, "wheelie: profile: %s\n", why.c_str());
        return 2;
    }
    const std::string file = progressFile(dir);
    if (o.progressAction == "dump") return dumpStore(file, {});
    if (o.progressAction == "export") return dumpStore(file, o.progressFile);
    if (o.progressAction == "import") return importFile(file, o.progressFile);
    if (o.progressAction == "reset") return resetStore(file, o.yes);
    std::fprintf(stderr, "wheelie: unknown progress action '%s'\n", o.progressAction.c_str());
    return 2;
}

} // namespace wheelie
