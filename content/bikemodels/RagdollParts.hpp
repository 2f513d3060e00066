#pragma once
// The parts a rider's ragdoll is built of (see game/bike/Ragdoll.hpp): a kinematic body on a
// bone, and the joints that hold it to its parent bone's body with limits about the pose the
// bones have when the ragdoll goes limp.
#include "engine/core/Vector.hpp"

namespace engine {
class RigidBody;
class SceneObject;
} // namespace engine

namespace content {

// Kinematic, as it rides; the fall makes it dynamic.
engine::RigidBody* ragdollPart(engine::SceneObject* bone, float mass);

// Held to `parent` at the bone's origin, twisting about `along` (the bone's own space), swinging
// up to `swing` degrees off it.
void ragdollCone(engine::SceneObject* bone, engine::RigidBody* parent, engine::Vector3 along, float swing, float twist);

// Bends about the bone's own X (across the body), up to `range` degrees either way.
void ragdollHinge(engine::SceneObject* bone, engine::RigidBody* parent, float range);

} // namespace content
