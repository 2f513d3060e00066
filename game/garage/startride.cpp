/*
 * Shows the stored level and bike numbers on "rideinfo", then waits for the "ridenow" message,
 * which loads the scene that `restart::sceneForLevel` gives for "maa". Each method reads the store
 * for itself, so a level stored after `start` changes the ride but not the caption.
 */
#include "game/garage/startride.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/progress/restart.hpp"

namespace game {

using namespace engine;

void startride::start() {
    if (SceneObject* o = scene().find("rideinfo"))
        if (auto* t = o->getComponent<Text>())
            t->text = "Level " + std::to_string(prefs().getInt("maa")) + "    Bike " + std::to_string(prefs().getInt("mopo"));
}

void startride::ridenow() {
    if (SceneObject* b = scene().find("bikespawn")) b->sendMessage("makeloading");
    time().timeScale = 1;
    scenes().loadScene(restart::sceneForLevel(prefs().getInt("maa")));
}

const MessageTable* startride::messages() const {
    static const MessageTable t = Messages<startride>().on("ridenow", &startride::ridenow).table;
    return &t;
}

} // namespace game
