/*
 * Only ever switches child 0 on; for "maa" above 0 its active state stays untouched.
 */
#include "game/world/TownMaster.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"

namespace game {

using namespace engine;

void townmaster::start() {
    if (prefs().getInt("maa") <= 0)
        if (Transform* c = transform().getChild(0)) c->object().setActive(true);
}

} // namespace game
