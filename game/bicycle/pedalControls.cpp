/*
 * Turns the crank and pedals with the bicycle's speed, sways the bicycle with the inputs and
 * performs the stunts. start() links the hub, bicycle and rider; fixedUpdate() then either pedals
 * and stores energy or lets EnergyWaste() run it down. Stunts are routines started by keys, by
 * name or by message: each plays a rider animation through play() and sends timed pushes through
 * give(), which logs them and applies them to one body. stuntIsOn and inStunt mark a flip or turn
 * in progress.
 */
#include "game/bicycle/pedalControls.hpp"

#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "game/bicycle/bicycle_code.hpp"
#include "game/bicycle/biker_logic_mecanim.hpp"
#include "game/bicycle/controlHub.hpp"

namespace game {

using namespace engine;

void pedalControls::start() {
    if (scene().index() == 0) {
        scene().destroy(this);
        return;
    }
    const int index = scene().index();
    ready = 1;
    ctrlHub = scene().find("gameScenario");
    outsideControls = ctrlHub ? ctrlHub->getComponent<controlHub>() : nullptr;
    // In these scenes no bicycle or rider is linked here, so speed reads as 0 and play() does
    // nothing unless a rider is set elsewhere.
    if (index >= 6 && index <= 8) {
        ismultiplayer = 1;
    } else {
        // The bicycle this assembly belongs to; "mopo" once the spawner has named it.
        bicycle_code* own = object().getComponentInParent<bicycle_code>();
        if (!own)
            if (SceneObject* m = scene().find("mopo")) own = m->getComponent<bicycle_code>();
        linkToBike.reset(own);
        if (own)
            if (Transform* rider = own->transform().findInDescendants("char_anim"))
                linkToRider = rider->object().getComponent<biker_logic_mecanim>();
    }
    // The sideways offset in fixedUpdate() is added to this saved place each step; adding it to
    // the current place would make it pile up.
    if (veloMan) veloManRest_ = veloMan->localPosition();
    invoke([this] { ready2 = 1; }, 10.0f);
}

void pedalControls::update() {
    // The stunts' keys and pad buttons, as the player bound them; the canvas's stunt buttons
    // answer only to the pointer, so a pad press starts a stunt once.
    const Input& in = input();
    const Bindings& keys = in.bindings;
    // Stunts started by key are not counted in stuntsDone; startbunny1() and startStunt() do count
    // theirs.
    if (keys.pressed(in, Action::StuntHop)) startRoutine(StuntBunnyHope());
    if (keys.pressed(in, Action::StuntFlip)) startRoutine(StuntBackFlip360());
    if (keys.pressed(in, Action::StuntTurn)) startRoutine(StuntTurnLeft180());
    if (keys.pressed(in, Action::StuntHopRight)) startRoutine(StuntBunnyShiftRight());
    if (keys.pressed(in, Action::StuntHold)) startRoutine(StuntHoldForOneSecond());
    if (keys.pressed(in, Action::StuntManual)) StuntManual();
}

void pedalControls::fixedUpdate() {
    bicycle_code* bike = linkToBike.get();
    const float horizontal = outsideControls ? outsideControls->Horizontal : 0.0f;
    if (ready != 1) return;
    const float V = outsideControls ? outsideControls->Vertical : 0.0f;
    const float speed = bike ? bike->bikeSpeed : 0.0f;
    if (V > 0) {
        const float turn = 0.25f * speed;
        transform().rotate(Vector3::right(), turn);
        if (pedalRight) pedalRight->rotate(Vector3::right(), turn);
        if (pedalLeft) pedalLeft->rotate(Vector3::right(), -turn);
        // Fills by 0.01 a step while EnergyWaste() drains 0.1, so a store built over 1000 steps is
        // gone in about 100.
        if (energy < 10) energy += 0.01f;
        if (CoM) {
            Vector3 m = CoM->localPosition();
            // The roll uses the offset left by the previous step. In a sprint that offset runs
            // from -0.02 to 0.02 as the crank's rotation component goes from 0 to 1 in size, which
            // rolls the bicycle between -4 and 4 degrees.
            if (veloMan && m.x >= -0.1f && m.x <= 0.1f) {
                Vector3 e = veloMan->localEulerAngles();
                veloMan->setLocalEulerAngles({e.x, e.y, 200 * m.x});
            }
            // Standing on the pedals to sprint rocks the bicycle from side to side.
            m.x = V > 1 ? std::fabs(transform().localRotation().x) / 25 - 0.02f : 0.0f;
            CoM->setLocalPosition(m);
        }
    } else {
        EnergyWaste();
    }
    if (veloMan) veloMan->setLocalPosition({veloManRest_.x + horizontal / 10, veloManRest_.y, veloManRest_.z});
}

// Lets the crank run on after pedalling stops, slowing as energy falls: at speed 20 it turns 5 a
// step with energy 10 and 3.5 with energy 4. At 0 energy it stands still.
void pedalControls::EnergyWaste() {
    if (energy <= 0) return;
    const float speed = linkToBike ? linkToBike->bikeSpeed : 0.0f;
    const float turn = 0.25f * (speed - (10 - energy));
    transform().rotate(Vector3::right(), turn);
    if (pedalRight) pedalRight->rotate(Vector3::right(), turn);
    if (pedalLeft) pedalLeft->rotate(Vector3::right(), -turn);
    energy -= 0.1f;
}

// A stuntBike, when set, takes the pushes in place of the linked bicycle, even if it has no body.
RigidBody* pedalControls::stuntBody() const {
    if (stuntBike) return stuntBike->object().getComponent<RigidBody>();
    return linkToBike ? linkToBike->body() : nullptr;
}

// Spinning the crank about its own right axis leaves that axis unchanged, so it stays usable as a
// world direction for the WorldTorque pushes.
Vector3 pedalControls::pedalRightAxis() const { return transform().right(); }

// Keeps the latest pushes in a ring: pushCount counts them all, and its remainder picks the slot
// to overwrite. The push is logged even when there is no body to receive it.
void pedalControls::give(StuntPush::Kind kind, Vector3 v) {
    pushes[static_cast<size_t>(pushCount) % pushes.size()] = {kind, v, time().time()};
    ++pushCount;
    RigidBody* rb = stuntBody();
    if (!rb) return;
    switch (kind) {
    case StuntPush::Kind::WorldForce: rb->addForce(v); break;
    case StuntPush::Kind::WorldTorque: rb->addTorque(v); break;
    case StuntPush::Kind::OwnForce: rb->addRelativeForce(v); break;
    case StuntPush::Kind::OwnTorque: rb->addRelativeTorque(v); break;
    }
}

void pedalControls::play(const char* animation) {
    if (linkToRider) linkToRider->PlayA(animation);
}

using K = StuntPush::Kind;

Routine pedalControls::StuntBunnyHope() {
    play("bannyhope");
    give(K::WorldForce, Vector3::up() * 60000.0f);
    co_await WaitSeconds{0.1f};
    // The axis is read anew for each push, so the torque follows the way the bicycle points by
    // then. The later push turns the other way to check the rotation.
    give(K::WorldTorque, pedalRightAxis() * -14000.0f);
    co_await WaitSeconds{0.2f};
    give(K::WorldTorque, pedalRightAxis() * 20000.0f);
}

Routine pedalControls::StuntBunnyShiftRight() {
    play("bannyhope");
    give(K::WorldForce, Vector3::up() * 45000.0f);
    co_await WaitSeconds{0.1f};
    give(K::OwnTorque, Vector3::right() * -4000.0f);
    co_await WaitSeconds{0.1f};
    give(K::OwnTorque, Vector3::up() * 1000.0f);
    co_await WaitSeconds{0.1f};
    give(K::OwnForce, Vector3::right() * 24000.0f);
    co_await WaitSeconds{0.2f};
    give(K::OwnTorque, Vector3::up() * -3000.0f);
}

Routine pedalControls::StuntBackFlip360() {
    stuntIsOn = true;
    inStunt = true;
    play("backflip360");
    // Only the height of the centre of mass is zeroed; its sideways value belongs to the sway in
    // fixedUpdate().
    if (CoM) CoM->setLocalPosition({CoM->localPosition().x, 0, CoM->localPosition().z});
    for (int i = 0; i < 11; ++i) {
        give(K::WorldTorque, pedalRightAxis() * -2500000.0f);
        // Eleven pushes go out from 0 to 1.0 s; the longer last wait keeps the stunt flags up
        // until about 1.7 s.
        co_await WaitSeconds{i < 10 ? 0.1f : 0.7f};
    }
    stuntIsOn = false;
    inStunt = false;
}

Routine pedalControls::StuntTurnLeft180() {
    stuntIsOn = true;
    inStunt = true;
    play("rightflip180");
    if (CoM) CoM->setLocalPosition({CoM->localPosition().x, 0, CoM->localPosition().z});
    for (int i = 0; i < 6; ++i) {
        give(K::OwnTorque, Vector3::up() * 10000.0f);
        // Six pushes from 0 to 0.5 s, with the flags held until about 1.2 s.
        co_await WaitSeconds{i < 5 ? 0.1f : 0.7f};
    }
    stuntIsOn = false;
    inStunt = false;
}

Routine pedalControls::StuntHoldForOneSecond() {
    stuntIsOn = true;
    co_await WaitSeconds{0.5f};
    // A flip or turn begun during the half second owns stuntIsOn and clears it itself, so it is
    // left alone here.
    if (!inStunt) stuntIsOn = false;
}

void pedalControls::StuntManual() { play("manual"); }

void pedalControls::startbunny1() {
    ++stuntsDone;
    startRoutine(StuntBunnyHope());
}

// Returns false for an unknown name, and then neither starts nor counts anything.
bool pedalControls::startStunt(const std::string& name) {
    if (name == "StuntBunnyHope") startRoutine(StuntBunnyHope());
    else if (name == "StuntBackFlip360") startRoutine(StuntBackFlip360());
    else if (name == "StuntTurnLeft180") startRoutine(StuntTurnLeft180());
    else if (name == "StuntBunnyShiftRight") startRoutine(StuntBunnyShiftRight());
    else if (name == "StuntHoldForOneSecond") startRoutine(StuntHoldForOneSecond());
    else if (name == "StuntManual") StuntManual();
    else return false;
    ++stuntsDone;
    return true;
}

const MessageTable* pedalControls::messages() const {
    static const MessageTable t = Messages<pedalControls>()
                                      .on("startbunny1", &pedalControls::startbunny1)
                                      .on("StuntManual", &pedalControls::StuntManual)
                                      .on("EnergyWaste", &pedalControls::EnergyWaste)
                                      .on("stunt", &pedalControls::startStuntByName)
                                      .table;
    return &t;
}

} // namespace game
