/*
 * Releases a car on the "spawnnow" message and then ignores further ones until fixedUpdate() has
 * counted the pause out. calculate is the switch between the two: 1 means resting.
 */
#include "game/modes/enemyspawner.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "game/world/normalcar.hpp"

namespace game {

using namespace engine;

void enemyspawner::spawnnow() {
    if (calculate == 1) return;
    // Draws 0, 1 or 2. A 2 releases nothing and starts no pause, so the next trigger may draw
    // again at once.
    int draw = random().range(0, 3);
    if (draw == 2) return;
    // The first child, if there is one, marks where the car appears.
    Transform* mark = transform().getChild(0);
    Vector3 at = mark ? mark->position() : transform().position();
    SceneObject* made = scene().instantiate(draw == 1 ? normalcar2 : normalcar, at);
    // The pause starts once a car was drawn, even if its template is missing.
    calculate = 1;
    if (!made) return;
    made->name = "normalcar";
    auto* nc = made->getComponent<game::normalcar>();
    if (!nc) return;
    nc->monesko = moneskonumero;
    if (tiet2 == 1) {
        nc->autoluku = 2;
        nc->teekaks();
    } else if (tiet2 == 2) {
        nc->autoluku = 3;
        nc->teekaks2();
    }
}

void enemyspawner::fixedUpdate() {
    if (calculate != 1) return;
    mytimer += 1;
    // The count starts from 0, so the spawner is free again on the 3001st step.
    if (mytimer > 3000) {
        mytimer = 0;
        calculate = 0;
    }
}

const MessageTable* enemyspawner::messages() const {
    static const MessageTable table = Messages<enemyspawner>()
                                          .on("spawnnow", &enemyspawner::spawnnow)
                                          .on("enablenow", &enemyspawner::enablenow)
                                          .table;
    return &table;
}

} // namespace game
