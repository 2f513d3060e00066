#pragma once
// Inverse kinematics on plain Transforms: an analytic two-bone solver for arms and legs and a
// look-at for the head. They work on any hierarchy; the animator uses them after its pose.
#include <optional>

#include "engine/core/Quaternion.hpp"

namespace engine {

class Transform;

struct TwoBoneGoal {
    Vector3 position;
    float positionWeight = 1.0f;
    // The end bone's world rotation at full weight.
    std::optional<Quaternion> rotation;
    float rotationWeight = 1.0f;
    // A point the middle joint (knee, elbow) bends towards; without one the chain keeps the
    // bend direction of its current pose.
    std::optional<Vector3> hint;
    float hintWeight = 1.0f;
    // Where the bend goes when the chain is straight and has no hint.
    Vector3 fallbackBend = Vector3::forward();
};

// Rotates `upper` and `lower` so `end` reaches the goal, or points straight at it when it is
// out of reach; `lower` hangs somewhere below `upper` and `end` below `lower`. Weights blend
// from the current pose. False when the chain is degenerate
// (zero-length bones or a goal on the root), in which case nothing moves.
bool solveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal);

struct LookAtGoal {
    Vector3 position;
    float weight = 1.0f;
    float bodyWeight = 0.0f; // share of the turn the chest takes
    float headWeight = 1.0f;
    float clampWeight = 0.5f;                  // 0: turns up to 180 degrees, 1: does not turn
    Vector3 localForward = Vector3::forward(); // the head's axis that looks
};

// Turns the head (and the chest, by bodyWeight) towards the goal. `chest` may be null.
void solveLookAt(Transform& head, Transform* chest, const LookAtGoal& goal);

// The shortest rotation taking `from` onto `to`, exact for tiny angles too.
Quaternion arcRotation(Vector3 from, Vector3 to);

} // namespace engine
