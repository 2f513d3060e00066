#pragma once
// A wheelie or distance record sent with its ride's recording: the ride is re-simulated (see
// Verifier) and the value goes on the board, marked verified, only when the ride reaches it.
#include <cstdint>
#include <string>

#include "server/Database.hpp"
#include "server/Verifier.hpp"
#include "server/domain/Boards.hpp"

namespace server {

class Limits;

struct VerifiedRecord {
    std::string statistic;
    std::int64_t value = 0;
    bool autopilot = false; // reached, but by a scripted plan: shown as the autopilot's, not verified
    double reached = 0;     // the figure the re-simulated ride reached
};

class RecordVerification {
public:
    RecordVerification(Database& db, Limits& limits, Verifier& verifier)
        : db_(db), limits_(limits), verifier_(verifier) {}

    // Only the boards a ride's recording shows can be verified from one.
    void checkVerifiable(const std::string& statistic) const;
    // Re-simulates `recording` and stores the record it reaches. The update is the poster's only
    // when the ride was judged: a busy or failing verifier hands it back.
    VerifiedRecord submit(const AccountRecord& account, const std::string& statistic, PostedValue value,
                          const std::string& recording);

private:
    Database& db_;
    Limits& limits_;
    Verifier& verifier_;
};

} // namespace server
