#include "engine/store/StoreFileLock.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/store/Store.hpp"
#include "engine/store/StoreWording.hpp"

namespace engine::sqlite {

namespace {

// An open lock file that is not a regular file is no lock; the descriptor is closed.
bool keepRegular(int& fd) {
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return true;
    if (fd >= 0) close(fd);
    fd = -1;
    return false;
}

} // namespace

StoreFileLock::~StoreFileLock() {
    if (fd_ >= 0) close(fd_); // closing drops the lock
}

StoreFileLock::State StoreFileLock::share(const std::string& lockFile) {
    // Without blocking: a pipe in its place would wait for a writer forever.
    fd_ = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (!keepRegular(fd_)) return State::Unavailable;
    if (flock(fd_, LOCK_SH | LOCK_NB) == 0) return State::Taken;
    const State s = errno == EWOULDBLOCK ? State::Held : State::Unavailable;
    close(fd_);
    fd_ = -1;
    return s;
}

StoreFileLock::State StoreFileLock::take(const std::string& lockFile, int& holder, std::string& why) {
    fd_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    const int createError = errno;
    bool writable = fd_ >= 0;
    // A folder that cannot be written may still hold the lock file of an earlier run.
    if (fd_ < 0) fd_ = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ >= 0 && !keepRegular(fd_)) {
        why = "its lock file " + inQuotes(lockFile) + " is not a regular file";
        return State::Unavailable;
    }
    if (fd_ < 0) {
        why = "its lock file " + inQuotes(lockFile) + " cannot be made (" + std::strerror(createError) + ")";
        return State::Unavailable;
    }
    // A tool's snapshot holds the lock shared for a moment; an owner holds it for good.
    bool locked = flock(fd_, LOCK_EX | LOCK_NB) == 0;
    for (int attempt = 0; !locked && errno == EWOULDBLOCK && attempt < 20; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        locked = flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    if (!locked) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            holder = readHolder();
            close(fd_);
            fd_ = -1;
            return State::Held;
        }
        why = "its lock file " + inQuotes(lockFile) + " cannot be locked (" + std::strerror(err) + ")";
        close(fd_);
        fd_ = -1;
        return State::Unavailable;
    }
    if (writable) {
        const std::string pid = std::to_string(getpid()) + "\n";
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
            // The lock holds all the same; only the name in a refusal is lost.
        }
    }
    return State::Taken;
}

// The holder writes its id just after it takes the lock; give it a moment to do so, and
// do not believe an id left by a process that has since died.
int StoreFileLock::readHolder() const {
    int pid = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        char buf[32] = {};
        ssize_t n = pread(fd_, buf, sizeof buf - 1, 0);
        pid = n > 0 ? std::atoi(buf) : 0;
        if (pid > 0 && (kill(pid, 0) == 0 || errno == EPERM)) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pid;
}

} // namespace engine::sqlite

namespace engine {

std::string storeLockFile(const std::string& file) { return file + ".lock"; }

} // namespace engine
