#pragma once
// The ride camera on "Main Camera": follows the bike beside its line of travel, shows the speed
// and takes the on-screen buttons (throttle, brake, lean intents, gears, tricks, bike reset).
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class RigidBody;
class Text;
class UiImage;
} // namespace engine

namespace game {

class BikeControl;

struct BikeUI {
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::UiImage> barShiftGUI;
};

class BikeCamera : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;   // the bike, "mopo"
    engine::Ref<engine::SceneObject> BikerMan; // the rider, "Player"
    engine::Ref<BikeControl> bikeScript;
    engine::RigidBody* myRigidbody = nullptr;
    BikeUI bikeUI;
    float restTime = 0;
    int maa = 0;
    float xarvo = 0, yarvo = 0, zarvo = 0;
    int camshaftmaara = 0;

    void start() override;
    void update() override;

    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount);
    void BikeShift(int shifting);
    void BikeShift2(int shifting2);
    void gearupp();
    void geardownn();
    void checkpauke();
    void BikeStunt();
    void BikeStuntnew(const std::string& numbers);
    void RestBike();
    const engine::MessageTable* messages() const override;

private:
    engine::Routine findparts();
    void lookupAgain();
};

} // namespace game
