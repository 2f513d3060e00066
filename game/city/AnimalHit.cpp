#include "game/city/AnimalHit.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/world/TemplatePool.hpp"

namespace game {

using namespace engine;

void AnimalHit::onTriggerEnter(Collider& other) {
    if (!isBike(other)) return;
    // Clear of the bike that is passing through this very spot.
    world::make(scene(), flying, transform().position() + Vector3{1.5f, 0.8f, 0},
                Quaternion::euler(0, 0, kFlyingAnimalTurn));
    if (SceneObject* s = scene().find("sound1")) s->sendMessage(sound);
    scene().destroy(&object());
}

} // namespace game
