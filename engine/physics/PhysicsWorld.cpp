// The Bullet side of the physics world: the world itself and one step. Bullet sees compound
// bodies, static objects and trigger volumes; everything the game touches (forces, gravity, drag,
// wheels) is done on the RigidBody's mirrored state before Bullet's contact solver runs, so that
// the order of operations is ours and stays the same from run to run.
#include "engine/physics/BulletWorld.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/SteeringAgent.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/HierarchyVersion.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

using namespace physics;

// -- construction --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Log& log, PhysicsSettings settings)
    : log_(log), settings_(settings), impl_(std::make_unique<Impl>()) {
    // Gravity is ours (it is applied before the wheels see the body), so Bullet's is zero.
    impl_->world.setGravity(btVector3(0, 0, 0));
    impl_->world.getSolverInfo().m_numIterations = settings_.solverIterations;
    // Random solver order would break bit-identical replays.
    impl_->world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    impl_->world.setForceUpdateAllAabbs(false);
    // Room for the contacts of a busy step up front, so that the first things to touch in a
    // warm ride do not allocate in the middle of it.
    for (auto* v : {&pairs_, &previousPairs_, &begins_, &ends_}) v->reserve(32);
    told_.reserve(16);
    metA_.contacts.reserve(16);
    metB_.contacts.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world would point into it; detach what is left.
    detachJoints();
    for (auto* j : joints_) forgetJoint(*j);
    for (auto* b : bodies_) {
        b->registered_ = false;
        b->data_ = nullptr;
        b->world_ = nullptr;
    }
    for (auto* c : colliders_) {
        c->registered_ = false;
        c->data_ = nullptr;
        c->body_ = nullptr;
        c->world_ = nullptr;
    }
    for (auto* w : wheels_) {
        w->registered_ = false;
        w->world_ = nullptr;
    }
    auto& world = impl_->world;
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
        world.removeCollisionObject(world.getCollisionObjectArray()[i]);
}

void PhysicsWorld::setGravity(Vector3 g) {
    if (!g.isFinite()) {
        log_.warningOnce("physics-gravity", "physics: gravity must be finite; kept " + toString(settings_.gravity));
        return;
    }
    settings_.gravity = g;
}

void PhysicsWorld::flush() {
    // A collider whose parents changed may now belong to another body. Parents change seldom,
    // so the chains are walked only after some transform somewhere got another parent.
    const std::uint64_t hierarchy = hierarchyVersion();
    if (!structureDirty_ && hierarchy != seenHierarchy_) {
        seenHierarchy_ = hierarchy;
        for (auto* c : colliders_)
            if (physics::chainHash(c->transform()) != c->chainHash_) {
                structureDirty_ = true;
                break;
            }
        for (auto* w : wheels_)
            if (physics::chainHash(w->transform()) != w->chainHash_) {
                structureDirty_ = true;
                break;
            }
    }
    if (structureDirty_) {
        rebuild();
        // The rebuild took every chain as it stands now.
        seenHierarchy_ = hierarchy;
    }
}

// -- one step ----------------------------------------------------------------------------------

