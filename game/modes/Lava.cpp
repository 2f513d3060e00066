/*
 * Throws the rider off at each touch by a bike collider, but asks for the explosion only once.
 */
#include "game/modes/Lava.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/modes/BikeLookup.hpp"

namespace game {

using namespace engine;

void lava::onTriggerEnter(Collider& other) {
    if (!isBike(other)) return;
    if (!burnt_)
        if (SceneObject* spawn = scene().find("bikespawn")) spawn->sendMessage("createexplosion");
    // Set even when no "bikespawn" was found, so the search is not repeated.
    burnt_ = true;
    if (auto* a = behaviourOn<BikeAnimation>(scene(), "Player")) a->kaatuunytt();
}

} // namespace game
