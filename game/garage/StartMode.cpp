#include "game/garage/StartMode.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "game/garage/GarageUi.hpp"

namespace game {

using namespace engine;

void StartMode::click() {
    if (ridescene < 0 || !scenes().has(ridescene)) return;
    garageui::sound(scene(), "soitabuttonpush");
    // The bike on show rides, as after the garage's other ride buttons (a locked one gives way
    // to the last bike owned).
    long bike = -1;
    if (!bicycle && mopo < 0) bike = garageui::storeRideBike(scene(), prefs());
    storeModeStart(prefs(), maa, mopo, dailyevent, bike);
    time().timeScale = 1;
    if (SceneObject* b = scene().find("bikespawn")) b->sendMessage("makeloading");
    scenes().loadScene(ridescene);
}

const MessageTable* StartMode::messages() const {
    static const MessageTable t = Messages<StartMode>().on("click", &StartMode::click).table;
    return &t;
}

} // namespace game
