/*
 * Builds the triangle geometry of bike parts from simple shapes and gathers it into one mesh with
 * a section per material. A shape method makes a small mesh in its own space, from the helpers
 * here or from engine::meshes, and hands it to add(), which places it and appends it to the shared
 * vertex list. Its indices go to the section that sectionFor() finds or opens for the material, so
 * sections_ and materials_ stay in step, index for index. mesh() copies out what has been gathered
 * so far, and attach() pairs such a copy with the materials in the same order.
 */
#include "content/bikemodels/MeshKit.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Math.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneObject.hpp"

namespace content {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Positive when b lies counter-clockwise of a, zero when the two are parallel; the turn and area
// tests below rest on this sign.
float cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The square
// (0,0) (1,0) (1,1) (0,1) gives +1, and listed backwards -1.
float signedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += cross2(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// One section of vertices and triangles, the shape of one primitive before MeshKit places it.
struct Builder {
    engine::Mesh mesh;
    // tri() writes to section 0, so it has to exist from the start; a shape rejected early still
    // returns a mesh with one empty section.
    Builder() { mesh.submeshes.emplace_back(); }

    // Adds a vertex without looking for an equal one, because corners at one spot may need
    // different normals. The position comes in by value, so a caller can pass one read from this
    // same mesh while the list grows.
    std::uint32_t vertex(Vector3 p, Vector3 n) {
        engine::Vertex v;
        v.position = p;
        v.normal = n.normalized();
        mesh.vertices.push_back(v);
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    // Each triangle is wound to face where its vertices' normals point, so a shape can list its
    // corners in whatever order its loops make natural. Slivers of no area are dropped: they are
    // where a ring closes to a pole or two rings share a crease.
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh.vertices;
        const Vector3 face = Vector3::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // This is the squared length of the cross product, so the cut-off is twice the area at
        // about 1e-9.
        if (face.sqrMagnitude() < 1e-18f) return;
        const Vector3 n = v[a].normal + v[b].normal + v[c].normal;
        auto& out = mesh.submeshes[0];
        // A positive dot product means a, b, c already faces along the summed normals; otherwise
        // two corners swap.
        if (Vector3::dot(face, n) >= 0) out.insert(out.end(), {a, b, c});
        else out.insert(out.end(), {a, c, b});
    }
    // Corners go round the edge, and the split runs from a to c. Where one side has shrunk to a
    // point, tri() drops one half and keeps the other.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // Joins ring `r0` to ring `r1`, both `n` vertices long and closed.
    void band(std::uint32_t r0, std::uint32_t r1, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            // Wraps the last vertex to the first: in a ring of 12, i = 11 joins to j = 0.
            const std::uint32_t j = (i + 1) % n;
            quad(r0 + i, r0 + j, r1 + j, r1 + i);
        }
    }
};

// Triangles covering a simple polygon wound counter-clockwise, by clipping ears.
std::vector<std::uint32_t> triangulate(const std::vector<Vector2>& p) {
    // Holds three indices into `p` per triangle; a simple outline of n corners gives n - 2 of
    // them, so 12 corners make 10.
    std::vector<std::uint32_t> out;
    std::vector<std::uint32_t> left(p.size());
    std::iota(left.begin(), left.end(), 0u);
    auto inside = [](Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
        // Strict on all three edges: a point lying on an edge or on a corner does not count as
        // inside and so does not block the ear.
        return cross2(b - a, q - a) > 0 && cross2(c - b, q - b) > 0 && cross2(a - c, q - c) > 0;
    };
    // Each pass cuts one ear and removes its tip, so the loop ends after at most n - 3 passes; the
    // last three corners are left to the fan below.
    while (left.size() > 3) {
        bool clipped = false;
        const size_t n = left.size();
        for (size_t i = 0; i < n && !clipped; ++i) {
            const std::uint32_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const Vector2 a = p[ia], b = p[ib], c = p[ic];
            if (cross2(b - a, c - b) <= 0) continue; // a reflex corner is no ear
            bool empty = true;
            for (std::uint32_t k : left)
                if (k != ia && k != ib && k != ic && inside(p[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break; // not simple after all: fan what is left rather than loop
    }
    // Normally emits just the final triangle; with fewer than three corners left it emits nothing.
    for (size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

// Rounds each corner of a closed outline with a curve cutting `cut` off both its edges.
std::vector<Vector2> fillet(const std::vector<Vector2>& p, float cut, int steps = 2) {
    if (cut <= 0) return p;
    std::vector<Vector2> out;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 prev = p[(i + n - 1) % n], v = p[i], next = p[(i + 1) % n];
        const float l1 = (v - prev).magnitude(), l2 = (next - v).magnitude();
        // Both lengths are divided by below, so a corner next to an edge of no length is left out.
        if (l1 < 1e-6f || l2 < 1e-6f) continue;
        // Capped at 45 % of either edge, so the cuts from an edge's two ends never meet: on an
        // edge of 0.1 each takes at most 0.045.
        const float t = std::min({cut, 0.45f * l1, 0.45f * l2});
        const Vector2 a = v - (v - prev) * (t / l1), c = v + (next - v) * (t / l2);
        for (int s = 0; s <= steps; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(steps);
            // Quadratic curve from a to c pulled towards the old corner. With two steps a corner
            // becomes three points, the middle one a/4 + v/2 + c/4, and a square becomes 12
            // points.
            out.push_back(a * ((1 - u) * (1 - u)) + v * (2 * u * (1 - u)) + c * (u * u));
        }
    }
    return out;
}

// Turns an outline, given as (z, y) pairs, into a slab `width` thick along X and centred on `x`,
// with its face edges rounded by `bevel` and its outline corners by `corner`. Fewer than three
// points give an empty mesh.
engine::Mesh panelMesh(std::vector<Vector2> zy, float width, float x, float bevel, float corner) {
    Builder b;
    if (zy.size() < 3) return b.mesh;
    // edgeNormal() points outwards only on a counter-clockwise outline, and triangulate() needs
    // the same winding.
    if (signedArea(zy) < 0) std::reverse(zy.begin(), zy.end());
    const std::vector<Vector2> p = fillet(zy, corner);
    const size_t n = p.size();
    // The outward normal of each corner and how far to move it to inset both its edges by one.
    std::vector<Vector2> normal(n), miter(n);
    auto edgeNormal = [&](size_t i) {
        const Vector2 d = p[(i + 1) % n] - p[i];
        return Vector2{d.y, -d.x}.normalized();
    };
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = edgeNormal((i + n - 1) % n), c = edgeNormal(i);
        Vector2 m = a + c;
        // Two edges that fold straight back have normals that cancel; the next edge's own normal
        // then stands in for their average.
        m = m.sqrMagnitude() < 1e-8f ? c : m.normalized();
        normal[i] = m;
        // The dot product is the cosine of half the turn, so a right angle gives 1 / 0.707 = 1.41.
        // The floor of 0.35 keeps a sharp spike from being moved more than about 2.9 times the
        // inset.
        miter[i] = m * (1.0f / std::max(0.35f, Vector2::dot(m, c)));
    }
    // At most 95 % of half the width, so the two bevels leave a strip of side wall: width 0.1 with
    // bevel 0.08 gives 0.0475.
    const float bv = std::max(0.0f, std::min(bevel, width * 0.5f * 0.95f));
    constexpr int kSteps = 2;
    std::vector<std::uint32_t> rings;
    std::vector<Vector2> face(n);
    for (int side : {1, -1}) {
        for (int k = 0; k <= kSteps; ++k) {
            // Counts up on the +X side and down on the -X side, so the six rings run in one sweep
            // from the +X face over its bevel, across the side wall and over the other bevel to
            // the -X face.
            const int step = side > 0 ? k : kSteps - k;
            const float phi = static_cast<float>(step) / kSteps * engine::math::PI * 0.5f;
            // At phi 0 the ring is inset by the full bevel at full half width, with its normal
            // along X; at 90 degrees it is on the outline itself, one bevel further in, with its
            // normal outwards. With no bevel these rings coincide, their bands are dropped as
            // slivers, and the edge stays hard.
            const float inset = bv * (1 - std::sin(phi));
            const float across = static_cast<float>(side) * (width * 0.5f - bv * (1 - std::cos(phi)));
            rings.push_back(static_cast<std::uint32_t>(b.mesh.vertices.size()));
            for (size_t i = 0; i < n; ++i) {
                const Vector2 q = p[i] - miter[i] * inset;
                if (step == 0) face[i] = q;
                b.vertex({x + across, q.y, q.x}, {static_cast<float>(side) * std::cos(phi), normal[i].y * std::sin(phi),
                                                  normal[i].x * std::sin(phi)});
            }
        }
    }
    const auto count = static_cast<std::uint32_t>(n);
    for (size_t r = 0; r + 1 < rings.size(); ++r) b.band(rings[r], rings[r + 1], count);
    const std::vector<std::uint32_t> cap = triangulate(face);
    // The first and last rings are the face edges and already carry normals along X, so the caps
    // reuse their vertices. One triangulation serves both, since tri() turns the winding for the
    // -X side.
    for (std::uint32_t ring : {rings.front(), rings.back()})
        for (size_t i = 0; i + 2 < cap.size(); i += 3) b.tri(ring + cap[i], ring + cap[i + 1], ring + cap[i + 2]);
    return b.mesh;
}

// Spins a profile of (x, radius) points about the X axis. An open profile is taken as drawn: it
// has to run towards +X for its normals to point away from the axis, and its ends get no caps, so
// they close only where the radius is zero.
engine::Mesh latheMesh(std::vector<Vector2> xr, int segments, bool closed, float creaseDegrees) {
    Builder b;
    if (xr.size() < 2 || segments < 3) return b.mesh;
    // A repeated closing point would make an edge of no length, which has no normal.
    if (closed && xr.front().x == xr.back().x && xr.front().y == xr.back().y) xr.pop_back();
    // A closed outline is turned so its outside is on its left, whichever way it was drawn.
    if (closed && signedArea(xr) > 0) std::reverse(xr.begin(), xr.end());
    const size_t n = xr.size();
    auto segmentNormal = [&](size_t i) {
        const Vector2 d = xr[(i + 1) % n] - xr[i];
        return Vector2{-d.y, d.x}.normalized();
    };
    const float crease = std::cos(creaseDegrees * engine::math::Deg2Rad);
    struct Ring {
        Vector2 at, normal;
    };
    std::vector<Ring> rings;
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        const Vector2 before = hasPrev ? segmentNormal((i + n - 1) % n) : Vector2{};
        const Vector2 after = hasNext ? segmentNormal(i) : Vector2{};
        // The ends of an open profile have one neighbouring edge and take its normal. Elsewhere a
        // turn within the crease angle shares one averaged normal, and a sharper one gets two
        // rings at the same spot. With a 60 degree crease a right-angled corner splits, as 0 is
        // below cos 60 = 0.5.
        if (!hasPrev) rings.push_back({xr[i], after});
        else if (!hasNext) rings.push_back({xr[i], before});
        else if (Vector2::dot(before, after) >= crease) rings.push_back({xr[i], (before + after).normalized()});
        else {
            rings.push_back({xr[i], before});
            rings.push_back({xr[i], after});
        }
    }
    const auto seg = static_cast<std::uint32_t>(segments);
    for (const Ring& r : rings)
        for (std::uint32_t s = 0; s < seg; ++s) {
            const float a = static_cast<float>(s) / static_cast<float>(seg) * 2 * engine::math::PI;
            const float c = std::cos(a), sn = std::sin(a);
            b.vertex({r.at.x, r.at.y * c, r.at.y * sn}, {r.normal.x, r.normal.y * c, r.normal.y * sn});
        }
    const auto count = static_cast<std::uint32_t>(rings.size());
    // Ring r starts at vertex r * seg, because every ring adds exactly seg vertices in order. The
    // band between the two rings of a crease has no area and disappears in tri().
    for (std::uint32_t r = 0; r + 1 < count; ++r) b.band(r * seg, (r + 1) * seg, seg);
    if (closed) b.band((count - 1) * seg, 0, seg);
    return b.mesh;
}

} // namespace

void MeshKit::panel(const engine::MaterialPtr& m, const std::vector<Vector2>& zy, float width, float x, float bevel,
                    float corner, Quaternion rotation, Vector3 at) {
    add(panelMesh(zy, width, x, bevel, corner), m, at, rotation);
}

void MeshKit::roundedBox(const engine::MaterialPtr& m, Vector3 at, Vector3 size, float bevel, Quaternion rotation) {
    const float hz = size.z * 0.5f, hy = size.y * 0.5f;
    // One radius serves as bevel and as outline corner, held to half the smallest side;
    // panelMesh() trims both a little further.
    const float r = std::min({bevel, hz, hy, size.x * 0.5f});
    add(panelMesh({{-hz, -hy}, {hz, -hy}, {hz, hy}, {-hz, hy}}, size.x, 0, r, r), m, at, rotation);
}

void MeshKit::lathe(const engine::MaterialPtr& m, Vector3 at, Quaternion rotation, const std::vector<Vector2>& xr,
                    int segments, bool closed, float creaseDegrees) {
    add(latheMesh(xr, segments, closed, creaseDegrees), m, at, rotation);
}

void MeshKit::torus(const engine::MaterialPtr& m, Vector3 at, float radius, float tube, int segments, int sides,
                    Quaternion rotation) {
    std::vector<Vector2> ring;
    for (int i = 0; i < sides; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(sides) * 2 * engine::math::PI;
        // A circle of radius `tube` whose centre lies `radius` from the X axis, so the ring turns
        // about X until `rotation` is applied. The first point is not repeated, as the closed
        // lathe joins the ends.
        ring.push_back({tube * std::cos(a), radius + tube * std::sin(a)});
    }
    lathe(m, at, rotation, ring, segments, true, 90);
}

void MeshKit::capsule(const engine::MaterialPtr& m, Vector3 from, Vector3 to, float r0, float r1, int segments) {
    const Vector3 d = to - from;
    const float length = d.magnitude();
    // Without a length there is no direction to turn the shape to, so nothing is added.
    if (length < 1e-5f) return;
    std::vector<Vector2> xr;
    constexpr int kCap = 3;
    for (int k = 0; k <= kCap; ++k) {
        const float phi = static_cast<float>(k) / kCap * engine::math::PI * 0.5f;
        // The caps reach beyond the two end points: the profile starts at x = -r0 and ends at
        // length + r1, so the whole is length + r0 + r1 long.
        xr.push_back({-r0 * std::cos(phi), r0 * std::sin(phi)});
    }
    for (int k = 0; k <= kCap; ++k) {
        const float phi = engine::math::PI * 0.5f * (1 + static_cast<float>(k) / kCap);
        xr.push_back({length - r1 * std::cos(phi), r1 * std::sin(phi)});
    }
    lathe(m, from, Quaternion::fromToRotation(Vector3::right(), d), xr, segments, false, 60);
}

void MeshKit::tube(const engine::MaterialPtr& m, std::vector<Vector3> path, float radius, int segments, float round) {
    if (path.size() < 2 || segments < 3) return;
    if (round > 0 && path.size() > 2) {
        std::vector<Vector3> smooth{path.front()};
        for (size_t i = 1; i + 1 < path.size(); ++i) {
            const Vector3 prev = path[i - 1], v = path[i], next = path[i + 1];
            const float l1 = (v - prev).magnitude(), l2 = (next - v).magnitude();
            if (l1 < 1e-6f || l2 < 1e-6f) continue;
            // `round` is a share of the shorter neighbouring edge, not a length: 0.3 between edges
            // of 0.2 and 0.4 cuts 0.06. Held to one half so that cuts from both ends of an edge
            // meet at its middle at most.
            const float t = std::min(round, 0.5f) * std::min(l1, l2);
            const Vector3 a = v - (v - prev) * (t / l1), c = v + (next - v) * (t / l2);
            for (int s = 0; s <= 4; ++s) {
                const float u = static_cast<float>(s) / 4;
                smooth.push_back(a * ((1 - u) * (1 - u)) + v * (2 * u * (1 - u)) + c * (u * u));
            }
        }
        smooth.push_back(path.back());
        path = std::move(smooth);
    }
    Builder b;
    const size_t n = path.size();
    auto tangent = [&](size_t i) {
        // Taken between the points on either side, so a ring at a bend stands halfway between both
        // directions; the two ends have only one neighbour to use.
        const Vector3 d = path[std::min(i + 1, n - 1)] - path[i == 0 ? 0 : i - 1];
        return d.normalized();
    };
    // Frames carried along the path so the rings do not twist.
    Vector3 t0 = tangent(0);
    // The starting normal comes from a cross product with this vector, which would shrink to
    // nothing for a path that starts straight up, so a steep start uses X instead.
    Vector3 side = std::fabs(t0.y) < 0.9f ? Vector3::up() : Vector3::right();
    Vector3 normal = Vector3::cross(t0, side).normalized();
    const auto seg = static_cast<std::uint32_t>(segments);
    std::vector<std::uint32_t> rings;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 t = tangent(i);
        // Where the path turns back on itself the neighbours coincide and there is no direction;
        // such a point gets no ring, which is why ring starts are recorded rather than computed.
        if (t.sqrMagnitude() < 1e-10f) continue;
        // Flattens the previous ring's normal onto this ring's plane, so vertex s of one ring
        // stays lined up with vertex s of the next.
        normal = Vector3::projectOnPlane(normal, t).normalized();
        const Vector3 binormal = Vector3::cross(t, normal);
        rings.push_back(static_cast<std::uint32_t>(b.mesh.vertices.size()));
        for (std::uint32_t s = 0; s < seg; ++s) {
            const float a = static_cast<float>(s) / static_cast<float>(seg) * 2 * engine::math::PI;
            const Vector3 dir = normal * std::cos(a) + binormal * std::sin(a);
            b.vertex(path[i] + dir * radius, dir);
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) b.band(rings[r], rings[r + 1], seg);
    // Flat caps, with their own hard normals.
    for (bool end : {false, true}) {
        const Vector3 at = end ? path.back() : path.front();
        const Vector3 out = end ? tangent(n - 1) : tangent(0) * -1.0f;
        const std::uint32_t ring = end ? rings.back() : rings.front();
        const std::uint32_t centre = b.vertex(at, out);
        const auto first = static_cast<std::uint32_t>(b.mesh.vertices.size());
        // The rim is copied because the ring's own vertices have normals pointing sideways and
        // would shade the cap as if it were rounded.
        for (std::uint32_t s = 0; s < seg; ++s) b.vertex(b.mesh.vertices[ring + s].position, out);
        for (std::uint32_t s = 0; s < seg; ++s) b.tri(centre, first + s, first + (s + 1) % seg);
    }
    // The path is already in the kit's space, so the tube is added without a move or turn.
    add(b.mesh, m, {});
}

std::size_t MeshKit::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : sections_) n += s.size() / 3;
    return n;
}

// Materials are matched by pointer, so two equal-looking but separate materials get a section
// each. Both lists must grow together, as the returned index is used for either.
int MeshKit::sectionFor(const engine::MaterialPtr& m) {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] == m) return static_cast<int>(i);
    materials_.push_back(m);
    sections_.emplace_back();
    return static_cast<int>(materials_.size()) - 1;
}

