/*
 * Takes the local bicycle through an online race, from start signal to finish. The master sends
 * one start per bicycle, and RaceManager hands the slot number for the own one to startracee,
 * which starts the race logic and holds the bicycle on the grid until alko1 frees it. Crossing the
 * "maali" trigger then fixes the time once and passes it to RaceManager for reporting.
 */
#include "game/race/OnlineBicycle.hpp"

#include "engine/scene/Time.hpp"
#include <cmath>
#include <cstdio>

#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/camSwitcher.hpp"
#include "game/race/RaceBicycle.hpp"
#include "game/race/RaceManager.hpp"
#include "game/race/RoomAccess.hpp"
#include "game/race/gamelogic.hpp"
#include "game/race/rooms/RoomClient.hpp"
#include "protocol/Room.hpp"

namespace game {

using namespace engine;
namespace names = net::protocol::room::names;

void OnlineBicycle::adminkisanappia() {
    net::RoomClient* rooms = roomsOf(*this);
    if (!rooms || !rooms->isMaster()) return;
    int i = 0;
    for (SceneObject* o : scene().findAllWithTag("Player")) {
        if (auto* b = o->getComponent<OnlineBicycle>()) rooms->rpc(b->view, names::StartRace, i);
        else if (auto* r = o->getComponent<RaceBicycle>()) rooms->rpc(r->view, names::StartRace, i);
        // Objects with neither component still use up a number, so slots can have gaps.
        ++i;
    }
}

void OnlineBicycle::startracee(int mynumber) {
    if (SceneObject* g = scene().find("gamelogic"))
        if (auto* logic = g->getComponent<gamelogic>()) {
            // The room says the start again to a rider whose line came back: once started, the
            // race's clock runs on.
            if (logic->playing == 1) return;
            logic->mopo = &object();
            logic->starttii();
        }
    // Slots 0 to 3 stand 1 to 4 units from the spawn place towards negative x. With a higher slot
    // the bicycle starts from where it already is.
    if (mynumber >= 0 && mynumber <= 3)
        if (SceneObject* place = scene().find("spawnplace"))
            object().transform().setPosition(place->transform().position() + Vector3{-(mynumber + 1.0f), 0, 0});
    object().transform().setRotation(Quaternion::identity());
    if (auto* body = object().getComponent<RigidBody>()) {
        // Y stays free, so the bicycle can still settle on the ground while it cannot roll off or
        // tip over.
        body->setConstraints(BodyLocks::FreezePositionX | BodyLocks::FreezePositionZ | BodyLocks::FreezeRotation);
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}

void OnlineBicycle::alko1() {
    if (auto* body = object().getComponent<RigidBody>()) body->setConstraints(BodyLocks::None);
}

void OnlineBicycle::onTriggerEnter(Collider& other) {
    if (finished || other.object().tag != "maali") return;
    SceneObject* g = scene().find("gamelogic");
    auto* logic = g ? g->getComponent<gamelogic>() : nullptr;
    if (!logic || logic->soi < 3) return; // the line before "Go!" is no finish
    finished = true;
    if (SceneObject* menu = scene().find("menu")) menu->transform().setLocalPosition({0, 0, 0});
    // Rounds to hundredths, then takes off the 6 seconds the timer runs before "Go!": 48.237
    // becomes 48.24 and then 42.24.
    omaaika = std::round(logic->mytimer * 100.0f) / 100.0f - 6.0f;
    if (SceneObject* t = scene().find("menutext"))
        if (auto* text = t->getComponent<Text>())
            text->text = "My time: " + std::to_string(omaaika).substr(0, std::to_string(omaaika).find('.') + 3) + "S.";
    if (SceneObject* m = scene().find("racemanager"))
        if (auto* r = m->getComponent<RaceManager>()) {
            // RaceManager counts in milliseconds, so 42.24 is passed as 42240. It must be set
            // before itsemaaliin, which reads it for the report.
            r->omaaika = omaaika * 1000.0f;
            r->itsemaaliin();
        }
    if (SceneObject* sw = scene().find("camSwitcher"))
        if (auto* cam = sw->getComponent<camSwitcher>()) cam->ready = 0;
}

const MessageTable* OnlineBicycle::messages() const {
    static const MessageTable t = Messages<OnlineBicycle>()
                                      .on("adminkisanappia", &OnlineBicycle::adminkisanappia)
                                      .on("startracee", &OnlineBicycle::startracee)
                                      .on("alko1", &OnlineBicycle::alko1)
                                      .table;
    return &t;
}

} // namespace game
