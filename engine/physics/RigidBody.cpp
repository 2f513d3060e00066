/*
 * Keeps a body's own copy of its mass, pose and velocity, and gathers what the game asks of it
 * between steps. Setters refuse non-finite input, update the mirrored values, and tell the world
 * when the solver side must follow. Forces and torques add up as velocity changes, while pose
 * requests and transform moves are marked for the world to take. Methods that depend on the
 * colliders or the current pose first call settle() and followMovedTransform(), so they work even
 * between steps.
 */
#include "engine/physics/RigidBody.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PoseMath.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

RigidBody::~RigidBody() {
    if (registered_ && world_) world_->remove(*this);
}

// An object created inactive joins the world later, through onObjectActivated().
void RigidBody::onCreated() {
    if (object().activeInHierarchy()) physics().add(*this);
}
void RigidBody::onObjectActivated() { physics().add(*this); }
void RigidBody::onObjectDeactivated() {
    if (world_) world_->remove(*this);
}
void RigidBody::onComponentDestroy() {
    if (world_) world_->remove(*this);
}

// On refusal the caller leaves its state untouched. The warning's key joins the quantity and the
// object's name, so each such pair has its own.
bool RigidBody::accept(Vector3 v, const char* what) {
    if (v.isFinite()) return true;
    context().log->warningOnce(std::string("physics-nan:") + what + ":" + object().name,
                               std::string("physics: a non-finite ") + what + " for \"" + object().name +
                                   "\" was refused");
    return false;
}

// A quaternion of almost zero length is refused too, because setRotation() normalizes it and it
// holds no direction to keep.
bool RigidBody::accept(Quaternion q, const char* what) {
    if (q.isFinite() && Quaternion::dot(q, q) > 1e-12f) return true;
    context().log->warningOnce(std::string("physics-nan:") + what + ":" + object().name,
                               std::string("physics: a non-finite ") + what + " for \"" + object().name +
                                   "\" was refused");
    return false;
}

void RigidBody::sleep() {
    if (asleep_) return;
    asleep_ = true;
    // One less than the current version, so the recorded version cannot match the transform's.
    sleptAt_ = transform().version() - 1; // placed by the next step
    // Gathered forces go as well as speed, so nothing pushed before the sleep acts after waking.
    velocity_ = angularVelocity_ = linearAccel_ = angularAccel_ = linearKick_ = angularKick_ = {};
    if (world_) world_->applySleep(*this);
}

void RigidBody::wakeUp() {
    if (!asleep_) return;
    asleep_ = false;
    if (world_) world_->applySleep(*this);
}

void RigidBody::setRestsWhenStill(bool on) {
    if (restsWhenStill_ == on) return;
    restsWhenStill_ = on;
    if (world_) world_->applyRest(*this);
}

void RigidBody::settle() const {
    if (world_) world_->settle();
}

static bool finite(float v) { return std::isfinite(v); }

// Mass, inertia or pose changed: the mirrored inverse mass and inertia follow.
void RigidBody::changed() {
    // A kinematic or massless body gets zero inverses, so forces and impulses cannot move it, and
    // the divisions by mass and inertia are skipped. For moments 2, 4, 5 the inverses are 0.5,
    // 0.25, 0.2, then turned into world axes; this is why a change of rotation must end here too.
    bool moving = !kinematic_ && mass_ > 0;
    invMass_ = moving ? 1.0f / mass_ : 0.0f;
    Vector3 inv = moving ? Vector3{1.0f / inertia_.x, 1.0f / inertia_.y, 1.0f / inertia_.z} : Vector3{};
    physics::rotatedDiagonal(rotation_, inv, invInertiaWorld_);
}

void RigidBody::setMass(float kg) {
    if (!finite(kg)) {
        // Known to fail here: the call is made only for its warning.
        accept(Vector3{kg, 0, 0}, "mass");
        return;
    }
    // The ratio needs the old mass: going from 2 kg to 6 kg triples the inertia. If either mass is
    // 0 the inertia is left alone here, since scaling would divide by zero or wipe it out.
    float old = mass_;
    mass_ = kg < 0 ? 0 : kg;
    // Inertia scales with mass as long as it is the colliders' own.
    if (!customInertia_ && old > 0 && mass_ > 0) inertia_ *= mass_ / old;
    changed();
    if (world_) world_->refreshBody(*this);
}

void RigidBody::setDrag(float d) {
    if (finite(d)) drag_ = d < 0 ? 0 : d;
    else accept(Vector3{d, 0, 0}, "drag");
}
void RigidBody::setAngularDrag(float d) {
    if (finite(d)) angularDrag_ = d < 0 ? 0 : d;
    else accept(Vector3{d, 0, 0}, "angular drag");
}

void RigidBody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    // A body turned dynamic starts from rest, not with the speed it had while kinematic.
    if (!on) velocity_ = angularVelocity_ = {};
    changed();
    if (world_) world_->refreshBody(*this);
}

