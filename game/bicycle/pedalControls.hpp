#pragma once
// The pedal assembly: turns the cranks and pedals with the bicycle's speed, rocks the rider
// when sprinting, and plays the six stunts as timed series of forces and torques.
#include <array>
#include <string>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class RigidBody;
}

namespace game {

class bicycle_code;
class biker_logic_mecanim;
class controlHub;

// One push a stunt gave the bicycle, kept for the ride's replay of what happened.
struct StuntPush {
    enum class Kind { WorldForce, WorldTorque, OwnForce, OwnTorque } kind = Kind::WorldForce;
    engine::Vector3 value;
    double at = 0; // game time
};

class pedalControls : public engine::Behaviour {
public:
    engine::Ref<bicycle_code> linkToBike;
    biker_logic_mecanim* linkToRider = nullptr;
    engine::Transform* pedalLeft = nullptr;
    engine::Transform* pedalRight = nullptr;
    engine::SceneObject* ctrlHub = nullptr;
    controlHub* outsideControls = nullptr;
    float energy = 0;
    engine::Transform* CoM = nullptr;
    engine::Transform* veloMan = nullptr;
    engine::Transform* stuntBike = nullptr;
    bool stuntIsOn = false;
    bool inStunt = false;
    int ready = 0;
    int ismultiplayer = 0;
    int ready2 = 0;

    // The last pushes, oldest overwritten first; pushCount counts every push of the ride.
    std::array<StuntPush, 64> pushes{};
    int pushCount = 0;
    int stuntsDone = 0; // stunts started this ride

    void start() override;
    void update() override;
    void fixedUpdate() override;

    engine::Routine StuntBunnyHope();
    engine::Routine StuntBackFlip360();
    engine::Routine StuntTurnLeft180();
    engine::Routine StuntBunnyShiftRight();
    engine::Routine StuntHoldForOneSecond();
    void StuntManual();
    void startbunny1();
    void EnergyWaste();
    // Starts a stunt by its operation name, as the buttons do; false for an unknown name.
    bool startStunt(const std::string& name);
    void startStuntByName(const std::string& name) { startStunt(name); }
    const engine::MessageTable* messages() const override;

    const StuntPush& push(int i) const { return pushes[static_cast<size_t>(i) % pushes.size()]; }

private:
    void give(StuntPush::Kind kind, engine::Vector3 v);
    engine::Vector3 pedalRightAxis() const;
    engine::RigidBody* stuntBody() const;
    void play(const char* animation);
    engine::Vector3 veloManRest_;
};

} // namespace game
