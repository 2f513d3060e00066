/*
 * Puts physics on bones from the root outward: a bone's joint needs its parent's body to exist
 * already, and callers give the bone its own body before joining it.
 */
#include "content/bikemodels/RagdollParts.hpp"

#include "engine/physics/Joint.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneObject.hpp"

namespace content {

engine::RigidBody* ragdollPart(engine::SceneObject* b, float mass) {
    auto* rb = b->addComponent<engine::RigidBody>();
    rb->setMass(mass);
    rb->setDrag(0.1f);
    rb->setAngularDrag(0.5f);
    rb->setKinematic(true);
    return rb;
}

void ragdollCone(engine::SceneObject* b, engine::RigidBody* parent, engine::Vector3 along, float swing, float twist) {
    auto* j = b->addComponent<engine::ConeTwistJoint>();
    j->connectedBody.reset(parent);
    j->axis = along;
    j->swingLimit = swing;
    j->twistLimit = twist;
}

void ragdollHinge(engine::SceneObject* b, engine::RigidBody* parent, float range) {
    auto* j = b->addComponent<engine::HingeJoint>();
    j->connectedBody.reset(parent);
    // The limits mirror each other about zero: a range of 70 allows -70 to 70 degrees.
    j->axis = {1, 0, 0};
    j->minAngle = -range;
    j->maxAngle = range;
}

} // namespace content
