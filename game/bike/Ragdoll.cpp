#include "game/bike/Ragdoll.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneObject.hpp"

namespace game {

using namespace engine;

namespace {

bool live(const Collider* c) { return c && !c->destroyed(); }

// A sphere around a part's collider, in the world: its own sphere, or the box's corners.
bool boundingSphere(const Collider& c, Vector3& centre, float& radius) {
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        centre = s->transform().transformPoint(s->center());
        radius = s->radius();
        return true;
    }
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        centre = b->transform().transformPoint(b->center());
        // Half the diagonal reaches the corners: a 2 by 2 by 1 box has a diagonal of 3, so the
        // radius is 1.5.
        radius = b->size().magnitude() * 0.5f;
        return true;
    }
    // Other shapes get no sphere, so insideBike calls them clear and they are not held back.
    return false;
}

bool sphereMeets(const Collider& solid, Vector3 centre, float radius) {
    if (auto* b = dynamic_cast<const BoxCollider*>(&solid)) {
        // In the box's own frame its sides lie along the axes, so clamping the centre to the half
        // sizes gives the nearest point of the box. A centre inside is its own nearest point, at
        // distance 0.
        const Vector3 p = b->transform().inverseTransformPoint(centre) - b->center();
        const Vector3 half = b->size() * 0.5f;
        const Vector3 nearest{math::clamp(p.x, -half.x, half.x), math::clamp(p.y, -half.y, half.y),
                              math::clamp(p.z, -half.z, half.z)};
        return (p - nearest).magnitude() < radius;
    }
    if (auto* s = dynamic_cast<const SphereCollider*>(&solid))
        return Vector3::distance(s->transform().transformPoint(s->center()), centre) < s->radius() + radius;
    return false;
}

} // namespace

void Ragdoll::collect(SceneObject& root) {
    bodies_ = root.getComponentsInChildren<RigidBody>(true);
    // A fallen rider settles and lies still; at rest, his jointed limbs leave the step.
    for (auto* rb : bodies_) rb->setRestsWhenStill(true);
    colliders_ = root.getComponentsInChildren<Collider>(true);
    limp_ = seated_ = false;
}

bool Ragdoll::insideBike(const Collider& part) const {
    Vector3 centre;
    float radius = 0;
    if (!boundingSphere(part, centre, radius)) return false;
    for (const Collider* solid : bike_)
        if (live(solid) && solid->enabled() && sphereMeets(*solid, centre, radius)) return true;
    return false;
}

void Ragdoll::setLimp(bool limp, const SceneObject* clearOf) {
    if (limp == limp_ && (limp || seated_)) return;
    limp_ = limp;
    seated_ = !limp;
    pushed_ = false;
    // Seated, the parts are parked where they stand rather than made to follow the bones each
    // step: nothing touches them, and a fall takes the bones' pose of that moment. So the pose a
    // fall starts from does not depend on whether the frames before it were drawn.
    for (auto* rb : bodies_) {
        if (!rb || rb->destroyed()) continue;
        if (limp) rb->setParked(false);
        rb->setKinematic(!limp);
        if (!limp) rb->setParked(true);
    }
    held_.clear();
    heldSteps_ = 0;
    bike_.clear();
    if (limp && clearOf) {
        for (Collider* c : clearOf->getComponentsInChildren<Collider>())
            if (!c->isTrigger() && std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
                bike_.push_back(c);
    }
    for (auto* c : colliders_) {
        if (!live(c)) continue;
        const bool wait = limp && !bike_.empty() && insideBike(*c);
        if (wait) held_.push_back(c);
        c->setEnabled(limp && !wait);
    }
}

void Ragdoll::fixedStep() {
    if (held_.empty()) return;
    ++heldSteps_;
    // On the step that reaches kClearSteps, parts still overlapping are let go too, so none stays
    // without collision for good.
    const bool late = heldSteps_ >= kClearSteps;
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [&](Collider* c) {
                                   if (!live(c)) return true;
                                   if (!late && insideBike(*c)) return false;
                                   c->setEnabled(true);
                                   return true;
                               }),
                held_.end());
}

bool Ragdoll::push(Vector3 force) {
    if (limp_ && pushed_) return true;
    pushed_ = limp_;
    float total = 0;
    for (auto* b : bodies_)
        if (b && !b->destroyed()) total += b->mass();
    if (total <= 0) return false;
    for (auto* b : bodies_)
        if (b && !b->destroyed()) b->addForce(force * (b->mass() / total));
    return true;
}

void Ragdoll::launch(Vector3 velocity, Vector3 angularVelocity, Vector3 pivot) {
    for (auto* b : bodies_) {
        if (!b || b->destroyed()) continue;
        // The parts start out as one rigid piece turning about the pivot, so those further from
        // the axis move faster: at 2 radians a second, a part 1 from the axis gains 2.
        b->setVelocity(velocity + Vector3::cross(angularVelocity, b->worldCenterOfMass() - pivot));
        b->setAngularVelocity(angularVelocity);
    }
}

} // namespace game
