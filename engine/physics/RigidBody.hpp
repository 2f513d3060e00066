#pragma once
// A simulated body. It starts at its transform's pose; after each step the world writes the new
// pose back to the transform. A kinematic body follows its transform (or movePosition /
// moveRotation) and pushes dynamic bodies out of its way. Bodies never fall asleep by themselves
// (the game drives them) unless they are let rest when still; one is put to sleep when asked.
#include <cstdint>

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class PhysicsWorld;
struct BodyData;

class RigidBody : public Component {
public:
    ~RigidBody() override;

    // -- settings ------------------------------------------------------------------------------
    float mass() const { return mass_; }
    void setMass(float kg); // 0 makes the body static
    float drag() const { return drag_; }
    void setDrag(float d); // velocity shrinks by 1 / (1 + drag * dt) each step
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    // A parked body stands out of the simulation: it keeps the pose it had, at rest, and does not
    // follow its transform, which costs nothing a step. It is for kinematic parts that nothing
    // touches and whose pose matters only from a later moment (a seated rider's limbs, until he
    // falls). Unparked, it takes its transform's pose at once.
    bool parked() const { return parked_; }
    void setParked(bool on);
    BodySmoothing interpolation() const { return interpolation_; }
    void setInterpolation(BodySmoothing i) { interpolation_ = i; }
    BodyLocks constraints() const { return constraints_; }
    void setConstraints(BodyLocks c);
    bool freezeRotation() const { return (constraints_ & BodyLocks::FreezeRotation) == BodyLocks::FreezeRotation; }
    void setFreezeRotation(bool on);

    // Centre of mass in the body's own space. Until it is set it follows the colliders. Moving it
    // keeps the inertia tensor as it was.
    Vector3 centerOfMass() const {
        settle();
        return centerOfMass_;
    }
    void setCenterOfMass(Vector3 local);
    void resetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments in the body's own axes, kg·m². Until set, computed from the colliders.
    Vector3 inertiaTensor() const {
        settle();
        return inertia_;
    }
    void setInertiaTensor(Vector3 moments);
    void resetInertiaTensor();

    // -- state ---------------------------------------------------------------------------------
    Vector3 velocity() const { return velocity_; }
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const { return angularVelocity_; } // rad/s, world axes
    void setAngularVelocity(Vector3 w);
    // The simulated pose of the object (not interpolated). When the game has moved the object
    // since the last step, that pose is the body's from then on, even before a step has run.
    Vector3 position() const {
        followMovedTransform();
        return position_;
    }
    Quaternion rotation() const {
        followMovedTransform();
        return rotation_;
    }
    void setPosition(Vector3 p); // a teleport
    void setRotation(Quaternion q);
    // Kinematic: reach this pose by the end of the next step, pushing others. Dynamic: a teleport.
    void movePosition(Vector3 p);
    void moveRotation(Quaternion q);
    Vector3 pointVelocity(Vector3 worldPoint) const;

    // -- forces --------------------------------------------------------------------------------
    void addForce(Vector3 f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 f, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vector3 t, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

    void onCreated() override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onComponentDestroy() override;

    // -- the solver's view (wheels use it between the force and the contact phases) ------------
    // Velocity change along `dir` at `point` per unit impulse there.
    float inverseMassAlong(Vector3 point, Vector3 dir) const;
    // Applies an impulse at once, as the contact solver would.
    void applyImpulseNow(Vector3 impulse, Vector3 point);
    float inverseMass() const { return invMass_; }
    bool registered() const { return registered_; }
    bool isDynamic() const { return registered_ && !kinematic_ && mass_ > 0; }

    // Set aside: the body keeps its place in the world, but the step and the rays pass it by (no
    // gravity, forces, contacts, hits or cost) until it is woken; a push does not wake it. For a
    // body that waits a while out of the game (a vehicle in a pool): leaving the world and coming
    // back would build it anew each time.
    void sleep();
    void wakeUp();
    bool isSleeping() const { return asleep_; }

    // Let rest: a dynamic body that has stayed still for a few seconds (moved less than
    // kRestDrift and turned less than kRestTilt in each of kRestWindow steps), with every body
    // jointed to it or lying against it still too, rests until a moving body comes near it or
    // the game pushes, speeds or moves it. Resting, it costs the step nothing: no gravity,
    // contacts or joints are solved for it. Still is judged on the pose, not the speed: limbs
    // lying on their joints tremble at a fair angular speed and go nowhere. For loose things
    // that settle (a fallen rider's limbs); vehicles the game drives stay awake, as every body
    // does unless told.
    void setRestsWhenStill(bool on);
    bool restsWhenStill() const { return restsWhenStill_; }
    bool isResting() const { return resting_; }
    static constexpr int kRestWindow = 50;     // steps (a second)
    static constexpr float kRestDrift = 0.05f; // m
    // Far stricter than Bullet's own thresholds (0.8 m/s, 1 rad/s): nothing that visibly moves
    // is stopped, and a rider's trembling limbs still rest within seconds of coming down.
    static constexpr float kRestTilt = 15.0f; // degrees

private:
    friend class PhysicsWorld;
    // Builds what the world still owes this body, so that reads see its colliders.
    void settle() const;
    // A dynamic body whose transform the game moved takes that pose as a teleport, so that reads
    // and pose requests made before the next step start from where the object now is.
    void followMovedTransform() const;
    void showRequestedPose();
    // The game moved or turned the object since the world last wrote its pose.
    bool transformMoved() const;
    bool accept(Vector3 v, const char* what);
    bool accept(Quaternion q, const char* what);
    void changed();
    Vector3 linearFactor() const;
    Vector3 angularFactor() const;
    Vector3 mulInvInertia(Vector3 v) const;

    float mass_ = 1.0f, drag_ = 0.0f, angularDrag_ = 0.05f;
    bool useGravity_ = true, kinematic_ = false, asleep_ = false;
    bool parked_ = false, unparked_ = false;
    bool restsWhenStill_ = false, resting_ = false;
    bool still_ = false; // the last window of steps found it still
    int restSteps_ = 0;  // steps into the window
    Vector3 restFrom_;   // the pose the window started at
    Quaternion restTurn_;
    BodySmoothing interpolation_ = BodySmoothing::None;
    BodyLocks constraints_ = BodyLocks::None;
    Vector3 centerOfMass_, inertia_{1, 1, 1};
    bool customCenter_ = false, customInertia_ = false;

    // Simulated state, mirrored from the solver after each step.
    Vector3 position_, velocity_, angularVelocity_;
    Vector3 preVelocity_, preAngularVelocity_; // as they were before the contact solver
    Quaternion rotation_;
    float invMass_ = 1.0f;
    float invInertiaWorld_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Forces gathered since the last step, as velocity changes per second and at once.
    Vector3 linearAccel_, angularAccel_, linearKick_, angularKick_;
    // A pose the game asked for, taken at the next step.
    bool poseRequested_ = false;
    std::uint32_t sleptAt_ = 0; // the transform's version when a sleeping body was last placed
    Vector3 requestedPosition_;
    Quaternion requestedRotation_;
    // The transform pose the world wrote last; a different one means the game moved the object.
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
    Vector3 previousPosition_;
    Quaternion previousRotation_;

    bool registered_ = false;
    std::uint64_t id_ = 0;
    BodyData* data_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

} // namespace engine
