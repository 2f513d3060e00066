/*
 * Turns the bike's entry into a trigger into a named message to `target`; `done_` blocks later
 * entries unless `repeat`.
 */
#include "game/city/TriggerCall.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/modes/BikeLookup.hpp"

namespace game {

using namespace engine;

void TriggerCall::onTriggerEnter(Collider& other) {
    if ((done_ && !repeat) || !isBike(other)) return;
    done_ = true;
    if (SceneObject* t = target.get()) t->sendMessage(operation);
}

} // namespace game
