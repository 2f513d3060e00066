/*
 * Keeps the wheelie challenge's points moving ahead of the bike, and decides when a touch counts
 * and when the attempt is lost.
 */
#include "game/modes/WheelieMarker.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/modes/wheeliechallenge.hpp"

namespace game {

using namespace engine;

// Sets the points once at the start, without waiting for the first physics step.
void WheelieMarker::start() { fixedUpdate(); }

void WheelieMarker::fixedUpdate() {
    auto* w = object().getComponent<wheeliechallenge>();
    BikeControl* b = bikeIn(scene());
    if (!w || !b) return;
    // The street runs along +X: the points and the way back to the start stay ahead of the bike.
    const Vector3 at = b->transform().position();
    const float y = transform().position().y, z = transform().position().z;
    for (int i = 0; i < 5; ++i) w->points[i] = {at.x + ahead[i], y, z};
    w->startposition = {at.x + 40, y, z};
    w->randompoint1 = {at.x + ahead[0], y, z};
    // isgoal counts the start marker too, so 4 means 3 reached. Only a higher count is taken, so a
    // later, shorter attempt does not lower it.
    if (w->isgoal - 1 > bestMarkers) bestMarkers = w->isgoal - 1;
    if (w->isgoal >= 1) {
        grounded_ = b->drive().Wheelie > 5 ? 0 : grounded_ + 1;
        // The 51st step in a row at 5 or below ends the attempt; a single step above 5 starts the
        // count again.
        if (grounded_ > 50) {
            grounded_ = 0;
            w->crash();
        }
    } else {
        grounded_ = 0;
    }
}

void WheelieMarker::onTriggerEnter(Collider& other) {
    auto* w = object().getComponent<wheeliechallenge>();
    BikeControl* b = bikeIn(scene());
    if (!w || !b || !isBike(other)) return;
    if (w->isgoal == 0 || b->drive().Wheelie > 5) w->hitnow();
}

} // namespace game
