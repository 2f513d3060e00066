/*
 * Counts physics steps while `destroynow` is 1 and destroys its object once the count exceeds
 * 4500.
 */
#include "game/modes/challengecube.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

void challengecube::fixedUpdate() {
    if (destroynow != 1) return;
    mytimer += 1;
    if (mytimer > 4500) scene().destroy(&object());
}

} // namespace game
