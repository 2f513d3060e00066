#pragma once
// A rider's jointed body: a rigid body on each main bone, held to its parent bone by a joint.
// While the rider rides, the bodies are kinematic and their colliders off, so the animation
// moves them and nothing bumps into them; a fall lets them go limp. The motorbike rider and the
// bicycle's ragdoll figure both fall this way.
#include <vector>

#include "engine/core/Vector.hpp"

namespace engine {
class Collider;
class RigidBody;
class SceneObject;
} // namespace engine

namespace game {

class Ragdoll {
public:
    // Every body and collider under `root`, inactive ones too.
    void collect(engine::SceneObject& root);

    // Limp: dynamic bodies, colliders on, starting from the bones' pose. Otherwise kinematic,
    // parked and colliders off (see RigidBody::setParked).
    // A rider seated on a bike goes limp with a leg or the seat inside the bike's frame; pushed
    // out of it at once, the parts would tear at their joints. So when `clearOf` is given (the
    // bike), a part that starts inside one of its solid colliders keeps its collider off until it
    // has come out, or for kClearSteps physics steps at most, and meanwhile falls on its joints.
    // Going limp again while limp changes nothing: a fall that is told again every frame (a
    // level's clock run out) must not start the parts' wait to come clear over and over. Seating
    // a seated rider (every frame of a ride) changes nothing either.
    void setLimp(bool limp, const engine::SceneObject* clearOf = nullptr);
    bool limp() const { return limp_; }
    // Once per physics step: lets the held-back parts collide as they come clear.
    void fixedStep();
    // How many parts still wait to come clear of the bike.
    int partsHeldBack() const { return static_cast<int>(held_.size()); }
    static constexpr int kClearSteps = 25;

    // A push for the whole rider, shared by mass among the parts so the body flies as one instead
    // of the part it lands on tearing at its joints. False when there is no mass to push. A fall
    // has one push: told again every frame (a level's clock run out, the bike rolling on), the
    // pushes would add up and throw the rider off the road at any speed.
    // Let rest on his joints once still (RigidBody::setRestsWhenStill), the fallen rider lying
    // there costs the step nothing.
    bool push(engine::Vector3 force);

    // Sets the whole figure moving as one rigid body would: `velocity` at `pivot`, turning at
    // `angularVelocity` about it, each part at the speed its own centre has in that motion.
    void launch(engine::Vector3 velocity, engine::Vector3 angularVelocity, engine::Vector3 pivot);

    const std::vector<engine::RigidBody*>& bodies() const { return bodies_; }

private:
    bool insideBike(const engine::Collider& part) const;

    std::vector<engine::RigidBody*> bodies_;
    std::vector<engine::Collider*> colliders_;
    std::vector<engine::Collider*> bike_; // the solid colliders of the bike the rider fell off
    std::vector<engine::Collider*> held_; // parts whose colliders wait to come clear of it
    int heldSteps_ = 0;
    bool limp_ = false;
    bool seated_ = false; // setLimp(false) has been done since the parts were collected
    bool pushed_ = false; // this fall has had its push
};

} // namespace game
