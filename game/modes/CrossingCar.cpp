/*
 * Holds the crossing car through its ready flag while the bike is in a box before its nose.
 */
#include "game/modes/CrossingCar.hpp"

#include <cmath>

#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/modes/challengecar.hpp"

namespace game {

using namespace engine;

void CrossingCar::fixedUpdate() {
    auto* car = object().getComponent<challengecar>();
    BikeControl* b = bikeIn(scene());
    if (!car || !b) return;
    // The car's own left is its way forward.
    const Vector3 d = b->transform().position() - transform().position();
    const float ahead = Vector3::dot(d, -transform().right());
    const float side = Vector3::dot(d, transform().forward());
    // With the defaults the bike must be 2 to 6 ahead and under 2.3 aside: 5 ahead holds the car,
    // 1.5 does not.
    const bool inTheWay = ahead > nose && ahead < nose + reach && std::fabs(side) < across;
    if (inTheWay && car->ready == 1) {
        car->ready = 0;
        // Marks the stop as its own, so ready is never raised again after a stop made elsewhere.
        holding_ = true;
    } else if (!inTheWay && holding_) {
        holding_ = false;
        car->ready = 1;
    }
}

} // namespace game
