/*
 * Once the "startt" message arms it, counts physics steps and then deactivates the first child of
 * two objects found by name.
 */
#include "game/world/CoinEffectTimer.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

// A second start while counting sets the timer back to 0, so the full count runs from the last
// call.
void cointimer::startt() {
    playing = 1;
    timer = 0;
}

void cointimer::fixedUpdate() {
    if (playing != 1) return;
    if (++timer <= 200) return;
    playing = 0;
    for (const char* n : {"iapcamera2", "coinefektiparent"})
        if (SceneObject* o = scene().findAny(n))
            if (Transform* c = o->transform().getChild(0)) c->object().setActive(false);
}

const MessageTable* cointimer::messages() const {
    static const MessageTable table = Messages<cointimer>().on("startt", &cointimer::startt).table;
    return &table;
}

} // namespace game
