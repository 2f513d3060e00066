/*
 * Appends simple solids and land strips to a mesh as plain triangles. Each shape works out its
 * corners and passes them to quad or tri, which add the vertices and choose the winding. No vertex
 * is shared between faces, so each face keeps its own flat normal. Everything goes into submesh 0,
 * made on first use, so repeated calls on one mesh pile up in it.
 */
#include "content/ride/SceneryKit.hpp"

#include <cmath>

namespace content::ride::kit {

namespace {

constexpr float kPi = 3.14159265f;

// The corners must follow each other round the face, as it is split along the line from a to c.
// The normal is stored as given, so a caller may pass one that differs from the true slope, as
// ridge does.
void quad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n, Vector2 ua, Vector2 ub, Vector2 uc,
          Vector2 ud) {
    if (m.submeshes.empty()) m.submeshes.emplace_back();
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, ua});
    m.vertices.push_back({b, n, ub});
    m.vertices.push_back({c, n, uc});
    m.vertices.push_back({d, n, ud});
    // Wound so that the face looks along its normal, whichever order the corners came in.
    bool flip = Vector3::dot(Vector3::cross(b - a, c - a), n) < 0;
    static constexpr std::uint32_t kAhead[6] = {0, 1, 2, 0, 2, 3}, kFlipped[6] = {0, 2, 1, 0, 3, 2};
    auto& idx = m.submeshes[0];
    for (std::uint32_t i : flip ? kFlipped : kAhead) idx.push_back(base + i);
}

// Here the normal comes from the corners, and `outward` only picks the side, so it needs no unit
// length. Slivers with almost no area are dropped, as they have no usable normal.
void tri(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 n = Vector3::cross(b - a, c - a);
    if (n.magnitude() < 1e-9f) return;
    n = n.normalized();
    if (Vector3::dot(n, outward) < 0) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    if (m.submeshes.empty()) m.submeshes.emplace_back();
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {a.x, a.y}});
    m.vertices.push_back({b, n, {b.x, b.y}});
    m.vertices.push_back({c, n, {c.x, c.y}});
    for (std::uint32_t i = 0; i < 3; ++i) m.submeshes[0].push_back(base + i);
}

} // namespace

float hash01(std::uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    // The low 24 bits fit a float exactly, so the result runs from 0 up to but never reaching 1.
    return (n & 0xffffffu) / float(0x1000000);
}

void box(Mesh& m, Vector3 c, Vector3 s, Vector2 tile) {
    Vector3 lo = c - s * 0.5f, hi = c + s * 0.5f;
    // Mapped from the position in the mesh and not from the face's corner, so boxes side by side
    // carry the pattern on. With a tile of 3, a side 6 m wide shows two repeats. Neither part of
    // `tile` may be 0.
    auto uv = [&](float along, float up) { return Vector2{along / tile.x, -up / tile.y}; };
    // The four sides, mapped along their width and up their height.
    quad(m, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1}, uv(lo.x, lo.y),
         uv(hi.x, lo.y), uv(hi.x, hi.y), uv(lo.x, hi.y));
    // X is negated here, and Z on the next face, so the picture runs the same way round on all
    // four sides and is not mirrored.
    quad(m, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1}, uv(-hi.x, lo.y),
         uv(-lo.x, lo.y), uv(-lo.x, hi.y), uv(-hi.x, hi.y));
    quad(m, {lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {-1, 0, 0}, uv(-hi.z, lo.y),
         uv(-lo.z, lo.y), uv(-lo.z, hi.y), uv(-hi.z, hi.y));
    quad(m, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0}, uv(lo.z, lo.y),
         uv(hi.z, lo.y), uv(hi.z, hi.y), uv(lo.z, hi.y));
    quad(m, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0}, uv(lo.x, lo.z),
         uv(hi.x, lo.z), uv(hi.x, hi.z), uv(lo.x, hi.z));
}

void gable(Mesh& m, Vector3 e, Vector3 s) {
    float x0 = e.x - s.x * 0.5f, x1 = e.x + s.x * 0.5f, z0 = e.z - s.z * 0.5f, z1 = e.z + s.z * 0.5f;
    Vector3 r0{x0, e.y + s.y, e.z}, r1{x1, e.y + s.y, e.z};
    // Each slope goes s.z / 2 inwards while it climbs s.y, and these are the perpendiculars. A
    // depth of 4 and a rise of 2 give (0, 2, -2), a 45 degree roof.
    Vector3 nf = Vector3{0, s.z * 0.5f, -s.y}.normalized(), nb = Vector3{0, s.z * 0.5f, s.y}.normalized();
    quad(m, {x0, e.y, z0}, {x1, e.y, z0}, r1, r0, nf, {x0, 0}, {x1, 0}, {x1, 1}, {x0, 1});
    quad(m, {x1, e.y, z1}, {x0, e.y, z1}, r0, r1, nb, {x1, 0}, {x0, 0}, {x0, 1}, {x1, 1});
    tri(m, {x0, e.y, z0}, {x0, e.y, z1}, r0, {-1, 0, 0});
    tri(m, {x1, e.y, z0}, {x1, e.y, z1}, r1, {1, 0, 0});
}

