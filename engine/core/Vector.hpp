/*
 * Provides small value types for 2D and 3D arithmetic, lengths, interpolation and geometric
 * queries. Objects hold nothing but their components, so no call depends on an earlier one.
 * Normalising, projecting and measuring angles test for near-zero lengths before dividing and
 * return zero there. Angles come back in degrees, while the limit taken by rotateTowards is in
 * radians.
 */
#pragma once
// Vectors in world units (metres). Left-handed, Y up, Z forward.
#include <cmath>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors of length 1e-5 or less become zero, so the result has length 1 or 0 and callers can
    // test for the latter.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 lerp(Vector2 a, Vector2 b, float t) {
        t = math::clamp01(t);
        return a + (b - a) * t;
    }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Left implicit, so a Vector2 can be passed where a Vector3 is expected, landing in the plane
    // z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Compares components exactly, without tolerance, and a vector holding NaN is unequal even to
    // itself.
    constexpr bool operator==(const Vector3&) const = default;
    // Index 0 is x and 1 is y; every other index refers to z, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The cut-off yields an exact zero vector, which Quaternion::angleAxis and lookRotation
    // compare against 0 to detect a missing direction.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void normalize() { *this = normalized(); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Operand order sets the sign: right x up is forward, up x right is back.
    static Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 lerp(Vector3 a, Vector3 b, float t) { return lerpUnclamped(a, b, math::clamp01(t)); }
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Steps along the straight line and lands exactly on the target once it is within reach: from
    // the origin to (10, 0, 0) with maxDelta 3 gives (3, 0, 0).
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The zero test still matters when maxDelta is negative, because the first comparison then
        // fails and the step would divide by 0.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    // Unsigned angle in degrees, 0..180.
    static float angle(Vector3 from, Vector3 to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns
        // NaN.
        float c = math::clamp(dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(c) * math::Rad2Deg;
    }
    // Angle from `from` to `to` with the sign of the rotation about `axis`.
    static float signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = angle(from, to);
        // From right to up is +90 about forward and -90 about back. When the cross product is
        // perpendicular to the axis or zero, the angle stays positive.
        return dot(axis, cross(from, to)) < 0.0f ? -a : a;
    }
    // onNormal need not have unit length, because its squared length is divided out: (3, 4, 0)
    // onto (2, 0, 0) gives 6 / 4 = 1.5 and so (3, 0, 0).
    static Vector3 project(Vector3 v, Vector3 onNormal) {
        float s = dot(onNormal, onNormal);
        return s < 1e-15f ? zero() : onNormal * (dot(v, onNormal) / s);
    }
    // With a near-zero normal the projection is zero and v comes back unchanged.
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal) { return v - project(v, planeNormal); }
    // Needs a unit normal, as its length enters the result squared. (1, -1, 0) against up has dot
    // -1 and becomes (1, 1, 0).
    static Vector3 reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * dot(normal, dir)); }
    // Shortens without changing direction: (3, 4, 0) limited to 2.5 is scaled by 0.5 to (1.5, 2,
    // 0).
    static Vector3 clampMagnitude(Vector3 v, float maxLength) {
        float m = v.magnitude();
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
    // Works per component, so the result may equal neither input. fmin picks the number when the
    // other side is NaN.
    static Vector3 min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
    // Rotates `current` towards `target` by at most maxRadians in angle and maxMagnitude in length.
    static Vector3 rotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitude);
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

std::string toString(Vector3 v);

} // namespace engine
