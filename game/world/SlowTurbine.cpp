/*
 * Sets the speed of one named animator state at start; an object without an animator is left as it
 * is.
 */
#include "game/world/SlowTurbine.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void animhiastaja::start() {
    if (auto* a = object().getComponent<Animator>()) a->setStateSpeed("Anim_WindTurbine_Play", 0.2f);
}

} // namespace game
