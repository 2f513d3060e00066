#include "game/modes/SurvivalWatch.hpp"

#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/modes/survival.hpp"

namespace game {

using namespace engine;

void SurvivalWatch::fixedUpdate() {
    BikeControl* b = bikeIn(scene());
    if (!b) return;
    const Vector3 at = b->transform().position();
    const char* places[] = {"enemyplace1", "enemyplace2", "enemyplace3", "enemyplace4"};
    for (int i = 0; i < 4; ++i)
        if (SceneObject* p = scene().find(places[i])) p->transform().setPosition({at.x + offsets[i].x, 0.05f, 0});
    if (!told_ && b->live.crash) {
        told_ = true;
        if (auto* s = object().getComponent<survival>()) {
            survived = s->mytimer;
            s->kuolee();
            // The clock on the screen stops with the ride, at the time the end window names.
            s->setEnabled(false);
        }
    }
}

} // namespace game
