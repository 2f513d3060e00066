#include "game/world/coinprefab.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

void coinprefab::fixedUpdate() {
    mytime += 1;
    if (mytime > maxtime) scene().destroy(&object());
}

} // namespace game
