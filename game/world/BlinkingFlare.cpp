/*
 * Keeps a step counter and an on/off flag; the flag flips even when the object has no mesh
 * renderer.
 */
#include "game/world/BlinkingFlare.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void flarekoodi::fixedUpdate() {
    if (++mytime <= 20) return;
    mytime = 0;
    paalla = paalla == 1 ? 0.0f : 1.0f;
    if (auto* r = object().getComponent<MeshRenderer>()) r->enabled = paalla == 1;
}

} // namespace game
