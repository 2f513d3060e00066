/*
 * Counts physics steps and on the 201st removes its object through the pool, which destroys it
 * instead if it is not a pooled copy.
 */
#include "game/world/TimedRemoval.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void poistaja::fixedUpdate() {
    if (++mytime > 200) world::remove(scene(), object());
}

} // namespace game
