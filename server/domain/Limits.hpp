#pragma once
// How often one account may change the boards and one address may sign up or send usage events.
// The counts are kept in memory (see RateLimiter).
#include <cstdint>
#include <string>

#include "server/Database.hpp"
#include "server/RateLimiter.hpp"

namespace server {

struct LimitsConfig {
    int updates = 0;       // statistic and name updates per account per window; 0: no limit
    int windowSeconds = 0; // the one window every count runs over
    int signups = 0;       // new accounts per address per window
    int eventBatches = 0;  // event batches per address per window
};

// One update taken from an account's allowance. Handed back when the server, not the caller, is
// why it was not served: a busy verifier, a store that is down.
class Charge {
public:
    Charge(RateLimiter& limiter, std::string key, RateLimiter::Clock::time_point at)
        : limiter_(&limiter), key_(std::move(key)), at_(at) {}
    void refund();
    // Runs a store call; a store failure refunds the update before it goes on up.
    template <class Fn>
    void storeCall(Fn fn) {
        try {
            fn();
        } catch (const DatabaseError&) {
            refund();
            throw;
        }
    }

private:
    RateLimiter* limiter_;
    std::string key_;
    RateLimiter::Clock::time_point at_;
};

class Limits {
public:
    using Clock = RateLimiter::Clock;
    explicit Limits(const LimitsConfig& config);

    // Each takes one from its allowance or refuses (Limited, with the wait) and takes nothing.
    Charge chargeUpdate(std::int64_t account, Clock::time_point now = Clock::now());
    void admitSignUp(const std::string& address, Clock::time_point now = Clock::now());
    void admitEventBatch(const std::string& address, Clock::time_point now = Clock::now());

private:
    LimitsConfig config_;
    RateLimiter updates_, signups_, events_;
};

} // namespace server