void RigidBody::setParked(bool on) {
    if (parked_ == on) return;
    parked_ = on;
    if (on) {
        velocity_ = angularVelocity_ = {};
        return;
    }
    const Transform& t = transform();
    // Previous and current pose are set alike, so the jump from the parked pose leaves no
    // difference between them.
    position_ = previousPosition_ = t.position();
    rotation_ = previousRotation_ = t.rotation();
    unparked_ = true;
    changed();
}

void RigidBody::setConstraints(BodyLocks c) {
    constraints_ = c & BodyLocks::FreezeAll;
    // Speed already held along a newly locked axis is dropped at once: (3, 2, 1) with Y frozen
    // becomes (3, 0, 1).
    velocity_ = Vector3::scale(velocity_, linearFactor());
    angularVelocity_ = Vector3::scale(angularVelocity_, angularFactor());
}

void RigidBody::setFreezeRotation(bool on) {
    // Turning this off clears all three rotation locks, including one set singly; position locks
    // stay.
    setConstraints(on ? constraints_ | BodyLocks::FreezeRotation : constraints_ & ~BodyLocks::FreezeRotation);
}

// 1 for a free axis, 0 for a locked one. The factors scale world-axis vectors, so the locks run
// along world axes, not the body's.
Vector3 RigidBody::linearFactor() const {
    auto f = [this](BodyLocks c) { return any(constraints_ & c) ? 0.0f : 1.0f; };
    return {f(BodyLocks::FreezePositionX), f(BodyLocks::FreezePositionY), f(BodyLocks::FreezePositionZ)};
}
Vector3 RigidBody::angularFactor() const {
    auto f = [this](BodyLocks c) { return any(constraints_ & c) ? 0.0f : 1.0f; };
    return {f(BodyLocks::FreezeRotationX), f(BodyLocks::FreezeRotationY), f(BodyLocks::FreezeRotationZ)};
}

void RigidBody::setCenterOfMass(Vector3 local) {
    if (!accept(local, "centre of mass")) return;
    // The inertia stays as it was: only the point the body turns about moves.
    customCenter_ = true;
    // This also stops setMass() from scaling the inertia, until resetInertiaTensor(). Both flags
    // are set before the equality check, so setting the present centre still pins it.
    customInertia_ = true;
    if (centerOfMass_ == local) return;
    // The centre's velocity changes with it on a spinning body.
    velocity_ += Vector3::cross(angularVelocity_, rotation_ * (local - centerOfMass_));
    // The cross product can bring back speed on a locked axis. For example, spin (0, 2, 0) and an
    // unrotated shift of (1, 0, 0) add (0, 0, -2), which must vanish if Z is frozen.
    velocity_ = Vector3::scale(velocity_, linearFactor());
    centerOfMass_ = local;
    if (world_) world_->refreshBody(*this);
}

void RigidBody::resetCenterOfMass() {
    customCenter_ = false;
    if (world_) world_->rebuildBody(*this);
}

Vector3 RigidBody::worldCenterOfMass() const {
    settle();
    followMovedTransform();
    return position_ + rotation_ * centerOfMass_;
}

void RigidBody::setInertiaTensor(Vector3 moments) {
    if (!accept(moments, "inertia tensor")) return;
    customInertia_ = true;
    // The floor keeps the inverses in changed() finite for zero or negative moments.
    inertia_ = Vector3::max(moments, Vector3::one() * 1e-6f);
    changed();
    if (world_) world_->refreshBody(*this);
}

void RigidBody::resetInertiaTensor() {
    customInertia_ = false;
    if (world_) world_->rebuildBody(*this);
}

void RigidBody::setVelocity(Vector3 v) {
    if (accept(v, "velocity")) velocity_ = Vector3::scale(v, linearFactor());
}
void RigidBody::setAngularVelocity(Vector3 w) {
    if (accept(w, "angular velocity")) angularVelocity_ = Vector3::scale(w, angularFactor());
}

void RigidBody::followMovedTransform() const {
    if (!isDynamic() || poseRequested_) return;
    const Transform& t = transform();
    Vector3 tp = t.position();
    Quaternion tq = t.rotation();
    // The comparison is exact, against the values last recorded from the transform.
    if (tp == writtenPosition_ && tq == writtenRotation_) return;
    // Reads stay const to callers; the pose they see is the one the next step would adopt anyway.
    auto& self = const_cast<RigidBody&>(*this);
    self.position_ = self.requestedPosition_ = self.writtenPosition_ = tp;
    self.rotation_ = self.requestedRotation_ = self.writtenRotation_ = tq;
    self.poseRequested_ = true;
    self.changed();
}

