#pragma once
// A sliding window of accepted actions per key (an account, an address). Kept in memory: a
// restart forgets it, which costs at most one window of extra updates.
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(int limit, std::chrono::seconds window) : limit_(limit), window_(window) {}

    // Records one action for `key` and answers 0, or records nothing and answers the whole
    // seconds to wait before the next one is taken.
    int take(const std::string& key, Clock::time_point now = Clock::now());
    // Undoes a take() at `when` that the server itself failed to serve (a busy verifier, a
    // store that is down): the caller did nothing that should cost them.
    void giveBack(const std::string& key, Clock::time_point when);

private:
    int limit_;
    std::chrono::seconds window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> seen_;
    Clock::time_point lastSweep_{};
};

} // namespace server
