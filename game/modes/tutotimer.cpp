/*
 * Counts fixed steps until the object destroys itself, with a message that can end it early.
 */
#include "game/modes/tutotimer.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

void tutotimer::fixedUpdate() {
    // The increment comes first, so step 601 is the one that destroys.
    if (++mytimer > 600) scene().destroy(&object());
}
void tutotimer::tuhoo() { scene().destroy(&object()); }

const MessageTable* tutotimer::messages() const {
    static const MessageTable t = Messages<tutotimer>().on("tuhoo", &tutotimer::tuhoo).table;
    return &t;
}

} // namespace game
