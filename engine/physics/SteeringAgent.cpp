/*
 * Moves an object in a straight line towards a stored target. setDestination only records the
 * target; stepAgent turns the flat distance left into a wanted speed, eases velocity_ towards it
 * and writes the transform. world_ is set only while the agent is registered, and the ground ray
 * needs it.
 */
#include "engine/physics/SteeringAgent.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

SteeringAgent::~SteeringAgent() {
    if (world_) world_->remove(*this);
}

void SteeringAgent::onCreated() {
    if (object().activeInHierarchy()) onObjectActivated();
}
void SteeringAgent::onObjectActivated() {
    world_ = &physics();
    world_->add(*this);
}
void SteeringAgent::onObjectDeactivated() {
    // Clearing world_ below makes a repeat call harmless, as when destruction follows
    // deactivation.
    if (world_) world_->remove(*this);
    world_ = nullptr;
}
void SteeringAgent::onComponentDestroy() { onObjectDeactivated(); }

bool SteeringAgent::setDestination(Vector3 target) {
    // A refused target leaves the earlier destination and path in force.
    if (!target.isFinite()) {
        context().log->warningOnce("nav-nan:" + object().name,
                                   "navigation: a non-finite destination for \"" + object().name + "\" was refused");
        return false;
    }
    destination_ = target;
    hasPath_ = true;
    return true;
}

static Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

float SteeringAgent::remainingDistance() const {
    // Zero also means no path, so check hasPath() to tell that from arrival.
    return hasPath_ ? flat(destination_ - transform().position()).magnitude() : 0.0f;
}

void SteeringAgent::warp(Vector3 position) {
    if (!position.isFinite()) return;
    transform().setPosition(position);
    velocity_ = {};
}

void SteeringAgent::stepAgent(float dt) {
    Transform& t = transform();
    Vector3 pos = t.position();
    Vector3 to = hasPath_ ? flat(destination_ - pos) : Vector3{};
    float dist = to.magnitude();
    float topSpeed = std::max(speed, 0.0f);
    float accel = std::max(acceleration, 0.0f);
    float want = 0;
    if (hasPath_ && !isStopped && dist > stoppingDistance) {
        // Brake in time to stop at the stopping distance.
        float room = dist - stoppingDistance;
        // From v² = 2as: at 8 m/s², 0.25 m of room allows 2 m/s.
        want = std::min(topSpeed, std::sqrt(2.0f * accel * room));
        want = std::min(want, room / dt);
    }
    Vector3 dir = dist > 1e-4f ? to / dist : Vector3{};
    Vector3 wanted = dir * want;
    // Without a path or when stopped, wanted is zero, so the agent brakes at its acceleration
    // instead of halting dead.
    velocity_ = Vector3::moveTowards(velocity_, wanted, accel * dt);
    // A quick turn should not carry momentum sideways past the target.
    if (want > 0 && Vector3::dot(velocity_, dir) < 0) velocity_ = dir * std::min(accel * dt, want);
    Vector3 next = pos + velocity_ * dt;
    if (followGround && world_) {
        RaycastHit hit;
        RaycastQuery q;
        q.ignoreHierarchy = &t.root();
        // Finds ground from 2 m above to 4 m below the new position; on a miss the height stays.
        if (world_->raycast(next + Vector3::up() * 2.0f, Vector3::down(), hit, 6.0f, q))
            next.y = hit.point.y + baseOffset;
    }
    if (!(next == pos)) t.setPosition(next);
    Vector3 facing = flat(velocity_);
    if (facing.sqrMagnitude() > 1e-6f) {
        Quaternion goal = Quaternion::lookRotation(facing.normalized());
        t.setRotation(Quaternion::rotateTowards(t.rotation(), goal, std::max(angularSpeed, 0.0f) * dt));
    }
    // hasPath_ stays true on arrival.
    if (hasPath_ && dist <= std::max(stoppingDistance, 1e-3f) && velocity_.sqrMagnitude() < 1e-6f) velocity_ = {};
}

} // namespace engine
