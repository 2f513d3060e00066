#pragma once
// The owner's lock on "<file>.lock": an OS lock, so the kernel drops it when its process dies
// and a crash never leaves a profile blocked. The file also names the owner's process, for the
// message another process gives when it is refused.
#include <string>
#include <utility>

namespace engine::sqlite {

class StoreFileLock {
public:
    enum class State { Taken, Held, Unavailable };

    StoreFileLock() = default;
    StoreFileLock(StoreFileLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    StoreFileLock& operator=(StoreFileLock&& o) noexcept {
        std::swap(fd_, o.fd_);
        return *this;
    }
    ~StoreFileLock();

    // A reader's lock: no owner can start while it is held. Unavailable when there is no lock
    // file (no game has run here); nothing is created.
    State share(const std::string& lockFile);

    // The owner's lock, created when missing. Held when another process keeps it (`holder` is
    // its id, when it could be read); Unavailable, with `why`, when no lock can be had at all.
    // A reader's shared lock is waited for a moment; nothing else ever blocks.
    State take(const std::string& lockFile, int& holder, std::string& why);

private:
    int readHolder() const;

    int fd_ = -1;
};

} // namespace engine::sqlite
