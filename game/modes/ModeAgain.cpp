#include "game/modes/ModeAgain.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"

namespace game {

using namespace engine;

void modeagain::again() {
    time().timeScale = 1;
    scenes().loadScene(scene().index());
}

const MessageTable* modeagain::messages() const {
    static const MessageTable table = Messages<modeagain>().on("again", &modeagain::again).table;
    return &table;
}

} // namespace game
