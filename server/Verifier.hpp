#pragma once
// Verified records: a ride recording sent with a wheelie or distance post is played again by
// the game itself, headless, and the post counts as verified only when the ride it re-simulates
// reaches the posted figure. The game is run as its own process with an argument list (never
// through a shell), on a private temp folder, with its wall time bounded; a recording made by
// another build, a damaged one or one that ends elsewhere than it says is refused with why.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace server {

struct VerifyConfig {
    std::string game;                // the game's program; empty: recordings are not verified
    double seconds = 20;             // wall time one re-simulation may take
    std::size_t maxBytes = 4u << 20; // the largest recording taken
    int concurrent = 2;              // re-simulations at once; more wait for a later try
};

struct Verdict {
    bool verified = false;
    std::string code;    // why not, for programs: not_verified, verifier_busy, verifier_failed
    std::string message; // why not, for people
    double reached = 0;  // the figure the re-simulated ride reached on the board
    // The ride was driven by a scripted plan: it reached the figure, but no player rode it.
    bool autopilot = false;
};

class Verifier {
public:
    explicit Verifier(VerifyConfig config) : config_(std::move(config)) {}
    bool enabled() const { return !config_.game.empty(); }
    const VerifyConfig& config() const { return config_; }
    // `statistic` is "wheelie" or "distance"; `value` what the post claims; `account` who posts
    // it, whose own ride the recording must be.
    Verdict verify(const std::string& recording, const std::string& statistic, std::int64_t value,
                   std::int64_t account);

private:
    VerifyConfig config_;
    std::atomic<int> running_{0};
};

// What the game said of a re-simulated ride (its report line, its error output and exit code)
// made into a verdict; apart so the reading of the report is tested without a game.
Verdict judgeReplay(int exitCode, const std::string& out, const std::string& err, const std::string& statistic,
                    std::int64_t value, std::int64_t account);

} // namespace server
