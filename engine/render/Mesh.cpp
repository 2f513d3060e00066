/*
 * Measures meshes and generates the basic shapes: boxes, round solids, planes, extruded profiles
 * and ribbons along a path. Each generator creates a named mesh, appends vertices with their
 * normals and texture coordinates, then adds triangle indices to a submesh. Winding is settled
 * last, by a pass that compares each triangle with its corner normals, so normals must be final
 * before it runs. Bounds are computed by a full scan and cached until the mesh's version or vertex
 * count changes.
 */
#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Assert.hpp"

namespace engine {

// The division is per submesh, so one or two leftover indices at the end of a submesh are not
// counted.
std::size_t Mesh::triangleCount() const {
    std::size_t n = 0;
    for (auto& s : submeshes) n += s.size() / 3;
    return n;
}

Bounds Mesh::bounds() const {
    // Without vertices there is no first position to start from, so the default Bounds is
    // returned.
    if (vertices.empty()) return {};
    Bounds b{vertices[0].position, vertices[0].position};
    for (auto& v : vertices) {
        b.min = Vector3::min(b.min, v.position);
        b.max = Vector3::max(b.max, v.position);
    }
    return b;
}

const Bounds& Mesh::cachedBounds() const {
    // Moving vertices in place keeps their count the same, so version must change too or the old
    // box is returned. The count catches added or removed vertices even when version stays put.
    if (!boundsKnown_ || boundsVersion_ != version || boundsVertices_ != vertices.size()) {
        boundsCache_ = bounds();
        boundsVersion_ = version;
        boundsVertices_ = vertices.size();
        boundsKnown_ = true;
    }
    return boundsCache_;
}

namespace meshes {
namespace {

using Index = std::uint32_t;

// Builders lay out their grids without caring for winding; this turns every triangle so its
// front agrees with the normals of its corners.
void orientToNormals(Mesh& m) {
    // Indices are taken in threes from the start of each submesh, and all of them must be valid in
    // m.vertices.
    for (auto& idx : m.submeshes)
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vertex &a = m.vertices[idx[i]], &b = m.vertices[idx[i + 1]], &c = m.vertices[idx[i + 2]];
            Vector3 face = Vector3::cross(b.position - a.position, c.position - a.position);
            // Summing the three normals lets corners of a curved surface outvote rounding. A
            // zero-area triangle, as at a sphere's pole, gives zero and is left alone.
            if (Vector3::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(idx[i + 1], idx[i + 2]);
        }
}

// The submeshes are sized up front because builders write to submeshes[0], and extrude to
// submeshes[1], without checking.
MeshPtr make(std::string name, int sections = 1) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->submeshes.resize(sections);
    return m;
}

// Corners must run around the outline, either way: the split is along the diagonal a to c, giving
// abc and acd.
void quad(std::vector<Index>& out, Index a, Index b, Index c, Index d) { out.insert(out.end(), {a, b, c, a, c, d}); }

// A lat-long grid of rings from the north pole to the south pole.
void sphereGrid(Mesh& m, float radius, int segments, int rings) {
    // Indices are offset by the vertices already present, so the grid can be appended to a mesh
    // that isn't empty.
    Index base = static_cast<Index>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float theta = math::PI * r / rings;
        // The loop includes s == segments, repeating the first column's positions with u = 1
        // instead of 0; sharing them would squeeze the whole texture backwards into the last
        // strip. With 8 segments and 4 rings that makes 9 * 5 = 45 vertices.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * math::PI * s / segments;
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            m.vertices.push_back({n * radius, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings}});
        }
    }
    auto at = [&](int r, int s) { return base + static_cast<Index>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) quad(m.submeshes[0], at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
}

