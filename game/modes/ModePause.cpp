/*
 * Gives one button two meanings: while the end window is up it leaves for the garage, otherwise it
 * opens the pause menu that sits on the same object.
 */
#include "game/modes/ModePause.hpp"

#include "engine/scene/Scene.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/progress/restart.hpp"

namespace game {

using namespace engine;

void ModePause::pauseorleave() {
    if (endScreenShown(scene())) {
        if (auto* r = behaviourOn<restart>(scene(), "restart")) r->togaragee();
        // Leaves even if no restart behaviour was found, so an ended ride is never paused.
        return;
    }
    if (auto* pause = object().getComponent<showoptions2>()) pause->showopti();
}

const MessageTable* ModePause::messages() const {
    static const MessageTable table = Messages<ModePause>().on("pauseorleave", &ModePause::pauseorleave).table;
    return &table;
}

} // namespace game
