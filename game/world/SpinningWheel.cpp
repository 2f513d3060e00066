/*
 * The turn is a fixed 10 degrees about X and Z per frame, not scaled by time.
 */
#include "game/world/SpinningWheel.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void pyoriirengas::update() { transform().rotate(Vector3{10, 0, 10}); }

} // namespace game
