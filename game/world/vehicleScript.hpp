#pragma once
// Lane traffic, the one kind of car that drives on wheel physics: it steers its wheel colliders
// towards the nearest waypoint of its lane ahead of it, eases off the throttle in sharp turns,
// brakes to a halt for good when no waypoint lies ahead, and goes once 200 from the bike.
// `vehiclePlayerScript` is the drivable car on the same axles, steered by the input axes.
#include <string>
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class ParticleSystem;
class Transform;
class WheelCollider;
} // namespace engine

namespace game {

struct AxleInfo {
    engine::WheelCollider* leftWheel = nullptr;
    engine::WheelCollider* rightWheel = nullptr;
    bool motor = false;
    bool steering = false;
};

// Steered axles get the angle, driven axles the torques; each wheel's first child is put where
// its collider says the wheel is.
void driveAxles(std::vector<AxleInfo>& axles, float steering, float motorTorque, float brakeTorque);

class vehicleScript : public engine::Behaviour {
public:
    std::vector<engine::SceneObject*> targetsWPList;
    engine::SceneObject* mostClosestGO = nullptr;
    float mostClosestDist = 150;
    std::string nameWP_GO = "laneR1";
    int motorPower = 0;
    int standardMotorPower = 500;
    int brakePower = 0;
    int standardBrakePower = 1000;
    engine::Ref<engine::SceneObject> playerDriver;
    std::vector<AxleInfo> axleInfos;
    float maxSteeringAngle = 30;
    engine::Ref<engine::SceneObject> targetWP;
    float steering = 0;
    float angle = 0;
    engine::Vector3 dir;

    void start() override;
    void fixedUpdate() override;
    void scanNext();

    // Torque for a steering angle: sharper turns drive slower.
    static int torqueFor(int standard, float steering);
    // Bearing of `target` in degrees in the frame of `self`: 0 straight ahead, ±180 behind.
    static float bearing(const engine::Transform& self, engine::Vector3 target);

private:
    void collectWaypoints();
};

class vehiclePlayerScript : public engine::Behaviour {
public:
    std::vector<AxleInfo> axleInfos;
    float maxMotorTorque = 400;
    float maxSteeringAngle = 30;
    engine::ParticleSystem* dustGenerator = nullptr;

    void fixedUpdate() override;
};

} // namespace game