void column(Mesh& m, Vector3 b, float r, float h, int sides) {
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        Vector3 p0{b.x + r * std::cos(a0), b.y, b.z + r * std::sin(a0)};
        Vector3 p1{b.x + r * std::cos(a1), b.y, b.z + r * std::sin(a1)};
        float am = (a0 + a1) * 0.5f;
        Vector3 n{std::cos(am), 0, std::sin(am)};
        // u is the arc length and v the height, both in metres, so the texture keeps its scale at
        // any radius.
        quad(m, p0, p1, p1 + Vector3{0, h, 0}, p0 + Vector3{0, h, 0}, n, {a0 * r, 0}, {a1 * r, 0}, {a1 * r, -h},
             {a0 * r, -h});
        tri(m, p0 + Vector3{0, h, 0}, p1 + Vector3{0, h, 0}, b + Vector3{0, h, 0}, {0, 1, 0});
    }
}

void cone(Mesh& m, Vector3 b, float r, float h, int sides) {
    Vector3 apex = b + Vector3{0, h, 0};
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides, am = (a0 + a1) * 0.5f;
        Vector3 p0{b.x + r * std::cos(a0), b.y, b.z + r * std::sin(a0)};
        Vector3 p1{b.x + r * std::cos(a1), b.y, b.z + r * std::sin(a1)};
        // The direction square to the cone's slope; h must not be 0.
        tri(m, p0, p1, apex, {std::cos(am), r / h, std::sin(am)});
    }
}

void lump(Mesh& m, Vector3 c, Vector3 rad, int sides, int rings) {
    // j runs from the top pole to the bottom one and i goes round.
    auto at = [&](int i, int j) {
        float th = kPi * j / rings, ph = 2 * kPi * i / sides;
        return Vector3{c.x + rad.x * std::sin(th) * std::cos(ph), c.y + rad.y * std::cos(th),
                       c.z + rad.z * std::sin(th) * std::sin(ph)};
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < sides; ++i) {
            Vector3 a = at(i, j), b = at(i + 1, j), d = at(i, j + 1), e = at(i + 1, j + 1);
            Vector3 mid = (a + b + d + e) * 0.25f - c;
            // At the poles a whole ring shrinks to one point, so one triangle of each patch has no
            // area and is left out. Six sides and four rings give 36 triangles, not 48.
            if (j > 0) tri(m, a, b, e, mid);
            if (j < rings - 1) tri(m, a, e, d, mid);
        }
}

void beam(Mesh& m, Vector3 from, Vector3 to, float w) {
    Vector3 axis = (to - from).normalized();
    // A beam almost along Z would give a cross product near zero with the Z axis, so X takes its
    // place. The two ends must differ, or there is no axis at all.
    Vector3 side = Vector3::cross(axis, std::fabs(axis.z) > 0.9f ? Vector3{1, 0, 0} : Vector3{0, 0, 1}).normalized();
    Vector3 other = Vector3::cross(side, axis).normalized();
    side = side * (w * 0.5f);
    other = other * (w * 0.5f);
    Vector3 corners[4] = {side + other, other - side, side * -1.0f - other, side - other};
    for (int i = 0; i < 4; ++i) {
        Vector3 a = corners[i], b = corners[(i + 1) % 4];
        // Adding neighbouring corners cancels one of the two directions. The first pair leaves 2 ×
        // other, which is where that face looks.
        Vector3 n = (a + b).normalized();
        quad(m, from + a, from + b, to + b, to + a, n, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    }
}

void ground(Mesh& m, const std::vector<float>& xs, const std::function<float(float)>& nearY,
            const std::function<float(float)>& farY, float z0, float z1, float tile) {
    // Written as i + 1 < size so that an empty list does not wrap below zero; fewer than two
    // positions add nothing.
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        float xa = xs[i], xb = xs[i + 1];
        Vector3 a{xa, nearY(xa), z0}, b{xb, nearY(xb), z0}, c{xb, farY(xb), z1}, d{xa, farY(xa), z1};
        // Taken from the near and left edges only. A strip with no area falls back to straight up,
        // and the sign is turned below if z1 lies before z0.
        Vector3 n = Vector3::cross(d - a, b - a);
        n = n.magnitude() > 1e-9f ? n.normalized() : Vector3::up();
        if (n.y < 0) n = n * -1.0f;
        quad(m, a, b, c, d, n, {xa / tile, z0 / tile}, {xb / tile, z0 / tile}, {xb / tile, z1 / tile},
             {xa / tile, z1 / tile});
    }
}

void ridge(Mesh& m, const std::vector<float>& xs, float bottom, const std::function<float(float)>& top, float z) {
    // The quads stand upright and only this normal leans, which changes the light and not the
    // shape. Its negative Z also makes quad wind them towards the viewer's side.
    const Vector3 n = Vector3{0, 0.55f, -0.83f}.normalized();
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        float xa = xs[i], xb = xs[i + 1];
        quad(m, {xa, bottom, z}, {xb, bottom, z}, {xb, top(xb), z}, {xa, top(xa), z}, n, {0, 0}, {1, 0}, {1, 1},
             {0, 1});
    }
}

} // namespace content::ride::kit
