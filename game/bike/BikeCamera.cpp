#include "game/bike/BikeCamera.hpp"

#include "engine/physics/RigidBody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"

namespace game {

using namespace engine;

void BikeCamera::start() {
    startRoutine(findparts());
    maa = prefs().getInt("maa");
}

Routine BikeCamera::findparts() {
    co_await WaitSeconds{1.0f};
    target.reset(scene().find("mopo"));
    BikerMan.reset(scene().find("Player"));
    bikeScript.reset(target ? target->getComponent<BikeControl>() : nullptr);
    co_await WaitSeconds{0.1f};
}

void BikeCamera::lookupAgain() { startRoutine(findparts()); }

void BikeCamera::update() {
    SceneObject* bike = target.get();
    if (!bike) return;
    bikeScript.reset(bike->getComponent<BikeControl>());
    myRigidbody = bike->getComponent<RigidBody>();
    restTime = math::moveTowards(restTime, 0.0f, time().deltaTime());
    BikeControl* b = bikeScript.get();
    if (Text* t = bikeUI.speedText.get(); t && b) t->text = std::to_string(static_cast<int>(b->drive().speed));
    if (b && b->live.crash) {
        if (SceneObject* rider = BikerMan.get()) transform().lookAt(rider->transform().position());
        if (SceneObject* helmet = scene().find("helmet"))
            if (auto* r = helmet->getComponent<MeshRenderer>()) r->enabled = true;
        return;
    }
    Vector3 p = bike->transform().position();
    if (maa == 1000) transform().setPosition({p.x - xarvo, p.y + yarvo, p.z - zarvo});
    else transform().setPosition({p.x - xarvo, p.y + 1.7f, p.z - 2.7f});
}

void BikeCamera::BikeAccelForward(float amount) {
    if (auto* b = bikeScript.get()) b->input.accelFwd = amount;
}
void BikeCamera::BikeAccelBack(float amount) {
    if (auto* b = bikeScript.get()) b->input.accelBack = amount;
}
void BikeCamera::BikeShift(int shifting) {
    if (auto* b = bikeScript.get()) b->input.shift = shifting != 0;
}
void BikeCamera::BikeShift2(int shifting2) {
    if (auto* b = bikeScript.get()) b->input.shift2 = shifting2 != 0;
}
void BikeCamera::gearupp() {
    if (auto* b = bikeScript.get()) b->ShiftUp();
}
void BikeCamera::geardownn() {
    if (auto* b = bikeScript.get()) b->ShiftDown();
}
void BikeCamera::checkpauke() {
    if (camshaftmaara != 5) return;
    if (auto* b = bikeScript.get()) b->call("paukkuu");
}
void BikeCamera::BikeStunt() {
    if (auto* b = bikeScript.get()) b->call("createstunt");
    else lookupAgain();
}
void BikeCamera::BikeStuntnew(const std::string& numbers) {
    if (auto* b = bikeScript.get()) b->call("createstuntnew", numbers);
    else lookupAgain();
}

void BikeCamera::RestBike() {
    if (restTime != 0.0f) return;
    // Upright along the track, never turned to the camera: the bike may only run along its road.
    BikeControl* b = bikeScript.get();
    if (b && b->resetUpright()) restTime = 2;
}

const MessageTable* BikeCamera::messages() const {
    static const MessageTable t = Messages<BikeCamera>()
                                      .on("BikeAccelForward", &BikeCamera::BikeAccelForward)
                                      .on("BikeAccelBack", &BikeCamera::BikeAccelBack)
                                      .on("BikeShift", &BikeCamera::BikeShift)
                                      .on("BikeShift2", &BikeCamera::BikeShift2)
                                      .on("gearupp", &BikeCamera::gearupp)
                                      .on("geardownn", &BikeCamera::geardownn)
                                      .on("checkpauke", &BikeCamera::checkpauke)
                                      .on("BikeStunt", &BikeCamera::BikeStunt)
                                      .on("BikeStuntnew", &BikeCamera::BikeStuntnew)
                                      .on("RestBike", &BikeCamera::RestBike)
                                      .table;
    return &t;
}

} // namespace game
