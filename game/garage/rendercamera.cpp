#include "game/garage/rendercamera.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/rendertiedot.hpp"
#include "game/garage/savehelmet.hpp"
#include "game/garage/sliderpaintchange.hpp"
#include "game/world/Spinner.hpp"

namespace game {

using namespace engine;

namespace {

Routine coinCounter(rendercamera* self) {
    co_await WaitSeconds{1.0f};
    garageui::showCoins(self->scene(), self->prefs());
}

} // namespace

int rendercamera::validBike(int n) const {
    if (mopos.empty() || n < 0) return 0;
    return n >= static_cast<int>(mopos.size()) ? static_cast<int>(mopos.size()) - 1 : n;
}

void rendercamera::start() {
    if (prefs().getInt("ismuted") == 1) audio().setMasterVolume(0);
    mopo = validBike(prefs().getInt("mopo"));
    startRoutine(coinCounter(this));
    if (!prefs().hasKey("newplayergarages")) {
        prefs().setInt("newplayergarages", 1);
        prefs().setInt("shadow", 0);
    }
    activate();
    garageui::setText(scene(), "nametext", prefs().getString("myname"));
}

void rendercamera::disable() {
    for (SceneObject* o : scene().findAllWithTag("rendermopo")) {
        // Renamed at once: the next "mopo33" is created before this one is gone at the frame's end.
        o->name = "mopo33(old)";
        o->setActive(false);
        scene().destroy(o);
    }
}

void rendercamera::activate() {
    disable();
    mopo = validBike(mopo);
    if (mopos.empty()) return;
    Scene& s = scene();
    SceneObject* canvas = s.find("Canvas");
    SceneObject* bike =
        s.instantiate(mopos[static_cast<size_t>(mopo)], canvas ? canvas->transform().position() : Vector3{},
                      canvas ? canvas->transform().rotation() : Quaternion{});
    if (!bike) return;
    bike->name = "mopo33";
    bike->tag = "rendermopo";
    bike->transform().setLocalPosition(transform().position());
    bike->transform().setLocalEulerAngles({0, -90, 0});

    // A display model: nothing of it rides, sounds or falls. Switched off rather than removed,
    // so the whole model goes in one piece when the next bike takes the turntable.
    float radius = 0;
    if (auto* c = bike->getComponent<BikeControl>()) {
        radius = c->bikeWheels.setting.Radius;
        c->setEnabled(false);
    }
    if (auto* rb = bike->getComponent<RigidBody>()) rb->setKinematic(true);
    // The rider sits on the bike on show in the chosen helmet: posed by its animator, with
    // nothing of its own that rides or falls (the ride's behaviours look for a bike to ride).
    if (Transform* rider = bike->transform().findInDescendants("Player")) {
        // Not "Player" here: the garage's choosers tell a ride from the garage by that rider.
        rider->object().name = "showrider";
        for (auto* b : rider->object().getComponentsInChildren<Behaviour>(true))
            if (!dynamic_cast<Animator*>(b)) b->setEnabled(false);
        for (auto* rb : rider->object().getComponentsInChildren<RigidBody>(true)) rb->setKinematic(true);
        if (SceneObject* keeper = s.findAny("savehelmetbutton"))
            if (auto* helmet = keeper->getComponent<savehelmet>()) helmet->dress(bike);
    }
    for (auto* col : bike->getComponentsInChildren<Collider>(true)) col->setEnabled(false);
    for (auto* a : bike->getComponentsInChildren<AudioSource>(true)) {
        a->stop();
        a->setEnabled(false);
    }
    // Stand it on the turntable: renderplace marks the top of the plate.
    if (Transform* wheel = bike->transform().findInDescendants("WheelBack"); wheel && radius > 0) {
        float lowest = wheel->position().y - radius;
        Vector3 p = bike->transform().position();
        bike->transform().setPosition({p.x, p.y + (transform().position().y - lowest), p.z});
    }
    {
        // The turntable turns by time, so it looks the same at any frame rate.
        auto* turn = bike->addComponent<pyorii>();
        turn->suunta = 111;
        turn->degreesPerSecond = 60;
    }
    if (auto* details = bike->getComponent<rendertiedot>()) details->checkstatus();
    // The paint shop paints whatever bike is on show.
    if (SceneObject* paintshop = s.findAny("savepaintbutton"))
        if (auto* p = paintshop->getComponent<sliderpaintchange>()) {
            p->moponumero = mopo;
            p->loadmopedcolors();
        }
}

void rendercamera::nextbike() {
    if (mopos.empty()) return;
    mopo = (validBike(mopo) + 1) % static_cast<int>(mopos.size());
    garageui::sound(scene(), "soitabuttonpush");
    activate();
}

void rendercamera::previousbike() {
    if (mopos.empty()) return;
    const int n = static_cast<int>(mopos.size());
    mopo = (validBike(mopo) + n - 1) % n;
    garageui::sound(scene(), "soitabuttonpush");
    activate();
}

void rendercamera::deletee() {
    // The same question as the settings' reset button: nothing is deleted before a yes.
    if (SceneObject* g = scene().findAny("garage")) g->sendMessage("deletee");
}

const MessageTable* rendercamera::messages() const {
    static const MessageTable t = Messages<rendercamera>()
                                      .on("activate", &rendercamera::activate)
                                      .on("disable", &rendercamera::disable)
                                      .on("nextbike", &rendercamera::nextbike)
                                      .on("previousbike", &rendercamera::previousbike)
                                      .on("deletee", &rendercamera::deletee)
                                      .table;
    return &t;
}

} // namespace game