// Scales first, then rotates, then moves. Each scale factor must be above zero: zero would divide
// the normals by nothing, and a negative one would mirror the part while its triangles keep their
// old winding.
void MeshKit::add(const engine::Mesh& part, const engine::MaterialPtr& material, Vector3 at, Quaternion rotation,
                  Vector3 scale) {
    const int s = sectionFor(material);
    // Taken before the part's vertices go in: its indices count from 0, and adding `base` makes
    // them point at its own share of the common list.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const engine::Vertex& v : part.vertices) {
        engine::Vertex out = v;
        out.position = at + rotation * Vector3::scale(v.position, scale);
        // Normals take the inverse scale so squashed shapes still light correctly.
        Vector3 n{v.normal.x / scale.x, v.normal.y / scale.y, v.normal.z / scale.z};
        out.normal = (rotation * n).normalized();
        vertices_.push_back(out);
    }
    // However many sections the part has, they all end up in the one section of `material`.
    for (const auto& section : part.submeshes)
        for (std::uint32_t i : section) sections_[static_cast<size_t>(s)].push_back(base + i);
}

void MeshKit::box(const engine::MaterialPtr& m, Vector3 at, Vector3 size, Quaternion rotation) {
    add(*engine::meshes::box(size), m, at, rotation);
}

