#pragma once
// Plain values the physics module hands to game code: force modes, constraints, contacts, hits.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Quaternion.hpp"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

enum class ForceMode {
    Force,         // newtons, over the step, mass counts
    Acceleration,  // m/s², over the step, mass ignored
    Impulse,       // N·s, at once, mass counts
    VelocityChange // m/s, at once, mass ignored
};

// Freezes along and about world axes; combine with |.
enum class BodyLocks : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr BodyLocks operator|(BodyLocks a, BodyLocks b) {
    return static_cast<BodyLocks>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr BodyLocks operator&(BodyLocks a, BodyLocks b) {
    return static_cast<BodyLocks>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr BodyLocks operator~(BodyLocks a) { return static_cast<BodyLocks>(~static_cast<std::uint32_t>(a) & 0x7eu); }
constexpr bool any(BodyLocks a) { return static_cast<std::uint32_t>(a) != 0; }

// How the transform of a body is drawn between two steps.
enum class BodySmoothing { None, Interpolate, Extrapolate };

// Friction and bounce of a surface; the pair's values are the products of both sides.
struct PhysicsMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;       // points from the other collider towards this one
    float separation = 0; // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a behaviour learns about a contact, seen from its own side.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    RigidBody* rigidbody = nullptr; // its body, nullptr for a static collider
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity; // the other's velocity minus ours at the first contact
    Vector3 impulse;          // total impulse of the solver on us this step

    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
    Transform* transform() const;
};

struct RaycastQuery {
    // Colliders in this object's hierarchy (it and all below it) are not hit.
    const Transform* ignoreHierarchy = nullptr;
    bool hitTriggers = false;
};

} // namespace engine