// Shoelace sum: positive for counter-clockwise order, negative for clockwise. The unit square
// listed counter-clockwise gives 1.
float signedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2 &u = p[i], &v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Expects a, b, c counter-clockwise, so that inside is to the left of each side. Points on an edge
// count as inside, which stops triangulate from cutting an ear that another corner touches.
bool insideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 o, Vector2 u, Vector2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a counter-clockwise polygon into triangles of polygon indices.
std::vector<Index> triangulate(const std::vector<Vector2>& p) {
    std::vector<Index> out, left;
    for (Index i = 0; i < p.size(); ++i) left.push_back(i);
    std::size_t guard = 0;
    // Each pass removes exactly one corner, clipped or dropped, so the loop ends after n - 3
    // passes. Five corners take two passes and, if both clip, give three triangles with the last
    // one below.
    while (left.size() > 3 && guard < p.size() * p.size()) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            Index ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            Vector2 a = p[ia], b = p[ib], c = p[ic];
            float convex = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // Twice the triangle's signed area: a reflex corner is negative and a straight one
            // about zero, and neither can be an ear. This also guarantees the order insideTriangle
            // needs.
            if (convex <= 1e-9f) continue;
            bool empty = true;
            // Only corners still in the polygon matter; those already cut off can't block an ear.
            for (Index j : left)
                if (j != ia && j != ib && j != ic && insideTriangle(p[j], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // Collinear leftovers have no ear; they add no area, so dropping one is harmless.
        if (!clipped) left.erase(left.begin());
    }
    // Fewer than three input points leave fewer than three here, so the result is empty.
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

} // namespace

MeshPtr box(Vector3 size) {
    auto m = make("Box");
    Vector3 h = size * 0.5f;
    struct Face {
        Vector3 n, u, v;
    };
    // cross(u, v) == n for every face.
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    // Faces share no corners, since each needs its own flat normal and full 0..1 texture square:
    // 24 vertices and 36 indices in all.
    for (auto& f : faces) {
        Index base = static_cast<Index>(m->vertices.size());
        // Half extents along the face's axes: size (2, 4, 6) gives h = (1, 2, 3), and the first
        // face starts at corner (1, -2, -3).
        Vector3 c = Vector3::scale(f.n, h), u = Vector3::scale(f.u, h), v = Vector3::scale(f.v, h);
        m->vertices.push_back({c - u - v, f.n, {0, 0}});
        m->vertices.push_back({c + u - v, f.n, {1, 0}});
        m->vertices.push_back({c + u + v, f.n, {1, 1}});
        m->vertices.push_back({c - u + v, f.n, {0, 1}});
        quad(m->submeshes[0], base, base + 1, base + 2, base + 3);
    }
    orientToNormals(*m);
    return m;
}

MeshPtr cylinder(float radius, float height, int segments) {
    WHEELIE_ASSERT(segments >= 3, "a cylinder needs at least three sides");
    auto m = make("Cylinder");
    float hy = height * 0.5f;
    auto& idx = m->submeshes[0];
    // Vertices go in pairs, bottom at even and top at odd indices, which the quads below rely on.
    // The last pair repeats the first position to close the texture with u = 1.
    for (int s = 0; s <= segments; ++s) {
        float phi = 2.0f * math::PI * s / segments;
        Vector3 n{std::cos(phi), 0, std::sin(phi)};
        float u = static_cast<float>(s) / segments;
        m->vertices.push_back({n * radius + Vector3{0, -hy, 0}, n, {u, 0}});
        m->vertices.push_back({n * radius + Vector3{0, hy, 0}, n, {u, 1}});
    }
    for (Index s = 0; s < static_cast<Index>(segments); ++s) quad(idx, 2 * s, 2 * s + 1, 2 * s + 3, 2 * s + 2);
    // The caps get their own rim vertices because their normals point along the axis, while those
    // of the side point outwards.
    for (float side : {-1.0f, 1.0f}) {
        Vector3 n{0, side, 0};
        Index centre = static_cast<Index>(m->vertices.size());
        m->vertices.push_back({{0, side * hy, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * math::PI * s / segments;
            float c = std::cos(phi), sn = std::sin(phi);
            m->vertices.push_back({{c * radius, side * hy, sn * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
        }
        // A fan around the centre: the rim starts at centre + 1, and the last triangle ends on the
        // repeated rim vertex at centre + 1 + segments, so no wrap-around is needed.
        for (Index s = 0; s < static_cast<Index>(segments); ++s)
            idx.insert(idx.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
    orientToNormals(*m);
    return m;
}

// Two rings are the least that put a row of vertices between the poles; with one, everything would
// collapse onto the axis.
MeshPtr sphere(float radius, int segments, int rings) {
    WHEELIE_ASSERT(segments >= 3 && rings >= 2, "a sphere needs at least three segments and two rings");
    auto m = make("Sphere");
    sphereGrid(*m, radius, segments, rings);
    orientToNormals(*m);
    return m;
}

MeshPtr capsule(float radius, float height, int segments, int rings) {
    WHEELIE_ASSERT(segments >= 3 && rings >= 2, "a capsule needs at least three segments and two rings");
    auto m = make("Capsule");
    rings += rings % 2; // an even count puts a ring on the equator, where the halves part
    // height includes both caps: height 2 and radius 0.5 leave half = 0.5, a straight part 1 long.
    // When height is below twice the radius the result is a full sphere, taller than asked, and
    // its v runs outside 0..1.
    float half = std::fmax(0.0f, height * 0.5f - radius);
    // Ring `rings / 2` is the equator: it belongs to both halves, so the grid repeats it.
    int eq = rings / 2;
    // Declared outside the loop because the bottom half's start is needed again for the straight
    // middle.
    Index base = 0;
    for (int part = 0; part < 2; ++part) {
        // With rings = 4 the top half takes rings 0 to 2 and the bottom 2 to 4, each shifted by
        // half along y.
        int from = part == 0 ? 0 : eq, to = part == 0 ? eq : rings;
        float y = part == 0 ? half : -half;
        base = static_cast<Index>(m->vertices.size());
        for (int r = from; r <= to; ++r) {
            float theta = math::PI * r / rings;
            for (int s = 0; s <= segments; ++s) {
                float phi = 2.0f * math::PI * s / segments;
                Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
                Vector3 p = n * radius + Vector3{0, y, 0};
                m->vertices.push_back(
                    {p, n, {static_cast<float>(s) / segments, 0.5f + p.y / std::fmax(height, 1e-6f)}});
            }
        }
        auto at = [&](int r, int s) { return base + static_cast<Index>(r * (segments + 1) + s); };
        for (int r = 0; r < to - from; ++r)
            for (int s = 0; s < segments; ++s)
                quad(m->submeshes[0], at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
    // The straight middle joins the last ring of the top half to the first of the bottom half.
    Index topEq = static_cast<Index>(eq * (segments + 1));
    // After the loop base still holds the first vertex of the bottom half, which is its equator
    // ring.
    Index bottomEq = base;
    for (Index s = 0; s < static_cast<Index>(segments); ++s)
        quad(m->submeshes[0], topEq + s, topEq + s + 1, bottomEq + s + 1, bottomEq + s);
    orientToNormals(*m);
    return m;
}

// Centred on the origin at y = 0 and facing up. Neighbouring cells share vertices, so 2 divisions
// give 9 vertices and 4 quads.
MeshPtr plane(float width, float depth, int divisions) {
    WHEELIE_ASSERT(divisions >= 1, "a plane needs at least one division");
    auto m = make("Plane");
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            float u = static_cast<float>(x) / divisions, v = static_cast<float>(z) / divisions;
            m->vertices.push_back({{(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v}});
        }
    auto at = [&](int x, int z) { return static_cast<Index>(z * (divisions + 1) + x); };
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x)
            quad(m->submeshes[0], at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    orientToNormals(*m);
    return m;
}

// The profile lies in x and y and is stretched along z, centred on 0. Submesh 0 holds the rim and
// submesh 1 both caps, so they can take different materials; with fewer than three points both
// stay empty.
MeshPtr extrude(const std::vector<Vector2>& profileIn, float depth) {
    auto m = make("Extrusion", 2);
    if (profileIn.size() < 3) return m;
    std::vector<Vector2> p = profileIn;
    // Both the outward rim normals and triangulate depend on counter-clockwise order, so a
    // clockwise profile is reversed in the local copy.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    float hz = depth * 0.5f;
    std::size_t n = p.size();
    // The rim: a flat-shaded strip per edge, so ramps and kinks keep their edges.
    float along = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 a = p[i], b = p[(i + 1) % n];
        Vector2 e = b - a;
        float len = e.magnitude();
        // Repeated points make an edge without length, which would divide by zero in the normal.
        if (len < 1e-6f) continue;
        // Counter-clockwise polygon: the outside lies to the right of each edge.
        Vector3 nrm{e.y / len, -e.x / len, 0};
        Index base = static_cast<Index>(m->vertices.size());
        // The edge from (0, 0) to (1, 0) gets normal (0, -1, 0), away from the polygon above it.
        // Texture u continues from edge to edge in profile units, so it doesn't stretch on long
        // edges.
        m->vertices.push_back({{a.x, a.y, -hz}, nrm, {along, 0}});
        m->vertices.push_back({{b.x, b.y, -hz}, nrm, {along + len, 0}});
        m->vertices.push_back({{b.x, b.y, hz}, nrm, {along + len, depth}});
        m->vertices.push_back({{a.x, a.y, hz}, nrm, {along, depth}});
        quad(m->submeshes[0], base, base + 1, base + 2, base + 3);
        along += len;
    }
    std::vector<Index> tris = triangulate(p);
    for (float side : {-1.0f, 1.0f}) {
        Index base = static_cast<Index>(m->vertices.size());
        for (auto& q : p) m->vertices.push_back({{q.x, q.y, side * hz}, {0, 0, side}, q});
        // Both caps use the same triangles; orientToNormals later flips those on the side whose
        // normal disagrees.
        for (Index t : tris) m->submeshes[1].push_back(base + t);
    }
    orientToNormals(*m);
    return m;
}

// Each path point yields a left and right vertex across the tangent; fewer than two points give no
// direction, so the mesh stays empty.
MeshPtr ribbon(const std::vector<Vector3>& path, float width, Vector3 up) {
    auto m = make("Ribbon");
    if (path.size() < 2) return m;
    float along = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Inner points take their direction from both neighbours, which smooths the bends; the two
        // ends use their single segment.
        Vector3 prev = path[i == 0 ? 0 : i - 1], next = path[i + 1 < path.size() ? i + 1 : i];
        Vector3 tangent = (next - prev).normalized();
        Vector3 side = Vector3::cross(up, tangent).normalized();
        // A usable side has length 1, so a squared length under 0.5 means the cross product
        // collapsed, as when the path runs along up. A fixed axis then keeps the width.
        if (side.sqrMagnitude() < 0.5f) side = Vector3::right();
        Vector3 nrm = Vector3::cross(tangent, side).normalized();
        if (Vector3::dot(nrm, up) < 0) nrm = -nrm;
        // v is the distance travelled, so a texture repeats evenly however the points are spaced;
        // u spans 0..1 across the width.
        if (i > 0) along += Vector3::distance(path[i - 1], path[i]);
        m->vertices.push_back({path[i] - side * (width * 0.5f), nrm, {0, along}});
        m->vertices.push_back({path[i] + side * (width * 0.5f), nrm, {1, along}});
    }
    // Point i owns vertices 2i and 2i + 1, so three points give six vertices and two quads.
    for (Index i = 0; i + 1 < path.size(); ++i) quad(m->submeshes[0], 2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
    orientToNormals(*m);
    return m;
}

} // namespace meshes
} // namespace engine
