#include <string>

#include "engine/core/Log.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/BikeControlState.hpp"

namespace game {

std::string_view brokenBikeRule(BikeCheck when, const BikeDrive& drive, const BikeSetting& setting,
                                float angularSpeed) {
    if (when == BikeCheck::AfterReset) {
        // Upright again means level: no wheelie, no endo, not upside down, not turning.
        if (drive.Wheelie != 0 || drive.Endo != 0 || drive.flipRotate != 0) return "a reset leaves the bike pitched";
        if (angularSpeed != 0) return "a reset leaves the bike spinning";
        return {};
    }
    // The gearbox only steps between the gears the template gave it.
    const int gears = static_cast<int>(setting.gears.size());
    if (gears > 0 && (drive.currentGear < 0 || drive.currentGear >= gears)) return "the gear is not one the box has";
    // The limiter drops the revs back below the red line within the step.
    if (drive.motorRPM > 5500) return "the revs are past the limiter";
    if (drive.suttaa != 0 && drive.suttaa != 1) return "the drift is neither on nor off";
    return {};
}

void BikeControl::checkRules(BikeCheck when) {
    const engine::RigidBody* rb = body_.myRigidbody;
    const float spin = rb ? rb->angularVelocity().magnitude() : 0.0f;
    const std::string_view broken = brokenBikeRule(when, drive_, bikeSetting, spin);
    // Said once: a rule that breaks tends to stay broken for every step after.
    if (broken.empty() || ruleBroken_) return;
    ruleBroken_ = true;
    log().errorOnce("bike-rule", "The bike broke its own rule: " + std::string(broken));
}

} // namespace game
