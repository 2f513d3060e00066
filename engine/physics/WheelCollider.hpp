#pragma once
// A wheel on a ray: suspension, tyre grip and a spinning wheel that push the parent body.
// The model is described at the top of WheelCollider.cpp.
#include "engine/physics/Collider.hpp"

namespace engine {

struct JointSpring {
    float spring = 35000.0f;     // N/m
    float damper = 4500.0f;      // N·s/m
    float targetPosition = 0.5f; // 0 = fully extended, 1 = fully compressed: where the spring rests
};

// Grip against slip: rises straight to the extremum, falls to the asymptote, then stays.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    float evaluate(float slip) const;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;       // suspension force, N
    float forwardSlip = 0; // positive while braking, negative while spinning up
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelCollider : public Collider {
public:
    Vector3 center; // in the object's own space
    float radius = 0.5f;
    float mass = 20.0f;              // of the wheel: sets its spin inertia, 0.5 * mass * radius²
    float wheelDampingRate = 0.25f;  // N·m·s of spin lost to the bearing
    float suspensionDistance = 0.3f; // travel, from fully compressed to fully extended
    JointSpring suspensionSpring;
    float forceAppPointDistance = 0.0f; // tyre forces act this far above the wheel's lowest point
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0.0f; // N·m, positive drives forward
    float brakeTorque = 0.0f; // N·m, never negative
    float steerAngle = 0.0f;  // degrees about the wheel's up, positive turns right

    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& out) const;
    // Where to draw the wheel: centre on the suspension, turned by steering and spin.
    void getWorldPose(Vector3& position, Quaternion& rotation) const;
    // The share of the body's weight this wheel carried in the last step, kg.
    float sprungMass() const { return sprungMass_; }

private:
    friend class PhysicsWorld;
    friend struct WheelSolver;
    void join(PhysicsWorld& world) override;
    void leave(PhysicsWorld& world) override;

    float omega_ = 0, rpm_ = 0, spin_ = 0, sprungMass_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
    float hubOffset_ = 0; // hub below the wheel's centre along its up, after the last step

    // One step's rows, kept between the solver's iterations.
    struct Rows {
        Vector3 up, forward, side, at;
        // What the suspension row measures: the speed at which the hub leaves the ground, the
        // relative velocity along the contact normal over the normal's share of the wheel's up.
        Vector3 extension;
        // Lever arms from the bodies' centres of mass, and the velocity change per unit impulse
        // along up, forward and side (linear and angular), taken once per step.
        Vector3 armBody, armGround;
        Vector3 linBody[3], angBody[3], linGround[3], angGround[3];
        // arm x direction for the suspension's extension, forward and side, per body.
        Vector3 turnBody[3], turnGround[3];
        float compression = 0;
        float inertia = 1;
        float kUp = 0, kForward = 0, kSide = 0;
        float gamma = 0, bias = 0, bottomBias = 0;
        float normal = 0, bottom = 0, along = 0, across = 0, brake = 0;
        float muForward = 0, muSide = 0;
        RigidBody* ground = nullptr;
    } rows_;
};

} // namespace engine
