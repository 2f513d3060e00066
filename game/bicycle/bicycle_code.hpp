#pragma once
// The bicycle: a rigid body on two wheel colliders driven from the control hub. Each step it
// sets the torques, brakes, steering and grip, moves the centre-of-mass marker for the rider's
// weight and keeps the wheelie angle that tilts the visible frame, counts the wheelie distance
// and pays it in coins. Each frame it shows the angle, ends an over-rotated ride and plays the
// pedalling sounds.
#include "engine/core/Quaternion.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class RigidBody;
class Slider;
class Text;
class UiImage;
class WheelCollider;
} // namespace engine

namespace game {

class controlHub;
class pedalControls;
class cyclesound;

class bicycle_code : public engine::Behaviour {
public:
    // -- set on the object ----------------------------------------------------------------------
    engine::WheelCollider* coll_frontWheel = nullptr;
    engine::WheelCollider* coll_rearWheel = nullptr;
    engine::Transform* meshFrontWheel = nullptr;
    engine::Transform* meshRearWheel = nullptr;
    engine::Transform* CoM = nullptr;
    float normalCoM = -0.6f;
    engine::Transform* rearPendulumn = nullptr; // the swing arm, optional
    engine::Transform* steeringWheel = nullptr; // handlebar and fork
    engine::Transform* suspensionFront_down = nullptr;
    engine::Transform* mainparenttii = nullptr; // the visible frame, tilted by the wheelie
    float frontBrakePower = 100;
    float LegsPower = 10;
    float airRes = 4;
    // Asset of the floating coin text; the content names it.
    std::string coinprefab = "coinprefab";

    // -- state ----------------------------------------------------------------------------------
    bool isFrontWheelInAir = true;
    float stiffPowerGain = 0;
    float tmpMassShift = 0;
    bool crashed = false;
    int keuliinyt = 0;
    int normalFrontSuspSpring = 0, normalRearSuspSpring = 0;
    bool forgeBlocked = true;
    float baseDistance = 0;
    float tempMaxWheelAngle = 0;
    engine::Vector3 wheelCCenter;
    engine::RaycastHit hit;
    engine::SceneObject* ctrlHub = nullptr;
    controlHub* outsideControls = nullptr;
    float frontWheelAPD = 0;
    engine::SceneObject* pedals = nullptr;
    pedalControls* linkToStunt = nullptr;
    bool rearPend = false;
    engine::Quaternion deltaRotation1;
    float bikeSpeed = 0;
    bool isReverseOn = false;
    float Wheelie = 0;
    engine::SceneObject* sound1 = nullptr;
    engine::Vector3 eturenkaanpaikka;
    engine::Slider* anglee = nullptr;
    engine::UiImage* angleecolor = nullptr;
    engine::Transform* eturenkaanpaikka2 = nullptr;
    engine::Text* currentwheelie = nullptr;
    float mytime = 0;
    int eturengasoliylhaal = 0;
    int coins = 0;
    float myrecord = 0;
    engine::Text* cointext = nullptr;
    engine::Text* recordtext = nullptr;
    engine::Vector3 eturenkaanalkupaikka;
    int wheeliearvo = 30;
    int speedarvo = 30;
    engine::Transform* eturenkaanpaikka2b = nullptr;
    int ilmassa = 0;
    int hyppasi = 0;
    int hyppylaskuri = 0;
    float omaaika = 0;
    int ismultiplayer = 0;

    // How long the rider is seen falling before an obstacle crash ends the ride (seconds).
    float crashMenuDelay = 2.0f;
    // Below this speed (km/h) with nothing pressed the rider's foot holds the bicycle.
    float standstillSpeed = 3.0f;
    // The ride ended: the menu is up and the bicycle is on its way out.
    bool rideOver = false;

    // -- what this ride did, for its end screen -------------------------------------------------
    enum class End { OverTheTop, Crash, RoadEnd };
    float rideSeconds = 0;
    float rideDistance = 0; // metres ridden
    float bestWheelie = 0;  // the longest wheelie paid in this ride, metres
    int coinsAtStart = 0;
    int hiddenAtStart = 0;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void onTriggerEnter(engine::Collider& other) override;

    void ApplyLocalPositionToVisuals(engine::WheelCollider* wheel);
    void RearSuspensionRestoration();
    void FrontSuspensionRestoration(int sprWeakness);
    // The single-player game over: menu, interstitial, time stopped, the ride's objects removed.
    void gameOver();
    // The same, with why the ride ended: the end window's title and the ride's figures.
    void endRide(End why);
    std::string endFigures() const;
    static const char* endTitle(End why);
    const engine::MessageTable* messages() const override;

    engine::RigidBody* body() const { return body_; }

private:
    void comFollows();
    void payWheelie();
    void showRecord();
    engine::Routine crashThenGameOver();
    engine::RigidBody* body_ = nullptr;
    cyclesound* sound_ = nullptr;
    bool crashPending_ = false;
    bool restartHandled_ = false;
    engine::Vector3 lastAt_;
};

} // namespace game