void PhysicsWorld::syncFromTransforms(float dt) {
    for (auto* b : bodies_) {
        if (b->parked_) continue;
        Transform& t = b->transform();
        // A sleeping body is where it was put, unless the game moved it since.
        if (b->asleep_ && !b->poseRequested_ && t.version() == b->sleptAt_) continue;
        Vector3 tp = t.position();
        Quaternion tq = t.rotation();
        bool moved = !(tp == b->writtenPosition_) || !(tq == b->writtenRotation_) || b->unparked_;
        b->unparked_ = false;
        b->previousPosition_ = b->position_;
        b->previousRotation_ = b->rotation_;
        bool follows = b->kinematic_ || b->mass_ <= 0;
        if (b->poseRequested_) {
            b->poseRequested_ = false;
            tp = b->requestedPosition_;
            tq = b->requestedRotation_;
            moved = true;
        }
        if (follows) {
            Vector3 from = b->position_;
            Quaternion fromQ = b->rotation_;
            b->position_ = tp;
            b->rotation_ = tq;
            if (b->kinematic_ && b->mass_ > 0 && dt > 0) {
                b->velocity_ = (tp - from) / dt;
                float deg;
                Vector3 axis;
                (tq * Quaternion::inverse(fromQ)).toAngleAxis(deg, axis);
                if (deg > 180) deg -= 360;
                b->angularVelocity_ = axis * (deg * math::Deg2Rad / dt);
            } else {
                b->velocity_ = b->angularVelocity_ = {};
            }
        } else if (moved) {
            b->position_ = tp;
            b->rotation_ = tq;
            b->previousPosition_ = tp;
            b->previousRotation_ = tq;
        }
        BodyData& d = *b->data_;
        if (d.body && (moved || follows)) {
            Pose com{b->position_ + b->rotation_ * b->centerOfMass_, b->rotation_};
            d.body->setWorldTransform(bt(com));
            // A teleport of a dynamic body must not look like a fast move to the solver.
            if (!follows || b->mass_ <= 0) d.body->setInterpolationWorldTransform(bt(com));
            // The bounds of a sleeping body are left alone by the step: they move with it here.
            if (b->asleep_) impl_->world.updateSingleAabb(d.body.get());
        }
        // A body that does not move under forces has no inverse inertia to turn with it; its
        // zero was set when it stopped being dynamic.
        if (moved && !follows) b->changed();
        if (moved) wakeFromRest(*b);
        if (b->asleep_) {
            b->writtenPosition_ = b->position_;
            b->writtenRotation_ = b->rotation_;
            b->sleptAt_ = t.version();
        }
    }
    // Static colliders that the game moved, and triggers riding on bodies: only those with a
    // Bullet object of their own, most colliders being parts of a body's compound.
    for (auto* c : impl_->standing) {
        ColliderData& d = *c->data_;
        if (!d.object) continue;
        Pose p;
        if (c->body_) {
            RigidBody* b = c->body_;
            Pose rel = physics::relativePose(c->transform(), &b->transform(), b->transform().lossyScale());
            p = Pose{b->position_, b->rotation_} * Pose{rel.p + rel.q * d.center, rel.q};
        } else {
            // Scenery stands still nearly always: its transform's number says whether it moved.
            const Transform& t = c->transform();
            if (d.versionKnown && t.version() == d.lastVersion) continue;
            p = colliderWorldPose(*c, d);
            d.lastVersion = t.version();
            d.versionKnown = true;
        }
        if (p.p == d.lastPose.p && p.q == d.lastPose.q) continue;
        d.lastPose = p;
        d.object->setWorldTransform(bt(p));
        if (!c->body_) impl_->world.updateSingleAabb(d.object.get());
    }
}

void PhysicsWorld::integrateForces(float dt) {
    Vector3 g = settings_.gravity;
    for (auto* b : bodies_) {
        if (b->resting_) {
            // Pushed or given a speed, it moves again; otherwise it lies where it settled.
            const Vector3 zero;
            if (b->linearAccel_ == zero && b->angularAccel_ == zero && b->linearKick_ == zero &&
                b->angularKick_ == zero && b->velocity_ == zero && b->angularVelocity_ == zero)
                continue;
            wakeFromRest(*b);
        }
        if (!b->isDynamic() || b->asleep_) {
            b->linearAccel_ = b->angularAccel_ = b->linearKick_ = b->angularKick_ = {};
            continue;
        }
        Vector3 lf = b->linearFactor(), af = b->angularFactor();
        Vector3 v = b->velocity_ + b->linearKick_ + (b->linearAccel_ + (b->useGravity_ ? g : Vector3{})) * dt;
        Vector3 w = b->angularVelocity_ + b->angularKick_ + b->angularAccel_ * dt;
        v *= 1.0f / (1.0f + b->drag_ * dt);
        w *= 1.0f / (1.0f + b->angularDrag_ * dt);
        b->velocity_ = Vector3::scale(v, lf);
        b->angularVelocity_ = Vector3::scale(w, af);
        b->linearAccel_ = b->angularAccel_ = b->linearKick_ = b->angularKick_ = {};
    }
}