void RigidBody::setPosition(Vector3 p) {
    if (!accept(p, "position")) return;
    // A move made on the transform is adopted first, so this call replaces only the position and
    // keeps the new rotation.
    followMovedTransform();
    requestedPosition_ = p;
    // The other half of the pose is the transform's where the game turned it since the last step.
    if (!poseRequested_) requestedRotation_ = transformMoved() ? transform().rotation() : rotation_;
    poseRequested_ = true;
    position_ = p;
    showRequestedPose();
}
void RigidBody::setRotation(Quaternion q) {
    if (!accept(q, "rotation")) return;
    followMovedTransform();
    requestedRotation_ = q.normalized();
    // With a request already pending its position is kept, so setPosition() followed by
    // setRotation() yields both.
    if (!poseRequested_) requestedPosition_ = transformMoved() ? transform().position() : position_;
    poseRequested_ = true;
    rotation_ = requestedRotation_;
    changed();
    showRequestedPose();
}

// A teleported dynamic body is there at once: its object moves now, so that what reads the
// transform before the next step (another frame's update, the camera, the children) agrees with
// the body. Without this, two frames between steps would each correct the same stale pose.
void RigidBody::showRequestedPose() {
    if (!isDynamic()) return;
    Transform& t = transform();
    t.setPositionAndRotation(requestedPosition_, requestedRotation_);
    // Read back rather than copied, because the transform may round the pose and transformMoved()
    // compares exactly.
    writtenPosition_ = t.position();
    writtenRotation_ = t.rotation();
}
void RigidBody::movePosition(Vector3 p) { setPosition(p); }
void RigidBody::moveRotation(Quaternion q) { setRotation(q); }

bool RigidBody::transformMoved() const {
    if (!registered_) return false;
    const Transform& t = transform();
    return !(t.position() == writtenPosition_) || !(t.rotation() == writtenRotation_);
}

Vector3 RigidBody::pointVelocity(Vector3 worldPoint) const {
    return velocity_ + Vector3::cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vector3 RigidBody::mulInvInertia(Vector3 v) const { return physics::mul3(invInertiaWorld_, v); }

void RigidBody::addForce(Vector3 f, ForceMode mode) {
    if (!accept(f, "force")) return;
    settle();
    switch (mode) {
    // Rates and instant changes are kept apart: with 2 kg, a Force of 10 gathers 5 m/s², an
    // Impulse of 10 gathers 5 m/s. The other two modes skip the mass.
    case ForceMode::Force: linearAccel_ += f * invMass_; break;
    case ForceMode::Acceleration: linearAccel_ += f; break;
    case ForceMode::Impulse: linearKick_ += f * invMass_; break;
    case ForceMode::VelocityChange: linearKick_ += f; break;
    }
}

void RigidBody::addRelativeForce(Vector3 f, ForceMode mode) {
    if (accept(f, "force")) addForce(rotation() * f, mode);
}

void RigidBody::addTorque(Vector3 t, ForceMode mode) {
    if (!accept(t, "torque")) return;
    // Pending collider changes are built first, since they can alter the inertia used below.
    settle();
    switch (mode) {
    case ForceMode::Force: angularAccel_ += mulInvInertia(t); break;
    case ForceMode::Acceleration: angularAccel_ += t; break;
    case ForceMode::Impulse: angularKick_ += mulInvInertia(t); break;
    case ForceMode::VelocityChange: angularKick_ += t; break;
    }
}

void RigidBody::addRelativeTorque(Vector3 t, ForceMode mode) {
    if (accept(t, "torque")) addTorque(rotation() * t, mode);
}

void RigidBody::addForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
    // Both inputs are checked before anything is gathered, so a bad point cannot leave a force
    // without its torque.
    if (!accept(f, "force") || !accept(worldPoint, "force position")) return;
    addForce(f, mode);
    Vector3 torque = Vector3::cross(worldPoint - worldCenterOfMass(), f);
    // The torque follows the force's mode: with mass ignored the inertia is ignored as well.
    addTorque(torque, mode);
}

// The linear part plus the spin the impulse causes, seen at the point. For 2 kg, an arm of (1, 0,
// 0), dir (0, 1, 0) and inverse inertia 1 about Z, that is 0.5 + 1 = 1.5; through the centre it is
// 0.5. dir should have unit length.
float RigidBody::inverseMassAlong(Vector3 point, Vector3 dir) const {
    Vector3 r = point - worldCenterOfMass();
    Vector3 lf = linearFactor(), af = angularFactor();
    Vector3 dv = Vector3::scale(dir, lf) * invMass_;
    Vector3 dw = Vector3::scale(mulInvInertia(Vector3::cross(r, Vector3::scale(dir, lf))), af);
    return Vector3::dot(dir, dv + Vector3::cross(dw, r));
}

void RigidBody::applyImpulseNow(Vector3 impulse, Vector3 point) {
    if (!isDynamic()) return;
    Vector3 r = point - worldCenterOfMass();
    // Locked directions are removed before the torque is taken, as in inverseMassAlong(), so the
    // speed gained along a unit direction is the impulse times that method's result.
    Vector3 j = Vector3::scale(impulse, linearFactor());
    velocity_ += j * invMass_;
    angularVelocity_ += Vector3::scale(mulInvInertia(Vector3::cross(r, j)), angularFactor());
}

} // namespace engine
