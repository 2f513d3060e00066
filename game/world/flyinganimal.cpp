/*
 * Launches an animal with a kick that grows with the bike's speed and a fixed spin, then counts
 * steps to gravity and to removal. A new copy enters through start and a pooled one through reuse,
 * which also resets the count; both use the same launch.
 */
#include "game/world/flyinganimal.hpp"

#include "engine/physics/RigidBody.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

void kissarigidbody::start() { fly(); }

void kissarigidbody::reuse() {
    mytime = 0;
    fly();
}

void kissarigidbody::fly() {
    auto* body = object().getComponent<RigidBody>();
    if (!body) return;
    // The bike's speed as its controller keeps it: the body's speed times 3.
    SceneObject* bike = world::findMopo(scene());
    RigidBody* bikeBody = bike ? bike->getComponent<RigidBody>() : nullptr;
    // Without a bike or its body the speed is 0: no kick, only the spin.
    const float speed = bikeBody ? bikeBody->velocity().magnitude() * 3 : 0.0f;
    body->addRelativeForce(transform().up() * (-speed * push()), ForceMode::Impulse);
    body->addTorque(Vector3{111, 110, 110} * spin(), ForceMode::Impulse);
    fallIn_ = 10;
}

void kissarigidbody::fixedUpdate() {
    // Counts 10 down to 0 and rests there, so gravity is switched on once per launch.
    if (fallIn_ > 0 && --fallIn_ == 0)
        if (auto* body = object().getComponent<RigidBody>()) body->setUseGravity(true);
    if (++mytime > 200) world::remove(scene(), object());
}

} // namespace game
