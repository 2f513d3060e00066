/*
 * Stores the bike and ride numbers, moves its own panel aside, asks "bikespawn" for the loading
 * message if it is there, and loads scene 1 last, so the numbers are in the store before the scene
 * changes.
 */
#include "game/modes/newplayertestdrive.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

void newplayertestdrive::starttestdrive() {
    prefs().setInt("mopo", 14);
    prefs().setInt("maa", 3000);
    transform().setLocalPosition({9990, -200, 0});
    if (SceneObject* spawn = scene().find("bikespawn")) spawn->sendMessage("makeloading");
    time().timeScale = 1;
    scenes().loadScene(1);
}

const MessageTable* newplayertestdrive::messages() const {
    static const MessageTable t =
        Messages<newplayertestdrive>().on("starttestdrive", &newplayertestdrive::starttestdrive).table;
    return &t;
}

} // namespace game
