#pragma once
// Steers its object over the ground towards a destination: no navigation mesh, just the ground
// plane (or the ground found below it). It accelerates up to speed, turns at angularSpeed, and
// slows to a stop at stoppingDistance from the destination.
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class PhysicsWorld;

class SteeringAgent : public Component {
public:
    float speed = 3.5f;            // m/s
    float acceleration = 8.0f;     // m/s²
    float angularSpeed = 120.0f;   // degrees per second
    float stoppingDistance = 0.0f; // m
    float baseOffset = 0.0f;       // height of the object above the ground it stands on
    bool followGround = true;      // keep to the collider below it; else keep its own height
    bool isStopped = false;

    ~SteeringAgent() override;

    bool setDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    // Moves there at once, keeping the destination.
    void warp(Vector3 position);
    void resetPath() { hasPath_ = false; }

    void onCreated() override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onComponentDestroy() override;

private:
    friend class PhysicsWorld;
    void stepAgent(float dt);
    Vector3 destination_, velocity_;
    bool hasPath_ = false;
    PhysicsWorld* world_ = nullptr;
};

} // namespace engine
