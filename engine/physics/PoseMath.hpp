#pragma once
// Small math shared by the physics sources: poses and the relative placement of a child in a
// body. Free of any library header.
#include "engine/core/Quaternion.hpp"
#include "engine/scene/Transform.hpp"

namespace engine::physics {

struct Pose {
    Vector3 p;
    Quaternion q;
    Vector3 apply(Vector3 v) const { return p + q * v; }
    Pose operator*(const Pose& o) const { return {p + q * o.p, (q * o.q).normalized()}; }
};

// The pose of `from` in the space of its ancestor `to`, from local values only, so that it does
// not pick up rounding from the ancestor's world pose. `scale` is the scale of `to` itself.
inline Pose relativePose(const Transform& from, const Transform* to, Vector3 toScale = {1, 1, 1}) {
    Pose r{{}, Quaternion::identity()};
    for (const Transform* t = &from; t && t != to; t = t->parent()) {
        r.p = t->localPosition() + t->localRotation() * Vector3::scale(t->localScale(), r.p);
        r.q = (t->localRotation() * r.q).normalized();
    }
    r.p = Vector3::scale(toScale, r.p);
    return r;
}

// Changes when any parent on the way to the root changes.
inline std::uint64_t chainHash(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = t.parent(); p; p = p->parent())
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
    return h;
}

// 3x3 row-major helpers for inverse inertia in world axes.
inline Vector3 mul3(const float* m, Vector3 v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}
// R * diag(d) * Rᵀ for the rotation q.
inline void rotatedDiagonal(Quaternion q, Vector3 d, float* out) {
    Vector3 c0 = q * Vector3{1, 0, 0}, c1 = q * Vector3{0, 1, 0}, c2 = q * Vector3{0, 0, 1};
    float R[9] = {c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i * 3 + j] = R[i * 3 + 0] * d.x * R[j * 3 + 0] + R[i * 3 + 1] * d.y * R[j * 3 + 1] +
                             R[i * 3 + 2] * d.z * R[j * 3 + 2];
}

} // namespace engine::physics
