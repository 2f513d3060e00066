#include "apps/wheelie/RideWatch.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"

namespace wheelie {

void RideWatch::fixedUpdate() {
    game::BikeControl* b = bike_.get();
    if (!b) {
        if (engine::SceneObject* o = scene().find("mopo")) bike_.reset(o->getComponent<game::BikeControl>());
        b = bike_.get();
        if (!b) return;
    }
    engine::Vector3 at = b->transform().position();
    if (!started_) {
        start_ = at;
        started_ = true;
    }
    won = won || b->levelComplete;
    // What the bike does once the rider is off is not the ride's.
    if (won || crashed) return;
    crashed = b->crash;
    if (crashed) return;
    maxSpeed = std::max(maxSpeed, b->speed);
    maxWheelie = std::max(maxWheelie, b->Wheelie);
    minEndo = std::min(minEndo, b->Endo);
    // Level 1000 runs along Z, the others along X: the ground covered is the larger of the two.
    engine::Vector3 d = at - start_;
    distance = std::max(std::fabs(d.x), std::fabs(d.z));
}

} // namespace wheelie
