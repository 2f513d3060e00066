/*
 * Tells the ridden bike by its name; isBike compares the root, so any part's collider counts.
 */
#include "game/modes/BikeLookup.hpp"

#include "engine/physics/Collider.hpp"
#include "game/bike/BikeControl.hpp"

namespace game {

BikeControl* bikeIn(engine::Scene& s) { return behaviourOn<BikeControl>(s, "mopo"); }

bool isBike(engine::Collider& c) { return c.transform().root().object().name == "mopo"; }

} // namespace game
