/*
 * Takes the player from a mode's button to the scene named by scenename, and back to scene 0 by
 * message, key or pad.
 */
#include "game/garage/comingsoon.hpp"

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/GarageUi.hpp"

namespace game {

using namespace engine;

bool comingsoon::inGarage() const { return scenes().activeIndex() == 0; }

void comingsoon::go() {
    garageui::sound(scene(), "soitabuttonpush");
    time().timeScale = 1;
    // Stored before the scene loads; a negative maa, such as the default -1, leaves the stored
    // level alone.
    if (maa >= 0) prefs().setInt("maa", maa);
    if (SceneObject* b = scene().find("bikespawn")) b->sendMessage("makeloading");
    scenes().loadScene(scenename);
}

void comingsoon::back() {
    time().timeScale = 1;
    scenes().loadScene(0);
}

void comingsoon::update() {
    // The component also sits on the garage button, where these keys must not load scene 0 again.
    if (inGarage()) return;
    if (input().getKeyDown(Key::Escape) || input().getKeyDown(Key::Return) || input().getButtonDown(GamepadButton::B) ||
        input().getButtonDown(GamepadButton::A))
        back();
}

const MessageTable* comingsoon::messages() const {
    static const MessageTable t = Messages<comingsoon>().on("go", &comingsoon::go).on("back", &comingsoon::back).table;
    return &t;
}

} // namespace game
