/*
 * Runs in the physics step, so its speed follows the step rate and not the frame rate.
 */
#include "game/world/StepTurner.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void testirotatee::fixedUpdate() { transform().rotate(Vector3{0, 1, 0}); }

} // namespace game
