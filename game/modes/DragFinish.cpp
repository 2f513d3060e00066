/*
 * Passes the bike's arrival at the line on to draglogic; other colliders are ignored, and without
 * a draglogic object nothing happens.
 */
#include "game/modes/DragFinish.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/modes/draglogic.hpp"

namespace game {

using namespace engine;

void DragFinish::onTriggerEnter(Collider& other) {
    if (!isBike(other)) return;
    if (auto* d = behaviourOn<draglogic>(scene(), "draglogic")) d->itsemaaliin();
}

} // namespace game
