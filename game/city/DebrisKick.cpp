/*
 * Applies `force` to the object's own rigid body on start and on reuse; without a body nothing
 * happens.
 */
#include "game/city/DebrisKick.hpp"

#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneObject.hpp"

namespace game {

using namespace engine;

void DebrisKick::start() { push(); }

void DebrisKick::reuse() { push(); }

void DebrisKick::push() {
    if (auto* b = object().getComponent<RigidBody>()) b->addForce(force);
}

} // namespace game
