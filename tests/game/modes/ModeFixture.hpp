#pragma once
// The few scene objects the mode behaviours look up, in a fixture: the ride's texts, the menu
// with its button bar, and a "mopo" whose controller fields the test writes (the controller
// itself does not run, so nothing but the test moves its inputs).
#include <string>

#include "engine/app/Harness.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

namespace modetest {

inline engine::Text* text(engine::Scene& s, const char* name, engine::SceneObject* parent = nullptr) {
    return s.createObject(name, parent)->addComponent<engine::Text>();
}

inline void rideObjects(engine::Scene& s, bool withBike = true) {
    engine::SceneObject* canvas = s.createObject("Canvas");
    for (const char* n : {"current wheelie", "timetogold", "timeattacktext", "coins"}) text(s, n, canvas);
    engine::SceneObject* menu = s.createObject("gamemenu", canvas);
    menu->transform().setLocalPosition({9990, 0, 0});
    s.createObject("bar", menu);
    // The end window's card: its title over the figures.
    engine::SceneObject* card = s.createObject("card", menu);
    card->transform().setLocalPosition({9990, 0, 0});
    text(s, "endtitle", card);
    text(s, "menuinfoa", card);
    for (const char* n : {"startlights", "startlights2", "startlights3"})
        s.createObject(n, canvas)->addComponent<engine::UiImage>();
    if (withBike) {
        engine::SceneObject* bike = s.createObject("mopo");
        auto* body = bike->addComponent<engine::RigidBody>();
        body->setKinematic(true);
        auto* control = bike->addComponent<game::BikeControl>();
        writableBody(*control).myRigidbody = body;
        control->setEnabled(false);
    }
}

inline std::string textIn(engine::Harness& h, const char* name) {
    auto* t = h.component<engine::Text>(name);
    return t ? t->text : std::string("<missing>");
}

} // namespace modetest
