// Joints: hinges and cone-twists on Bullet's constraints, put in once their bodies stand.
#include "engine/physics/BulletWorld.hpp"

#include <algorithm>

#include "engine/physics/Joint.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

using namespace physics;

struct JointData {
    std::unique_ptr<btTypedConstraint> constraint;
};

void PhysicsWorld::add(Joint& j) {
    if (j.world_) return;
    j.world_ = this;
    j.data_ = new JointData;
    joints_.push_back(&j);
    structureDirty_ = true;
}

void PhysicsWorld::remove(Joint& j) {
    if (j.world_ != this) return;
    detachJoints();
    std::erase(joints_, &j);
    forgetJoint(j);
    structureDirty_ = true;
}

void PhysicsWorld::forgetJoint(Joint& j) {
    delete j.data_;
    j.data_ = nullptr;
    j.world_ = nullptr;
}

void PhysicsWorld::detachJoints() {
    for (auto* j : joints_)
        if (j->data_ && j->data_->constraint) {
            impl_->world.removeConstraint(j->data_->constraint.get());
            j->data_->constraint.reset();
        }
}

void PhysicsWorld::attachJoints() {
    auto bodyOf = [](const RigidBody* b) -> btRigidBody* {
        if (!b || !b->registered_ || !b->data_ || !b->data_->body || !b->data_->inWorld) return nullptr;
        return b->data_->body.get();
    };
    for (auto* j : joints_) {
        if (!j->data_ || j->data_->constraint) continue;
        const RigidBody* a = j->object().getComponent<RigidBody>();
        const RigidBody* b = j->connectedBody.get();
        btRigidBody* ba = bodyOf(a);
        btRigidBody* bb = bodyOf(b);
        if (!ba || (b && !bb) || a == b) continue;
        if (!a->isDynamic() && !(b && b->isDynamic())) continue;
        const Transform& t = j->transform();
        auto* hinge = dynamic_cast<HingeJoint*>(j);
        auto* cone = dynamic_cast<ConeTwistJoint*>(j);
        if (!hinge && !cone) continue;
        Vector3 axis = j->axis.normalized();
        if (axis == Vector3{}) axis = Vector3::right();
        // Bullet's hinge turns about its frame's Z, its cone-twist twists about its frame's X.
        Vector3 frameAxis = hinge ? Vector3::forward() : Vector3::right();
        Quaternion q = (t.rotation() * Quaternion::fromToRotation(frameAxis, axis)).normalized();
        btTransform frame(bt(q), bt(t.transformPoint(j->anchor)));
        // From the transforms, not the bodies' last simulated poses: a body that has just turned
        // dynamic takes its transform's pose (where the animation left it) in this very step.
        auto centre = [](const RigidBody* r) {
            const Transform& rt = r->transform();
            return btTransform(bt(rt.rotation()), bt(rt.transformPoint(r->centerOfMass_)));
        };
        btTransform inA = centre(a).inverse() * frame;
        btTransform inB = bb ? centre(b).inverse() * frame : frame;
        std::unique_ptr<btTypedConstraint> c;
        if (hinge) {
            // Held to the world: Bullet's fixed body, with the frame in world space.
            auto h =
                std::make_unique<btHingeConstraint>(*ba, bb ? *bb : btTypedConstraint::getFixedBody(), inA, inB, false);
            if (hinge->useLimits) {
                float lo = math::clamp(std::min(hinge->minAngle, hinge->maxAngle), -179.0f, 179.0f) * math::Deg2Rad;
                float hi = math::clamp(std::max(hinge->minAngle, hinge->maxAngle), -179.0f, 179.0f) * math::Deg2Rad;
                h->setLimit(lo, hi);
            }
            c = std::move(h);
        } else {
            auto k =
                std::make_unique<btConeTwistConstraint>(*ba, bb ? *bb : btTypedConstraint::getFixedBody(), inA, inB);
            float swing = math::clamp(cone->swingLimit, 0.0f, 170.0f) * math::Deg2Rad;
            float twist = math::clamp(cone->twistLimit, 0.0f, 170.0f) * math::Deg2Rad;
            k->setLimit(swing, swing, twist);
            c = std::move(k);
        }
        // A chain of light limbs on a heavy body, kicked hard, stretches at the world's own
        // iteration count; joints are few, so they get more.
        c->setOverrideNumSolverIterations(std::max(settings_.solverIterations, 40));
        impl_->world.addConstraint(c.get(), true);
        j->data_->constraint = std::move(c);
    }
}

} // namespace engine
