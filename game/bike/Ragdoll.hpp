#pragma once
// A rider's jointed body: a rigid body on each main bone, held to its parent bone by a joint.
// While the rider rides, the bodies are kinematic and their colliders off, so the animation
// moves them and nothing bumps into them; a fall lets them go limp. The motorbike rider and the
// bicycle's ragdoll figure both fall this way.
#include <vector>

#include "engine/core/Vector.hpp"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
} // namespace engine

namespace game {

class Ragdoll {
public:
    // Every body and collider under `root`, inactive ones too.
    void collect(engine::SceneObject& root);

    // Limp: dynamic bodies, colliders on. Otherwise kinematic, colliders off.
    void setLimp(bool limp);

    // A push for the whole rider, shared by mass among the parts so the body flies as one instead
    // of the part it lands on tearing at its joints. False when there is no mass to push.
    bool push(engine::Vector3 force);

    // Sets the whole figure moving as one rigid body would: `velocity` at `pivot`, turning at
    // `angularVelocity` about it, each part at the speed its own centre has in that motion.
    void launch(engine::Vector3 velocity, engine::Vector3 angularVelocity, engine::Vector3 pivot);

    const std::vector<engine::Rigidbody*>& bodies() const { return bodies_; }

private:
    std::vector<engine::Rigidbody*> bodies_;
    std::vector<engine::Collider*> colliders_;
};

} // namespace game
