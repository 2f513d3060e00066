#include "game/garage/showoptions2.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/turbosound.hpp"

namespace game {

using namespace engine;

namespace {

void setVolume(Scene& s, const char* name, float v) {
    if (SceneObject* o = s.find(name))
        if (auto* a = o->getComponent<AudioSource>()) a->volume = v;
}

// Bike 12's turbo whistle stops counting while the ride is paused.
void setTurboReady(Scene& s, int ready) {
    if (SceneObject* o = s.find("sound4"))
        if (auto* t = o->getComponent<turbosound>()) t->ready = ready;
}

} // namespace

void showoptions2::showopti() {
    if (shownumber == 11) pauseRide();
    else log().warningOnce("showopti-state", "menu state " + std::to_string(shownumber) + " is not in this build yet");
}

void showoptions2::hideoptions() {
    if (shownumber == 11) resumeRide();
}

void showoptions2::pauseRide() {
    SceneObject* menu = scene().find("gamemenu");
    if (!menu) return;
    menu->transform().setLocalPosition({0, 0, 0});
    setVolume(scene(), "sound4", 0);
    setTurboReady(scene(), 0);
    SceneObject* mopo = scene().find("mopo");
    if (!mopo) return;
    auto* bike = mopo->getComponent<BikeControl>();
    if (!bike) return;
    bike->wheelieoli = bike->Wheelie;
    bike->ready = 0;
    bike->olipaussil = 1;
    bike->accelFwd = 0;
    if (Transform* c = mopo->transform().getChild(0)) c->object().setActive(false);
    bike->setEnabled(false);
    if (auto* rb = mopo->getComponent<Rigidbody>()) {
        // A kinematic body forgets its motion; the ride goes on from the same speed and spin.
        pausedVelocity_ = rb->velocity();
        pausedSpin_ = rb->angularVelocity();
        rb->setKinematic(true);
    }
    setVolume(scene(), "sound1", 0);
    time().timeScale = 0;
}

void showoptions2::resumeRide() {
    SceneObject* menu = scene().find("gamemenu");
    if (!menu) return;
    menu->transform().setLocalPosition({9990, 0, 0});
    setVolume(scene(), "sound4", 0.2f);
    setTurboReady(scene(), 1);
    SceneObject* mopo = scene().find("mopo");
    if (!mopo) return;
    auto* bike = mopo->getComponent<BikeControl>();
    if (!bike) return;
    bike->setEnabled(true);
    if (auto* rb = mopo->getComponent<Rigidbody>()) {
        rb->setKinematic(false);
        rb->setVelocity(pausedVelocity_);
        rb->setAngularVelocity(pausedSpin_);
    }
    if (Transform* c = mopo->transform().getChild(0)) c->object().setActive(true);
    bike->ready = 1;
    bike->Wheelie = bike->wheelieoli;
    setVolume(scene(), "sound1", 1);
    time().timeScale = 1;
}

const MessageTable* showoptions2::messages() const {
    static const MessageTable t =
        Messages<showoptions2>().on("showopti", &showoptions2::showopti).on("hideoptions", &showoptions2::hideoptions).table;
    return &t;
}

} // namespace game
