#include "game/modes/HunterCar.hpp"

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/SteeringAgent.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/modes/survival.hpp"

namespace game {

using namespace engine;

void HunterCar::fixedUpdate() {
    ++age_;
    auto* agent = object().getComponent<SteeringAgent>();
    BikeControl* b = bikeIn(scene());
    if (wrecked_ || !agent || !b) return;
    const Vector3 bike = b->transform().position();
    // Aimed past the bike: the agent eases off before its destination and would never touch it.
    const float side = bike.x >= transform().position().x ? 40.0f : -40.0f;
    agent->setDestination({bike.x + side, transform().position().y, 0});
    // Left far behind or gone far past: it never comes back into the fight.
    if (age_ > 100 && Vector3::distance(bike, transform().position()) > 250) wreck();
}

void HunterCar::onCollisionEnter(const Collision& c) {
    if (wrecked_ || c.tag() == "Street" || age_ < 25) return;
    if (c.transform().root().object().name == "mopo")
        if (auto* a = behaviourOn<BikeAnimation>(scene(), "Player")) a->kaatuunytt();
    wreck();
}

void HunterCar::wreck() {
    wrecked_ = true;
    if (auto* agent = object().getComponent<SteeringAgent>()) agent->isStopped = true;
    if (auto* s = behaviourOn<survival>(scene(), "survival")) s->hajoo();
    scene().destroy(&object(), 2.0f);
}

} // namespace game
