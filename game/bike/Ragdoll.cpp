#include "game/bike/Ragdoll.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/SceneObject.hpp"

namespace game {

using namespace engine;

void Ragdoll::collect(SceneObject& root) {
    bodies_ = root.getComponentsInChildren<Rigidbody>(true);
    colliders_ = root.getComponentsInChildren<Collider>(true);
}

void Ragdoll::setLimp(bool limp) {
    for (auto* rb : bodies_)
        if (rb && !rb->destroyed()) rb->setKinematic(!limp);
    for (auto* c : colliders_)
        if (c && !c->destroyed()) c->setEnabled(limp);
}

bool Ragdoll::push(Vector3 force) {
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
        b->setVelocity(velocity + Vector3::cross(angularVelocity, b->worldCenterOfMass() - pivot));
        b->setAngularVelocity(angularVelocity);
    }
}

} // namespace game
