#pragma once
// The records a bike template fills in for its BikeControl: surfaces, visual bodies, gearbox,
// wheels, engine sounds and wheel dust. Plain data; every default is written here.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Quaternion.hpp"

namespace engine {
class AudioSource;
class Collider;
class Transform;
class WheelCollider;
} // namespace engine

namespace game {

// One kind of ground the wheels react to, matched by the tag of the collider they touch.
struct HitGround {
    std::string tag = "street";
    bool grounded = false;       // this surface rolls with noise and dust
    engine::ClipPtr brakeSound;  // skid
    engine::ClipPtr groundSound; // rolling
    engine::Color brakeColor = engine::Color::white();
};

struct BikeSetting {
    std::vector<HitGround> hitGround;
    engine::Transform* MainBody = nullptr;  // pitched by Wheelie
    engine::Transform* MainBody2 = nullptr; // pitched by Endo, yawed in a drift
    engine::Transform* bikeSteer = nullptr; // fork; its rest pitch is keulakulma

    float maxWheelie = 40;
    float speedWheelie = 30;
    float speedWheelie2 = 30;
    float bikePower = 120;
    float shiftPower = 150;
    float brakePower = 8000;
    float shiftDownRPM = 1500;
    float shiftUpRPM = 4000;
    float idleRPM = 700;
    float stiffness = 1;
    bool automaticGear = true;
    // Index 0 is reverse.
    std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};
    float LimitBackwardSpeed = 60;
    float LimitForwardSpeed = 220;
};

struct ConnectWheel {
    engine::Transform* wheelFront = nullptr;
    engine::Transform* wheelBack = nullptr;
    engine::Transform* AxleFront = nullptr;
    engine::Transform* AxleBack = nullptr;
};

struct WheelSetting {
    float Radius = 0.3f;
    float Weight = 1000;
    float Distance = 0.2f; // axle travel up and down from its rest height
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
    // Template path of the wheel dust; empty means no dust.
    std::string brakeParticlePrefab;
};

// Built at creation, one per wheel: 0 front, 1 rear.
struct WheelComponent {
    engine::Transform* wheel = nullptr;
    engine::Transform* axle = nullptr;
    engine::WheelCollider* collider = nullptr;
    engine::Vector3 startPos;
    float rotation = 0;
    float maxSteer = 0;
    bool drive = false;
    float pos_y = 0;
    // The wheel mesh's own collider, which takes over when the rider has fallen.
    engine::Collider* meshCollider = nullptr;
};

} // namespace game