void MeshKit::rod(const engine::MaterialPtr& m, Vector3 from, Vector3 to, float radius, int segments) {
    Vector3 d = to - from;
    float length = d.magnitude();
    if (length < 1e-4f) return;
    // The cylinder stands along Y around its middle, hence the midpoint as its place and the turn
    // from up to the rod's direction.
    add(*engine::meshes::cylinder(radius, length, segments), m, (from + to) * 0.5f,
        Quaternion::fromToRotation(Vector3::up(), d));
}

void MeshKit::ball(const engine::MaterialPtr& m, Vector3 at, float radius, Vector3 scale) {
    add(*engine::meshes::sphere(radius, 14, 10), m, at, {}, scale);
}

void MeshKit::disc(const engine::MaterialPtr& m, Vector3 at, float radius, float width, int segments) {
    // The quarter turn about Z lays the cylinder's axis along X, across the bike, as for a wheel
    // on its axle.
    add(*engine::meshes::cylinder(radius, width, segments), m, at, Quaternion::euler(0, 0, 90));
}

void MeshKit::side(const engine::MaterialPtr& m, const std::vector<Vector2>& zy, float width, float x) {
    // The outline is drawn as it is seen from the bike's right; turning it a quarter about Y
    // takes the profile's X onto the bike's forward.
    add(*engine::meshes::extrude(zy, width), m, {x, 0, 0}, Quaternion::euler(0, -90, 0));
}

// Copies the lists, so the kit can be added to afterwards without changing a mesh already handed
// out.
engine::MeshPtr MeshKit::mesh(std::string name) const {
    auto out = std::make_shared<engine::Mesh>();
    out->name = std::move(name);
    out->vertices = vertices_;
    out->submeshes = sections_;
    return out;
}

engine::MeshRenderer* MeshKit::attach(engine::SceneObject* o, std::string meshName) const {
    // Section i is drawn with material i, which holds because sectionFor() extends both lists
    // together.
    return o->addComponent<engine::MeshRenderer>(mesh(std::move(meshName)), materials_);
}

} // namespace content
