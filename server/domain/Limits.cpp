/*
 * Keeps three separate allowances over one window length: account updates, sign-ups and event
 * batches. Each request takes from its limiter or ends in a Limited refusal carrying the wait in
 * seconds. Only updates yield a Charge, which lets the caller hand one back later.
 */
#include "server/domain/Limits.hpp"

#include "server/domain/Refusal.hpp"

namespace server {

void Charge::refund() {
    // Clearing the pointer makes a second refund do nothing, so one charge cannot be given back
    // twice.
    if (limiter_) limiter_->giveBack(key_, at_);
    limiter_ = nullptr;
}

Limits::Limits(const LimitsConfig& config)
    : config_(config), updates_(config.updates, std::chrono::seconds(config.windowSeconds)),
      signups_(config.signups, std::chrono::seconds(config.windowSeconds)),
      events_(config.eventBatches, std::chrono::seconds(config.windowSeconds)) {}

Charge Limits::chargeUpdate(std::int64_t account, Clock::time_point now) {
    std::string key = "account:" + std::to_string(account);
    // A positive answer is the number of seconds to wait, and means refusal. It goes into both the
    // message and retryAfter, so people and programs get the same figure.
    if (int wait = updates_.take(key, now); wait > 0)
        throw Refusal{Refusal::Kind::Limited, "too_many_updates",
                      "more than " + std::to_string(config_.updates) + " updates in " +
                          std::to_string(config_.windowSeconds) + " s; try again in " + std::to_string(wait) + " s",
                      wait};
    // The charge keeps the same key and time that take was given, as giveBack needs both. It
    // points at updates_, so it must not outlive this Limits.
    return Charge(updates_, std::move(key), now);
}

void Limits::admitSignUp(const std::string& address, Clock::time_point now) {
    if (int wait = signups_.take("address:" + address, now); wait > 0)
        throw Refusal{Refusal::Kind::Limited, "too_many_accounts",
                      "too many new accounts from this address; try again in " + std::to_string(wait) + " s", wait};
}

// Uses the same key form as sign-ups but a limiter of its own, so sending events does not use up
// an address's sign-ups.
void Limits::admitEventBatch(const std::string& address, Clock::time_point now) {
    if (int wait = events_.take("address:" + address, now); wait > 0)
        throw Refusal{Refusal::Kind::Limited, "too_many_events",
                      "too many event batches; try again in " + std::to_string(wait) + " s", wait};
}

} // namespace server
