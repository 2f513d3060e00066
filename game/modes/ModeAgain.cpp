/*
 * Loads the scene that is being ridden once more, by its own index, when the message "again"
 * arrives.
 */
#include "game/modes/ModeAgain.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"

namespace game {

using namespace engine;

void ModeAgain::again() {
    // Goes before the load, so a stopped clock is running again.
    time().timeScale = 1;
    scenes().loadScene(scene().index());
}

const MessageTable* ModeAgain::messages() const {
    static const MessageTable table = Messages<ModeAgain>().on("again", &ModeAgain::again).table;
    return &table;
}

} // namespace game
