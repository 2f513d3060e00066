/*
 * Each update turns the pedal stick's travel into the hub's Vertical and the tilt into its
 * Horizontal. The on-screen buttons arrive as messages, and some only set a flag that fixedUpdate
 * acts on at the physics rate: jarruttaa keeps the rear brake on and lataahyppya charges the jump.
 * The bicycle may turn up late, so update keeps looking for it and the handlers that touch it
 * check for it first.
 */
#include "game/bicycle/keyboardControls.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/bicycle/bicycle_code.hpp"
#include "game/bicycle/controlHub.hpp"
#include "game/bicycle/pedalgas.hpp"
#include "game/bike/gyro.hpp"

namespace game {

using namespace engine;

namespace {
// The bar is hidden by moving it far aside, which leaves its object active.
constexpr Vector3 kBarHidden{9990, 0, 0};
}

// The bands are checked from the top with strict limits: a travel of 65 gives 0.9, exactly 80
// still gives 0.9, and 1 or less gives nothing. Only the top band exceeds 1, which pedalControls
// takes as sprinting.
float keyboardControls::pedalling(float s) {
    if (s > 80) return 1.2f;
    if (s > 50) return 0.9f;
    if (s > 30) return 0.7f;
    if (s > 10) return 0.5f;
    if (s > 1) return 0.2f;
    return 0;
}

// Linear in the middle and capped at both ends, with the sign turned round. A tilt of 0.2 gives
// -1, and at 0.4 the line has reached the cap of -2, so the steering doesn't jump there.
float keyboardControls::steering(float g) {
    if (g == 0) return 0;
    if (g >= 0.4f) return -2;
    if (g <= -0.4f) return 2;
    return -5 * g;
}

void keyboardControls::start() {
    Scene& s = scene();
    ctrlHub = s.find("gameScenario");
    outsideControls = ctrlHub ? ctrlHub->getComponent<controlHub>() : nullptr;
    findBike();
    if (SceneObject* stick = s.find("Stick")) kaasupoljin.reset(stick->getComponent<pedalgas>());
    voimaparent = s.find("jumpsliderparent");
    if (SceneObject* o = s.find("jumpslider")) voimaslider = o->getComponent<Slider>();
    showBar(true);
    showBar(false);
}

// The bicycle comes into the scene with the spawner, which may start after this behaviour.
bool keyboardControls::findBike() {
    // Once the bicycle is held the search is skipped, which keeps the call in every update cheap.
    if (pyora) return true;
    const int scene = this->scene().index();
    if (scene >= 6 && scene <= 8) return false; // the race hands its bicycle over
    if (SceneObject* o = this->scene().find("mopo")) {
        pyora.reset(o->getComponent<bicycle_code>());
        mybike.reset(o->getComponent<RigidBody>());
    }
    return static_cast<bool>(pyora);
}

void keyboardControls::showBar(bool on) {
    if (!voimaparent || voimaparent->transform().childCount() == 0) return;
    voimaparent->transform().getChild(0)->setLocalPosition(on ? Vector3{} : kBarHidden);
}

void keyboardControls::update() {
    controlHub* hub = outsideControls;
    if (!hub) return;
    findBike();
    hub->Vertical = pedalling(kaasupoljin ? kaasupoljin->speed : 0.0f);
    // A desktop rider's brake key pulls both levers: the front one too while not pedalling.
    if (jarruttaa == 2 && hub->Vertical == 0) hub->Vertical = -frontBrake;
    float g = 0;
    if (gyroo)
        if (auto* tilt = gyroo->getComponent<gyro>()) g = tilt->gyropower;
    // The keys count only while the tilt reads exactly 0 or there is no reader. Full right makes
    // steerAxis 1, so the tilt is -0.4 and Horizontal becomes 2.
    if (g == 0) g = -keyTilt * desktopSteer();
    hub->Horizontal = steering(g);
}

// The steering keys (the arrows by default) or the left stick, eased like a tilt.
float keyboardControls::desktopSteer() {
    Input& in = input();
    const Bindings& keys = in.bindings;
    // Both keys together cancel to 0, which hands the choice to the stick.
    float target = (keys.held(in, Action::SteerRight) ? 1.0f : 0.0f) - (keys.held(in, Action::SteerLeft) ? 1.0f : 0.0f);
    const float stick = in.getAxisRaw(GamepadAxis::LeftX);
    if (target == 0 && std::fabs(stick) > in.axes.stickDeadZone) target = stick;
    // Centring is quicker than deflecting: full deflection from the middle takes a quarter of a
    // second at 4 per second, the way back a sixth at 6.
    const float rate = target == 0 ? 6.0f : 4.0f;
    steerAxis = math::moveTowards(steerAxis, target, rate * time().deltaTime());
    return steerAxis;
}

void keyboardControls::fixedUpdate() {
    if (lataahyppya == 1) {
        // The slider gets twice the charge, so the limit of 50 shows as 100. Charging from 0 in
        // steps of 2 takes 25 physics steps.
        if (voimaslider) voimaslider->setValueWithoutNotify(2 * hyppyvoimaa);
        if (hyppyvoimaa < 50) hyppyvoimaa += 2;
    }
    if (jarruttaa == 2 && outsideControls) {
        outsideControls->rearBrakeOn = true;
        outsideControls->reverse = false;
        if (bicycle_code* b = pyora.get()) b->isReverseOn = false;
    }
}

void keyboardControls::kaasua() { kaasupaalla = 1; }

// Releases the brake as well as the throttle. Nothing else in this class puts jarruttaa back to 0,
// so a brake begun by jarruu lasts until this message.
void keyboardControls::eikaasua() {
    kaasupaalla = 0;
    if (outsideControls) {
        outsideControls->rearBrakeOn = false;
        outsideControls->reverse = false;
    }
    jarruttaa = 0;
}

void keyboardControls::jarruu() {
    // A press at a standstill is ignored, but a brake already on stays on after the bicycle stops.
    if (bicycle_code* b = pyora.get(); b && b->bikeSpeed > 0) jarruttaa = 2;
}

void keyboardControls::nojaaeteen() {
    nojaaeteennyt = 1;
    nojaataaksenyt = 0;
    keulii = 0;
}

void keyboardControls::nojaataakse() {
    if (bicycle_code* b = pyora.get()) b->keuliinyt = 1;
}

void keyboardControls::einojaa() {
    if (bicycle_code* b = pyora.get()) b->keuliinyt = 0;
}

void keyboardControls::eikaanny() {
    if (outsideControls) outsideControls->Horizontal = 0;
}

void keyboardControls::valmistautuuhyppyyn() {
    showBar(true);
    lataahyppya = 1;
}

// Releases the jump with a force of 1200 times the charge along this object's up direction, so a
// full charge of 50 gives 60000. The push needs the rear wheel on the ground, while the charge,
// slider and bar are reset either way: letting go in the air loses the charge.
void keyboardControls::hyppyvalmis() {
    lataahyppya = 0;
    bicycle_code* b = pyora.get();
    RigidBody* rb = mybike.get();
    if (b && rb && b->coll_rearWheel && b->coll_rearWheel->isGrounded()) {
        b->hyppasi = 1;
        rb->addForce(transform().up() * (600 * 2 * hyppyvoimaa));
    }
    hyppyvoimaa = 0;
    if (voimaslider) voimaslider->setValueWithoutNotify(0);
    showBar(false);
}

void keyboardControls::valmistautuu2() { valmistautuu = 0; }

void keyboardControls::resettii() {
    // Time goes back to normal speed before the garage loads, in case the ride was paused or
    // slowed.
    time().timeScale = 1;
    scenes().loadScene(0);
}

const MessageTable* keyboardControls::messages() const {
    static const MessageTable t = Messages<keyboardControls>()
                                      .on("kaasua", &keyboardControls::kaasua)
                                      .on("eikaasua", &keyboardControls::eikaasua)
                                      .on("jarruu", &keyboardControls::jarruu)
                                      .on("nojaaeteen", &keyboardControls::nojaaeteen)
                                      .on("nojaataakse", &keyboardControls::nojaataakse)
                                      .on("einojaa", &keyboardControls::einojaa)
                                      .on("eikaanny", &keyboardControls::eikaanny)
                                      .on("valmistautuuhyppyyn", &keyboardControls::valmistautuuhyppyyn)
                                      .on("hyppyvalmis", &keyboardControls::hyppyvalmis)
                                      .on("valmistautuu2", &keyboardControls::valmistautuu2)
                                      .on("resettii", &keyboardControls::resettii)
                                      .table;
    return &t;
}

} // namespace game