void PhysicsWorld::writeBack(float dt) {
    for (auto* b : bodies_) {
        BodyData& d = *b->data_;
        if (b->asleep_) continue; // where it was put
        bool dynamic = b->isDynamic();
        if (dynamic && d.body && b->restsWhenStill_ && d.body->getActivationState() == ISLAND_SLEEPING) {
            // At rest where the step left it: Bullet moved it not and stilled it at the step's end.
            b->resting_ = true;
            b->velocity_ = b->angularVelocity_ = {};
            continue;
        }
        if (b->resting_) {
            // Woken in the step by a body that came near: the watch starts again from here,
            // still as it was found, so that it rests again unless it moves.
            b->resting_ = false;
            b->restSteps_ = 0;
            b->restFrom_ = b->position_;
            b->restTurn_ = b->rotation_;
        }
        if (dynamic) {
            if (d.body) {
                const btTransform& tr = d.body->getWorldTransform();
                Quaternion q = en(tr.getRotation());
                b->rotation_ = q;
                b->position_ = en(tr.getOrigin()) - q * b->centerOfMass_;
                b->velocity_ = en(d.body->getLinearVelocity());
                b->angularVelocity_ = en(d.body->getAngularVelocity());
            } else {
                // No shape: nothing to collide with, so a plain semi-implicit step.
                Vector3 com = b->position_ + b->rotation_ * b->centerOfMass_ + b->velocity_ * dt;
                Vector3 w = b->angularVelocity_;
                float angle = w.magnitude() * dt;
                if (angle > 0)
                    b->rotation_ = (Quaternion::angleAxis(angle * math::Rad2Deg, w) * b->rotation_).normalized();
                b->position_ = com - b->rotation_ * b->centerOfMass_;
            }
            b->changed();
            if (d.body && b->restsWhenStill_) judgeRest(*b);
        }
        if (!dynamic) continue;
        Transform& t = b->transform();
        t.setPositionAndRotation(b->position_, b->rotation_);
        b->writtenPosition_ = t.position();
        b->writtenRotation_ = t.rotation();
    }
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0)) return;
    ++steps_;
    // Agents move their objects first so that bodies on them follow in this same step.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->stepAgent(dt);
    flush();
    syncFromTransforms(dt);
    integrateForces(dt);
    solveWheels(dt);
    for (auto* b : bodies_) {
        BodyData& d = *b->data_;
        b->preVelocity_ = b->velocity_;
        b->preAngularVelocity_ = b->angularVelocity_;
        if (!d.body || !b->isDynamic() || b->asleep_) continue;
        if (b->resting_) {
            // Wheels on it may have given it a speed.
            if (b->velocity_ == Vector3{} && b->angularVelocity_ == Vector3{}) continue;
            wakeFromRest(*b);
        }
        d.body->setLinearFactor(bt(b->linearFactor()));
        d.body->setAngularFactor(bt(b->angularFactor()));
        d.body->setLinearVelocity(bt(b->velocity_));
        d.body->setAngularVelocity(bt(b->angularVelocity_));
    }
    impl_->world.stepSimulation(dt, 0);
    writeBack(dt);
    step2D(dt);
    collectPairs();
    dispatch();
}

void PhysicsWorld::interpolate(float alpha) {
    alpha = math::clamp01(alpha);
    for (auto* b : bodies_) {
        if (b->interpolation_ == BodySmoothing::None || !b->isDynamic() || b->asleep_) continue;
        Vector3 p;
        Quaternion q;
        if (b->interpolation_ == BodySmoothing::Interpolate) {
            p = Vector3::lerpUnclamped(b->previousPosition_, b->position_, alpha);
            q = Quaternion::slerp(b->previousRotation_, b->rotation_, alpha);
        } else {
            p = b->position_ + b->velocity_ * (alpha * 0.02f);
            q = b->rotation_;
        }
        Transform& t = b->transform();
        t.setPositionAndRotation(p, q);
        b->writtenPosition_ = t.position();
        b->writtenRotation_ = t.rotation();
    }
}

} // namespace engine
