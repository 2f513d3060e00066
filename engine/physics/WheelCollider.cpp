// The wheel model.
//
// A wheel is a ray cast down its object's up axis from its centre, suspensionDistance + radius
// long, and a spinning disc of inertia 0.5 * mass * radius². It pushes the body it belongs to
// (the nearest RigidBody above it) and nothing else, except for the equal and opposite push on a
// dynamic body it stands on.
//
// Each step, after the game's forces and gravity have changed the body's velocity and before the
// contact solver runs, the wheels of one body are solved together as a small set of velocity
// rows, Gauss-Seidel style, for PhysicsSettings::wheelIterations rounds:
//
//  - Suspension, along the wheel's up at the force point. The compression s runs from 0 (fully
//    extended) to suspensionDistance; the spring rests at targetPosition * suspensionDistance.
//    The spring and damper are solved implicitly (the force is the one at the end of the step),
//    which stays stable for any stiffness at the fixed step: a spring of 350 000 N/m with a damper
//    of 45 000 N·s/m would blow up in an explicit step on a light body. At rest the spring force
//    equals the load exactly, so a body of mass m on n equal wheels settles at
//    s = target * distance + m g / (n * spring). The damper works on the compression rate:
//    the relative velocity along the contact normal, as the hub's speed along its ray. A
//    wheel rolling up or down a steady grade keeps its compression and is not damped, however
//    fast the body rises with it. The suspension only pushes. A hard row keeps the hub from
//    passing full compression, speculatively: it lets the hub close in by what travel is left
//    this step, so a landing from any height stops on it.
//  - Forward grip couples the body and the wheel's spin: the slip velocity is the ground speed
//    along the wheel's forward minus spin * radius, and the row removes it, trading momentum
//    between body and wheel. Motor torque spins the wheel before the rows, so at steady grip a
//    driven wheel pushes with torque / radius less what its own spin-up takes. Brake torque is a
//    row on the spin alone that can hold at most brakeTorque * dt of angular impulse per step.
//  - Sideways grip removes the sideways slip velocity at the contact.
//
// Grip rows are limited, like Coulomb friction, to mu * the suspension's impulse. Mu comes from
// the friction curve at the slip the tyre had before the rows: up to the extremum slip the tyre
// grips with the extremum value; past it the grip falls along the curve to the asymptote value,
// so a locked or spinning wheel slides with less grip until it has caught up again. The slip is
// read against the spin before this step's motor torque, so that a strong but gripping drive is
// not mistaken for wheelspin. Slips are
// reported as in the usual convention: forward slip = (ground speed - rim speed) / max(|ground
// speed|, 1 m/s), positive while braking, negative while spinning up; sideways slip = sideways
// speed / max(|forward speed|, 1 m/s). Each curve's stiffness scales its grip.
//
// forceAppPointDistance lifts the point where the rows act from the contact towards the centre,
// which takes roll and pitch out of hard cornering and braking.
#include "engine/physics/WheelCollider.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PoseMath.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

float WheelFrictionCurve::evaluate(float slip) const {
    slip = std::fabs(slip);
    if (slip <= extremumSlip) return extremumSlip > 0 ? extremumValue * slip / extremumSlip : extremumValue;
    if (slip >= asymptoteSlip) return asymptoteValue;
    float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
    return extremumValue + (asymptoteValue - extremumValue) * t;
}

// The grip limit at a slip: full grip below the extremum, the curve beyond it.
static float gripLimit(const WheelFrictionCurve& c, float slip) {
    float s = std::fabs(slip);
    float v = s <= c.extremumSlip ? c.extremumValue : c.evaluate(s);
    float m = v * c.stiffness;
    return std::isfinite(m) && m > 0 ? m : 0.0f;
}

void WheelCollider::join(PhysicsWorld& world) { world.addWheel(*this); }
void WheelCollider::leave(PhysicsWorld& world) { world.removeWheel(*this); }

bool WheelCollider::getGroundHit(WheelHit& out) const {
    if (!grounded_) return false;
    out = hit_;
    return true;
}

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    Quaternion q = t.rotation();
    position = t.position() + q * center - q * Vector3::up() * hubOffset_;
    rotation = q * Quaternion::angleAxis(steerAngle, Vector3::up()) * Quaternion::angleAxis(spin_, Vector3::right());
}

static bool sane(float v) { return std::isfinite(v); }

