/*
 * Counts physics steps and removes the object on the first past `maxtime`, step 51 from 0.
 */
#include "game/world/coinprefab.hpp"

#include "engine/scene/Scene.hpp"
#include "game/world/TemplatePool.hpp"

namespace game {

void coinprefab::fixedUpdate() {
    mytime += 1;
    if (mytime > maxtime) world::remove(scene(), object());
}

} // namespace game
