#pragma once
// One physics world per Runtime: 3D bodies on Bullet, 2D bodies on Box2D, wheels and agents.
// step() runs once per fixed step: forces, wheels, the solver, poses back to the transforms,
// then contact and trigger callbacks. The same inputs give the same trajectories, bit for bit.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.hpp"

namespace engine {

class Log;
class Behaviour;
class RigidBody;
class Collider;
class WheelCollider;
class SteeringAgent;
class Body2D;
class Collider2D;
class Joint2D;
class Joint;
struct World2D;
struct World2DDeleter {
    void operator()(World2D* w) const;
};

struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};
    Vector2 gravity2D{0, -9.81f};
    int solverIterations = 10;
    int wheelIterations = 8;
    // A contact counts as touching up to this separation (metres).
    float contactSlop = 0.01f;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Log& log, PhysicsSettings settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return settings_; }
    Vector3 gravity() const { return settings_.gravity; }
    void setGravity(Vector3 g);

    void step(float dt);
    // Applies interpolated poses for drawing; alpha 0..1 is how far the frame is past the last step.
    void interpolate(float alpha);

    // The nearest non-trigger collider along the ray within maxDistance.
    bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                 const RaycastQuery& query = {});
    bool raycast(Vector3 origin, Vector3 direction, float maxDistance = 1e30f, const RaycastQuery& query = {}) {
        RaycastHit h;
        return raycast(origin, direction, h, maxDistance, query);
    }

    Log& log() const { return log_; }
    std::int64_t stepCount() const { return steps_; }
    // A hash of the simulated state: position, rotation, velocity and spin of every body, in the
    // order they joined, and each wheel's spin. Equal runs give equal hashes, bit for bit.
    std::uint64_t stateHash() const;
    // Counts of what the world holds, for tests and diagnostics.
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

    // -- used by the components ---------------------------------------------------------------
    void add(RigidBody& b);
    void remove(RigidBody& b);
    void add(Collider& c);
    void remove(Collider& c);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);
    void add(SteeringAgent& a);
    void remove(SteeringAgent& a);
    void add(Joint& j);
    void remove(Joint& j);
    void markDirty() { structureDirty_ = true; }
    // A body's mass, inertia or centre changed: updated in place when its shape still fits.
    void refreshBody(RigidBody& b);
    void rebuildBody(RigidBody& b);
    // Puts the body's solver side to sleep or wakes it, as the body says.
    void applySleep(RigidBody& b);
    // Whether Bullet may put the body's solver side to rest, as the body says; wakes it if not.
    void applyRest(RigidBody& b);
    // A resting body the game disturbed takes part in the step again, and so do those it rests on.
    void wakeFromRest(RigidBody& b);
    // Starts the body's watch for stillness over.
    void restartRest(RigidBody& b);
    // One step of that watch, after the step moved the body.
    void judgeRest(RigidBody& b);
    void colliderChanged(Collider& c);
    // Brings the solver in line with the components now (done before every step and query).
    void flush();
    // The same, skipping the check for changed parents: for reads between steps.
    void settle() {
        if (structureDirty_) rebuild();
    }
    World2D& world2D();

private:
    struct Impl;
    struct Pair {
        Collider* a;
        Collider* b;
        std::uint64_t key;
        bool trigger;
        bool operator<(const Pair& o) const { return key < o.key; }
        bool operator==(const Pair& o) const { return key == o.key; }
    };
    void rebuild();
    bool castRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, const RaycastQuery& query);
    void syncFromTransforms(float dt);
    void integrateForces(float dt);
    void solveWheels(float dt);
    void writeBack(float dt);
    void step2D(float dt);
    void collectPairs();
    void dispatch();
    void sendEnter(const Pair& p);
    void sendExit(const Pair& p);
    // Joints live in Bullet only while their bodies do: taken out before bodies are rebuilt or
    // removed, put back once they stand again.
    void attachJoints();
    void detachJoints();
    void forgetJoint(Joint& j);

    Log& log_;
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<World2D, World2DDeleter> world2D_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    std::vector<SteeringAgent*> agents_;
    std::vector<Joint*> joints_;
    std::vector<Pair> pairs_, previousPairs_;
    std::vector<Collision> scratch_;
    // Reused by the contact callbacks so that a warm ride allocates nothing when things touch.
    std::vector<Pair> begins_, ends_;
    std::vector<Behaviour*> told_;
    Collision metA_, metB_;
    std::vector<Collider*> solidsScratch_, triggersScratch_;
    std::uint64_t nextId_ = 1;
    std::int64_t steps_ = 0;
    bool structureDirty_ = true;
    // hierarchyVersion() when the colliders' parent chains were last checked.
    std::uint64_t seenHierarchy_ = ~std::uint64_t{0};
};

} // namespace engine
