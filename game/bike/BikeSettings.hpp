#pragma once
// The records a bike template fills in for its BikeControl: surfaces, visual bodies, gearbox,
// wheels, engine sounds and wheel dust. Plain data; every default is written here.
//
// Units: speeds are the HUD's km/h, which are the body's speed in m/s times 3; angles are
// degrees; torques N·m; lengths m; masses kg; engine speeds rpm (turns per minute).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/physics/WheelCollider.hpp"

namespace engine {
class AudioSource;
class Collider;
class Transform;
} // namespace engine

namespace game {

// One kind of ground the wheels react to, matched by the tag of the collider they touch.
struct HitGround {
    std::string tag = "street";                        // the collider's tag
    bool grounded = false;                             // this surface rolls with noise and dust
    engine::ClipPtr brakeSound;                        // skid
    engine::ClipPtr groundSound;                       // rolling
    engine::Color brakeColor = engine::Color::white(); // of the dust, linear RGBA 0..1
};

struct BikeSetting {
    std::vector<HitGround> hitGround;
    engine::Transform* MainBody = nullptr;  // pitched by Wheelie
    engine::Transform* MainBody2 = nullptr; // pitched by Endo, yawed in a drift
    engine::Transform* bikeSteer = nullptr; // fork; its rest pitch is keulakulma

    float maxWheelie = 40;     // degrees: the highest the front is held up
    float speedWheelie = 30;   // degrees/s per unit of tilt: the wheelie rate at 50 km/h
    float speedWheelie2 = 30;  // degrees/s per unit of tilt: the endo rate at 50 km/h
    float bikePower = 120;     // N·m at the engine, before the gear ratio and the efficiency
    float shiftPower = 150;    // N·m at the engine while the rider pulls a wheelie
    float brakePower = 8000;   // N·m on a braking wheel
    float shiftDownRPM = 1500; // rpm of the engine: the automatic box shifts down below it
    float shiftUpRPM = 4000;   // rpm of the engine: the automatic box shifts up above it
    float idleRPM = 700;       // rpm of the engine in neutral
    float stiffness = 1;       // times the tyres' friction curves; no unit
    bool automaticGear = true; // the box shifts by itself
    // Engine turns per wheel turn, no unit. Index 0 is reverse.
    std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};
    float LimitBackwardSpeed = 60; // km/h in reverse
    float LimitForwardSpeed = 220; // km/h forward; the ride sets it to the bike's top speed as built
};

struct ConnectWheel {
    engine::Transform* wheelFront = nullptr;
    engine::Transform* wheelBack = nullptr;
    engine::Transform* AxleFront = nullptr;
    engine::Transform* AxleBack = nullptr;
};

struct WheelSetting {
    float Radius = 0.3f;   // m
    float Weight = 1000;   // kg: the wheel collider's mass, which sets its spin inertia
    float Distance = 0.2f; // m: the drawn axle's travel up and down from its rest height
};

// What both of a bike's wheel colliders get when the bike is made; the tyres' stiffness is
// BikeSetting's and follows the slip during the ride.
struct WheelColliderSetting {
    float suspensionDistance = 0.5f;                       // m of travel, fully compressed to fully extended
    engine::JointSpring suspensionSpring{.spring = 350000, // N/m
                                         .damper = 45000,  // N·s/m
                                         .targetPosition = 0.9f};
    // Slips are the tyre's own (no unit); values are shares of the load.
    engine::WheelFrictionCurve forwardFriction{.extremumSlip = 0.4f, .asymptoteSlip = 0.8f, .asymptoteValue = 0.5f};
    engine::WheelFrictionCurve sidewaysFriction{.extremumSlip = 0.2f, .asymptoteSlip = 0.5f, .asymptoteValue = 0.75f};
};

struct BikeWheels {
    ConnectWheel wheels;
    WheelSetting setting;
};

struct BikeSounds {
    engine::AudioSource* IdleEngine = nullptr;
    engine::AudioSource* LowEngine = nullptr;
    engine::AudioSource* HighEngine = nullptr;
    engine::AudioSource* switchGear = nullptr;
};

struct BikeParticles {
    std::string brakeParticlePrefab; // template path of the wheel dust; empty means no dust
};

// Built at creation, one per wheel: 0 front, 1 rear.
struct WheelComponent {
    engine::Transform* wheel = nullptr; // the drawn wheel, spun by the collider's rpm
    engine::Transform* axle = nullptr;  // the drawn axle, moved with the suspension
    engine::WheelCollider* collider = nullptr;
    engine::Vector3 startPos; // m: the axle's rest place in its parent
    float rotation = 0;       // degrees the drawn wheel has turned
    float maxSteer = 0;       // degrees
    bool drive = false;       // the engine drives it
    float pos_y = 0;          // m: the collider's rest height in the bike
    // The wheel mesh's own collider, which takes over when the rider has fallen.
    engine::Collider* meshCollider = nullptr;
};

} // namespace game
