/*
 * Both start and reuse add `force` once to the object's rigid body, if it has one.
 */
#include "game/city/Kick.hpp"

#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneObject.hpp"

namespace game {

using namespace engine;

void kick::start() { push(); }

void kick::reuse() { push(); }

void kick::push() {
    if (auto* b = object().getComponent<RigidBody>()) b->addForce(force);
}

} // namespace game
