#include "server/RateLimiter.hpp"

#include <iterator>

namespace server {

int RateLimiter::take(const std::string& key, Clock::time_point now) {
    if (limit_ <= 0) return 0;
    std::lock_guard lock(mutex_);
    // Keys that have gone quiet are dropped now and then, so the map does not grow for ever.
    if (now - lastSweep_ > window_) {
        for (auto it = seen_.begin(); it != seen_.end();) {
            if (it->second.empty() || now - it->second.back() >= window_) it = seen_.erase(it);
            else ++it;
        }
        lastSweep_ = now;
    }
    auto& times = seen_[key];
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
    if (static_cast<int>(times.size()) >= limit_) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(times.front() + window_ - now).count();
        return static_cast<int>((wait + 999) / 1000) < 1 ? 1 : static_cast<int>((wait + 999) / 1000);
    }
    times.push_back(now);
    return 0;
}

void RateLimiter::giveBack(const std::string& key, Clock::time_point when) {
    if (limit_ <= 0) return;
    std::lock_guard lock(mutex_);
    auto it = seen_.find(key);
    if (it == seen_.end()) return;
    auto& times = it->second;
    // Another request of the same key may have been taken since: remove this one, not the last.
    for (auto t = times.rbegin(); t != times.rend(); ++t)
        if (*t == when) {
            times.erase(std::next(t).base());
            return;
        }
}

} // namespace server
