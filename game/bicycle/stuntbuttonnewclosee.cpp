/*
 * Freezes the game clock while the overlay is up and sets it back to normal speed when closemeee()
 * destroys the overlay's object.
 */
#include "game/bicycle/stuntbuttonnewclosee.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

void stuntbuttonnewclosee::start() {
    if (onlyWhenWatched && (!context().window || scene().find("autopilot"))) {
        closemeee();
        return;
    }
    time().timeScale = 0;
    waiting_ = true;
}
void stuntbuttonnewclosee::update() {
    if (waiting_) time().timeScale = 0;
}
void stuntbuttonnewclosee::closemeee() {
    // Cleared first, so that an update() still to come cannot set the clock back to 0.
    waiting_ = false;
    time().timeScale = 1;
    scene().destroy(&object());
}

const MessageTable* stuntbuttonnewclosee::messages() const {
    static const MessageTable t =
        Messages<stuntbuttonnewclosee>().on("closemeee", &stuntbuttonnewclosee::closemeee).table;
    return &t;
}

} // namespace game
