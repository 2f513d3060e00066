/*
 * Sets the time scale to 0 at start; nothing here raises it again.
 */
#include "game/world/SceneFreeze.hpp"

#include "engine/scene/Time.hpp"

namespace game {

using namespace engine;

void stopall::start() { time().timeScale = 0; }

} // namespace game
