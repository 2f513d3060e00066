/*
 * Builds, blends and reads back rotations held as quaternions, and turns vectors by them. The
 * builders accept angles, axes or directions, and degenerate input such as a zero axis ends in
 * identity or a substitute axis instead of a division by zero. Blending treats q and -q as the
 * same rotation and takes the shorter way round. The step-limited turn rests on angle and
 * slerpUnclamped, and eulerAngles undoes the order in which euler composes.
 */
#include "engine/core/Quaternion.hpp"

#include <cmath>
#include <cstdio>

namespace engine {

using namespace math;

// snprintf cuts the text at 95 characters, so very large components shorten the string and cannot
// overrun the buffer.
std::string toString(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// Direction and length move separately, each under its own limit. A vector with almost no length
// has no direction to turn, so that case becomes a straight move limited by maxMagnitude.
Vector3 Vector3::rotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitude) {
    float lc = current.magnitude(), lt = target.magnitude();
    if (lc < 1e-6f || lt < 1e-6f) return moveTowards(current, target, maxMagnitude);
    Vector3 a = current / lc, b = target / lt;
    float ang = std::acos(clamp(dot(a, b), -1.0f, 1.0f));
    float len = math::moveTowards(lc, lt, maxMagnitude);
    if (ang <= maxRadians) return b * len;
    Vector3 axis = cross(a, b);
    // The substitute is built from a and up, but that product vanishes when a is nearly vertical,
    // hence right from |a.y| = 0.99 on.
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular axis will do.
        axis = cross(a, std::fabs(a.y) < 0.99f ? Vector3::up() : Vector3::right());
    }
    Quaternion q = Quaternion::angleAxis(maxRadians * Rad2Deg, axis);
    return (q * a) * len;
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // q = qy * qx * qz: Z first, then X, then Y.
    float hx = xDeg * Deg2Rad * 0.5f, hy = yDeg * Deg2Rad * 0.5f, hz = zDeg * Deg2Rad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    return qy * qx * qz;
}

// The axis may have any length; one too short to normalise gives identity. 90 degrees about Y
// gives roughly (0, 0.707, 0, 0.707).
Quaternion Quaternion::angleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float h = deg * Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Each branch takes the root for a component that is well away from zero and divides the others by
// it. A half turn about Y has trace -1, where the first formula would divide by zero; the m11
// branch gets s = 4 and y = 1 instead.
static Quaternion fromBasis(Vector3 xa, Vector3 ya, Vector3 za) {
    // Columns xa, ya, za of a rotation matrix; m[row][col].
    float m00 = xa.x, m01 = ya.x, m02 = za.x;
    float m10 = xa.y, m11 = ya.y, m12 = za.y;
    float m20 = xa.z, m21 = ya.z, m22 = za.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 za = forward.normalized();
    if (za.sqrMagnitude() == 0.0f) return identity();
    // The operand order matters: up x forward gives right, and forward x right gives up. Swapping
    // either would mirror the basis, which no quaternion can express.
    Vector3 xa = Vector3::cross(up, za);
    if (xa.sqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: turn from forward instead.
        return fromToRotation(Vector3::forward(), za);
    }
    xa = xa.normalized();
    Vector3 ya = Vector3::cross(za, xa);
    return fromBasis(xa, ya, za);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite directions make both the cross product and 1 + d vanish, leaving nothing to
    // normalise, so a half turn about a perpendicular axis is used.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::cross(a, Vector3::right());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(a, Vector3::up());
        return angleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    // Adding 1 to the cosine halves the angle without trigonometry: at 90 degrees the parts are 1
    // and 1, normalised to 0.707 each. A zero input vector gives d = 0 and c = 0, thus identity.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) approach zero, and the weights below divide by it.
    if (d > 0.9995f) return lerp(a, b, t);
    float th = std::acos(clamp(d, -1.0f, 1.0f));
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

// The absolute value makes q and -q count as one rotation. A dot of 0.7071 is a 45 degree half
// angle, so 90 is returned. Rotations closer than about 0.16 degrees give exactly 0, which
// rotateTowards tests before dividing.
float Quaternion::angle(Quaternion a, Quaternion b) {
    float d = std::fmin(std::fabs(dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float a = angle(from, to);
    if (a == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is one third; the cap at 1 prevents turning past
    // the goal.
    return slerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / a));
}

bool Quaternion::isFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0 to stay
    // inside the range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// The result is an equivalent set of angles, not always the ones given to euler: asin limits X to
// -90..90 before wrapping, so (120, 0, 0) reads back as about (60, 180, 180).
Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Matrix entries of R = Ry * Rx * Rz that the angles can be read from.
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.999999f) {
        ex = std::asin(sx);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        ex = sx > 0 ? PI / 2 : -PI / 2;
        // Only the combination of yaw and roll can be recovered here: (90, 50, 20) comes back as
        // about (90, 30, 0).
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    return {wrap360(ex * Rad2Deg), wrap360(ey * Rad2Deg), wrap360(ez * Rad2Deg)};
}

void Quaternion::toAngleAxis(float& deg, Vector3& axis) const {
    Quaternion q = normalized();
    // Flipping to w >= 0 keeps the reported angle within 0..180.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    deg = 2.0f * std::acos(clamp(q.w, -1.0f, 1.0f)) * Rad2Deg;
    float s = std::sqrt(std::fmax(0.0f, 1 - q.w * q.w));
    axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

} // namespace engine