void PhysicsWorld::solveWheels(float dt) {
    if (wheels_.empty()) return;
    const float gravity = settings_.gravity.magnitude();
    for (auto* w : wheels_) {
        if (!sane(w->motorTorque) || !sane(w->brakeTorque) || !sane(w->steerAngle) || !sane(w->radius) ||
            !sane(w->suspensionDistance) || !w->center.isFinite()) {
            log_.warningOnce("physics-wheel:" + w->object().name,
                             "physics: wheel \"" + w->object().name + "\" has a non-finite setting; it is ignored");
            w->grounded_ = false;
            continue;
        }
        RigidBody* b = w->body_;
        if (!b) {
            log_.warningOnce("physics-wheel-body:" + w->object().name,
                             "physics: wheel \"" + w->object().name + "\" has no rigid body above it");
        }
        if (!w->enabled_ || !b) {
            w->grounded_ = false;
            continue;
        }
        WheelCollider::Rows& r = w->rows_;
        r = {};
        float radius = std::max(w->radius, 1e-3f);
        float travel = std::max(w->suspensionDistance, 0.0f);
        r.inertia = std::max(0.5f * w->mass * radius * radius, 1e-3f);

        physics::Pose pose = physics::Pose{b->position_, b->rotation_} *
                             physics::relativePose(w->transform(), &b->transform(), b->transform().lossyScale());
        r.up = pose.q * Vector3::up();
        Vector3 heading = pose.q * (Quaternion::angleAxis(w->steerAngle, Vector3::up()) * Vector3::forward());
        Vector3 centre = pose.apply(w->center);

        // Slip is read against the spin the wheel had before this step's torque, which the rows
        // below have yet to hand to the ground.
        float spinBefore = w->omega_;
        w->omega_ += w->motorTorque * dt / r.inertia;
        w->omega_ *= 1.0f / (1.0f + std::max(w->wheelDampingRate, 0.0f) * dt / r.inertia);

        RaycastHit hit;
        RaycastQuery q;
        q.ignoreHierarchy = &b->transform();
        // A body coming down fast may have sunk its hub into the road in the last step: the ray
        // then starts above the hub by as much as it falls in a step, so it still finds the road
        // and climbs out. Rolling along, it starts at the hub (a longer ray costs).
        const float falling = b->isDynamic() ? -Vector3::dot(b->velocity_, r.up) * dt : 0.0f;
        const float lift = math::clamp(falling, 0.0f, 2 * radius);
        bool grounded = castRay(centre + r.up * lift, -r.up, hit, travel + radius + lift, q);
        if (grounded) hit.distance -= lift;
        w->grounded_ = grounded;
        if (!grounded) {
            w->hubOffset_ = travel;
            w->hit_ = {};
            w->sprungMass_ = 0;
            continue;
        }
        Vector3 n = hit.normal;
        r.compression = travel + radius - hit.distance;
        w->hubOffset_ = std::max(0.0f, hit.distance - radius);
        r.forward = (heading - n * Vector3::dot(heading, n)).normalized();
        if (r.forward == Vector3{}) r.forward = heading;
        r.side = Vector3::cross(n, r.forward).normalized();
        r.at = hit.point + r.up * w->forceAppPointDistance;
        r.ground = hit.rigidbody && hit.rigidbody->isDynamic() ? hit.rigidbody : nullptr;

        // The hub leaves a plane at (v . n) / (up . n); the share is kept off zero so that a
        // wheel meeting a wall edge-on does not ask for an endless impulse.
        float share = std::max(Vector3::dot(r.up, n), 0.2f);
        r.extension = n * (1.0f / share);
        // The bodies' centres and responses do not change within the rows: they are taken once
        // here, and the rows below read velocities straight off the bodies.
        r.armBody = r.at - b->worldCenterOfMass();
        if (r.ground) r.armGround = r.at - r.ground->worldCenterOfMass();
        const Vector3 dirs[3] = {r.up, r.forward, r.side};
        auto respond = [&](const RigidBody* body, Vector3 arm, Vector3* lin, Vector3* ang) {
            Vector3 lf = body->linearFactor(), af = body->angularFactor();
            for (int i = 0; i < 3; ++i) {
                Vector3 j = Vector3::scale(dirs[i], lf);
                lin[i] = j * body->invMass_;
                ang[i] = Vector3::scale(body->mulInvInertia(Vector3::cross(arm, j)), af);
            }
        };
        if (b->isDynamic()) {
            respond(b, r.armBody, r.linBody, r.angBody);
            if (r.ground) respond(r.ground, r.armGround, r.linGround, r.angGround);
            // Velocity change along `along` at the contact per unit impulse along dirs[i].
            auto k = [&](int i, Vector3 along) {
                float v = Vector3::dot(along, r.linBody[i] + Vector3::cross(r.angBody[i], r.armBody));
                if (r.ground) v += Vector3::dot(along, r.linGround[i] + Vector3::cross(r.angGround[i], r.armGround));
                return v;
            };
            // The rows read the contact's relative speed along a direction e as
            // v . e + w . (arm x e) for each body: the arms' cross products are taken here.
            const Vector3 along[3] = {r.extension, r.forward, r.side};
            for (int i = 0; i < 3; ++i) {
                r.turnBody[i] = Vector3::cross(r.armBody, along[i]);
                if (r.ground) r.turnGround[i] = Vector3::cross(r.armGround, along[i]);
            }
            r.kUp = std::max(k(0, r.extension), 0.0f);
            r.kForward = k(1, r.forward) + radius * radius / r.inertia;
            r.kSide = k(2, r.side);
            float spring = std::max(w->suspensionSpring.spring, 0.0f);
            float damper = std::max(w->suspensionSpring.damper, 0.0f);
            float denom = spring * dt + damper;
            if (denom > 0) {
                r.gamma = 1.0f / (dt * denom);
                r.bias = -spring * (r.compression - math::clamp01(w->suspensionSpring.targetPosition) * travel) / denom;
            }
            // The stop is a speculative contact: the hub may close in on its stop by what is
            // left of the travel this step, no faster, so a hard landing ends on the stop and
            // not through the road; past it, it is pushed back out over a few steps.
            r.bottomBias =
                r.compression > travel ? -(r.compression - travel) / dt * 0.2f : (travel - r.compression) / dt;
        }
        Vector3 v = b->pointVelocity(r.at) - (r.ground ? r.ground->pointVelocity(r.at) : Vector3{});
        float along = Vector3::dot(v, r.forward), across = Vector3::dot(v, r.side);
        float scale = std::max(std::fabs(along), 1.0f);
        w->hit_.forwardSlip = (along - spinBefore * radius) / scale;
        w->hit_.sidewaysSlip = across / scale;
        r.muForward = gripLimit(w->forwardFriction, w->hit_.forwardSlip);
        r.muSide = gripLimit(w->sidewaysFriction, w->hit_.sidewaysSlip);
        w->hit_.point = hit.point;
        w->hit_.normal = n;
        w->hit_.forwardDir = r.forward;
        w->hit_.sidewaysDir = r.side;
        w->hit_.collider = hit.collider;
    }

    auto push = [](WheelCollider::Rows& r, RigidBody* b, int i, float impulse) {
        // A row at its limit or at rest (the stop, mostly) changes nothing.
        if (impulse == 0) return;
        b->velocity_ += r.linBody[i] * impulse;
        b->angularVelocity_ += r.angBody[i] * impulse;
        if (r.ground) {
            r.ground->velocity_ -= r.linGround[i] * impulse;
            r.ground->angularVelocity_ -= r.angGround[i] * impulse;
        }
    };
    // The contact's relative speed along the row's direction: 0 the suspension's (extension),
    // 1 forward, 2 sideways.
    auto speed = [](const WheelCollider::Rows& r, const RigidBody* b, int i, Vector3 e) {
        float u = Vector3::dot(b->velocity_, e) + Vector3::dot(b->angularVelocity_, r.turnBody[i]);
        if (r.ground)
            u -= Vector3::dot(r.ground->velocity_, e) + Vector3::dot(r.ground->angularVelocity_, r.turnGround[i]);
        return u;
    };

    for (int it = 0; it < settings_.wheelIterations; ++it) {
        for (auto* w : wheels_) {
            RigidBody* b = w->body_;
            if (!b || !w->enabled_) continue;
            WheelCollider::Rows& r = w->rows_;
            float radius = std::max(w->radius, 1e-3f);
            float maxBrake = std::max(w->brakeTorque, 0.0f) * dt;
            if (maxBrake > 0) {
                float want = -w->omega_ * r.inertia;
                float next = math::clamp(r.brake + want, -maxBrake, maxBrake);
                w->omega_ += (next - r.brake) / r.inertia;
                r.brake = next;
            }
            if (!w->grounded_ || !b->isDynamic()) continue;
            // The damper works on how fast the hub leaves the ground, not on how fast the body
            // rises: a wheel rolling up a steady grade holds its compression and feels none.
            if (r.gamma > 0 && r.kUp > 0) {
                float u = speed(r, b, 0, r.extension);
                float d = -(u + r.bias + r.gamma * r.normal) / (r.kUp + r.gamma);
                float next = std::max(0.0f, r.normal + d);
                push(r, b, 0, next - r.normal);
                r.normal = next;
            }
            if (r.kUp > 0) {
                float u = speed(r, b, 0, r.extension);
                float next = std::max(0.0f, r.bottom - (u + r.bottomBias) / r.kUp);
                push(r, b, 0, next - r.bottom);
                r.bottom = next;
            }
            float load = r.normal + r.bottom;
            if (r.kForward > 0) {
                float slip = speed(r, b, 1, r.forward) - w->omega_ * radius;
                float limit = r.muForward * load;
                float next = math::clamp(r.along - slip / r.kForward, -limit, limit);
                float d = next - r.along;
                push(r, b, 1, d);
                w->omega_ -= d * radius / r.inertia;
                r.along = next;
            }
            if (r.kSide > 0) {
                float slip = speed(r, b, 2, r.side);
                float limit = r.muSide * load;
                float next = math::clamp(r.across - slip / r.kSide, -limit, limit);
                push(r, b, 2, next - r.across);
                r.across = next;
            }
        }
    }

    for (auto* w : wheels_) {
        if (!w->body_ || !w->enabled_) continue;
        WheelCollider::Rows& r = w->rows_;
        if (!std::isfinite(w->omega_)) w->omega_ = 0;
        w->rpm_ = w->omega_ * 60.0f / (2.0f * math::PI);
        w->spin_ = std::fmod(w->spin_ + w->omega_ * dt * math::Rad2Deg, 360.0f);
        if (w->grounded_) {
            w->hit_.force = (r.normal + r.bottom) / dt;
            w->sprungMass_ = gravity > 0 ? w->hit_.force / gravity : 0;
        }
    }
}

} // namespace engine
