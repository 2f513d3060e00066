/*
 * Counts its own physics steps and destroys its object on the 201st.
 */
#include "game/world/Explosion.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void explosion::fixedUpdate() {
    if (++mytimer > 200) scene().destroy(&object());
}

} // namespace game
