/*
 * Takes a record together with its recording, has the Verifier judge the ride, and stores the
 * posted value once the ride reaches it. The order in submit matters: the cheap checks come first
 * and cost the poster nothing, then one update is charged, then the game runs. The verdict's code
 * decides whether that update is handed back.
 */
#include "server/domain/RecordVerification.hpp"

#include "server/domain/Limits.hpp"
#include "server/domain/Refusal.hpp"

namespace server {

void RecordVerification::checkVerifiable(const std::string& statistic) const {
    // An unknown name is refused here as Unknown, so the test below only meets boards that exist
    // but cannot be shown by a recording.
    findBoard(statistic, Refusal::Kind::Unknown);
    if (statistic != "wheelie" && statistic != "distance")
        throw Refusal{Refusal::Kind::Invalid, "not_verifiable",
                      "only wheelie and distance records are verified from a recording"};
}

VerifiedRecord RecordVerification::submit(const AccountRecord& account, const std::string& statistic,
                                          PostedValue posted, const std::string& recording) {
    checkVerifiable(statistic);
    const std::int64_t value = checkedValue(findBoard(statistic, Refusal::Kind::Unknown), statistic, posted);
    if (!verifier_.enabled())
        throw Refusal{Refusal::Kind::Unsupported, "verification_off", "this server does not verify recordings"};
    if (recording.empty())
        throw Refusal{Refusal::Kind::Invalid, "no_recording", "the body must be the ride's recording"};
    const std::size_t most = verifier_.config().maxBytes;
    if (recording.size() > most)
        throw Refusal{Refusal::Kind::TooLarge, "recording_too_large",
                      "the recording is over " + std::to_string(most) + " bytes"};
    // Charged before the re-simulation, so a ride that is judged and refused still uses up an
    // update.
    Charge charge = limits_.chargeUpdate(account.id);
    Verdict v = verifier_.verify(recording, statistic, value, account.id);
    if (!v.verified) {
        if (v.code == "verifier_busy") {
            charge.refund();
            // The 5 is retryAfter in seconds: slots free up as other rides finish.
            throw Refusal{Refusal::Kind::Unavailable, v.code, v.message, 5};
        }
        if (v.code == "verifier_failed") {
            charge.refund();
            throw Refusal{Refusal::Kind::Broken, v.code, v.message};
        }
        throw Refusal{Refusal::Kind::Unverified, v.code, v.message};
    }
    // Both writes share one storeCall, so a DatabaseError from either refunds the update. The
    // value stored is the posted one: a post of 100 with a ride reaching 120.3 stores 100 and
    // reports 120.3 only in the answer.
    charge.storeCall([&] {
        db_.updateStatistics(account.id, {{statistic, value}});
        db_.markVerified(account.id, statistic, value, v.autopilot);
    });
    return {statistic, value, v.autopilot, v.reached};
}

} // namespace server
