#pragma once
// Fills the control hub from the pedal stick's speed and the tilt, and serves the on-screen
// buttons: brake, the wheelie pose, a charged jump and the way back to the garage.
#include "engine/scene/Component.hpp"

namespace engine {
class RigidBody;
class Slider;
} // namespace engine

namespace game {

class bicycle_code;
class controlHub;
class gyro;
class pedalgas;

class keyboardControls : public engine::Behaviour {
public:
    engine::SceneObject* gyroo = nullptr; // carries the tilt reader, when the scene has one
    engine::SceneObject* ctrlHub = nullptr;
    controlHub* outsideControls = nullptr;
    int keulii = 0, nojaaeteennyt = 0, nojaataaksenyt = 0;
    int kaasupaalla = 0;
    engine::Ref<bicycle_code> pyora;
    int valmistautuu = 0;
    engine::Ref<engine::RigidBody> mybike;
    engine::Ref<pedalgas> kaasupoljin;
    int jarruttaa = 0;
    int lataahyppya = 0;
    float hyppyvoimaa = 0;
    engine::SceneObject* voimaparent = nullptr;
    engine::Slider* voimaslider = nullptr;

    // The desktop's tilt: the steering axis (Left/Right, the gamepad's left stick) read as
    // this much tilt at full deflection, so a full press steers fully.
    float keyTilt = 0.4f;
    float steerAxis = 0;
    // How hard the brake button pulls the front brake (the hub's Vertical below 0).
    float frontBrake = 1.0f;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    void kaasua();
    void eikaasua();
    void jarruu();
    void nojaaeteen();
    void nojaataakse();
    void einojaa();
    void eikaanny();
    void valmistautuuhyppyyn();
    void hyppyvalmis();
    void valmistautuu2();
    void resettii();
    const engine::MessageTable* messages() const override;

    // Pedalling from stick travel, steering from tilt, as the tables have them.
    static float pedalling(float stickSpeed);
    static float steering(float tilt);

private:
    bool findBike();
    float desktopSteer();
    void showBar(bool on);
};

} // namespace game
