#include "game/world/flyinganimal.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

void kissarigidbody::start() { startRoutine(fly()); }

Routine kissarigidbody::fly() {
    auto* body = object().getComponent<Rigidbody>();
    if (!body) co_return;
    // The bike's speed as its controller keeps it: the body's speed times 3.
    SceneObject* bike = world::findMopo(scene());
    Rigidbody* bikeBody = bike ? bike->getComponent<Rigidbody>() : nullptr;
    const float speed = bikeBody ? bikeBody->velocity().magnitude() * 3 : 0.0f;
    body->addRelativeForce(transform().up() * (-speed * push()), ForceMode::Impulse);
    body->addTorque(Vector3{111, 110, 110} * spin(), ForceMode::Impulse);
    co_await WaitSeconds{0.2f};
    if (SceneObject* self = &object(); !self->destroyed()) body->setUseGravity(true);
}

void kissarigidbody::fixedUpdate() {
    if (++mytime > 200) scene().destroy(&object());
}

} // namespace game
