/*
 * Runs the check of the minimap on the same object every update.
 */
#include "game/city/MinimapFeed.hpp"

#include "engine/scene/SceneObject.hpp"
#include "game/world/Minimap.hpp"

namespace game {

using namespace engine;

void MinimapFeed::update() {
    if (auto* m = object().getComponent<minimap>()) m->check();
}

} // namespace game
