// The world's state hash: FNV-1a over the bit patterns of the simulated state. Bodies are taken
// in the order they joined, which a scene built the same way repeats.
#include <cstdint>
#include <cstring>

#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"

namespace engine {

namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(float v) {
        // Minus zero and zero are the same state.
        if (v == 0) v = 0;
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    void add(Vector3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Quaternion q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
};

} // namespace

std::uint64_t PhysicsWorld::stateHash() const {
    Fnv f;
    for (const RigidBody* b : bodies_) {
        f.add(b->position_);
        f.add(b->rotation_);
        f.add(b->velocity_);
        f.add(b->angularVelocity_);
    }
    for (const WheelCollider* w : wheels_) f.add(w->omega_);
    return f.h;
}

} // namespace engine
