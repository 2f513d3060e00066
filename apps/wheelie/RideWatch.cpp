#include "apps/wheelie/RideWatch.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"

namespace wheelie {

namespace {

// An angle of 0..360 as -180..180.
float signedDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

} // namespace

RideEnd rideEnd(engine::Scene& s) {
    RideEnd out;
    engine::SceneObject* o = s.find("mopo");
    if (!o) return out;
    auto* body = o->getComponent<engine::RigidBody>();
    const engine::Quaternion turn = body ? body->rotation() : o->transform().rotation();
    float yaw;
    if (auto* bike = o->getComponent<game::BikeControl>()) {
        out.resets = bike->drive().resets;
        yaw = bike->drive().rideYaw;
    } else {
        // A vehicle without a track heading of its own: upright along the way it points.
        const engine::Vector3 f = turn * engine::Vector3::forward();
        yaw = std::atan2(f.x, f.z) * 57.2957795f;
    }
    if (body) out.speed = body->velocity().magnitude() * 3;
    const engine::Vector3 e = (engine::Quaternion::inverse(engine::Quaternion::euler(0, yaw, 0)) * turn).eulerAngles();
    // Our Euler X turns the nose down; a wheelie's pitch reads positive. Tenths, as the report
    // writes them, and never a "-0.0".
    auto tenths = [](float a) { return std::round(a * 10) / 10 + 0.0f; };
    out.pitch = tenths(-signedDegrees(e.x));
    out.roll = tenths(signedDegrees(e.z));
    return out;
}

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
    won = won || b->stunts().levelComplete;
    // What the bike does once the rider is off is not the ride's.
    if (won || crashed) return;
    crashed = b->live.crash;
    if (crashed) return;
    maxSpeed = std::max(maxSpeed, b->drive().speed);
    maxWheelie = std::max(maxWheelie, b->drive().Wheelie);
    minEndo = std::min(minEndo, b->drive().Endo);
    // Level 1000 runs along Z, the others along X: the ground covered is the larger of the two.
    engine::Vector3 d = at - start_;
    distance = std::max(std::fabs(d.x), std::fabs(d.z));
}

} // namespace wheelie
