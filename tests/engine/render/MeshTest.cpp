/*
 * Checks generated meshes for size, winding and normals. Each ShapeCase pairs a builder with the
 * bounds it should give, and the parameterised tests run over the whole list, building a fresh
 * mesh each time. Two further tests go deeper where bounds say too little: an extruded profile is
 * compared by area in both windings, and a ribbon is followed point by point along a bent path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Mesh.hpp"

using namespace engine;

namespace {

struct ShapeCase {
    std::string name;
    std::function<MeshPtr()> build;
    Vector3 size; // expected bounds
    bool closed;  // normals point away from the centre
};

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// ShapeCase; failures then print the case name instead of raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

} // namespace

TEST_P(Shapes, BoundsMatchTheAskedSize) {
    MeshPtr m = GetParam().build();
    ASSERT_GT(m->triangleCount(), 0u);
    Bounds b = m->bounds();
    Vector3 s = b.size();
    EXPECT_NEAR(s.x, GetParam().size.x, 1e-3f);
    EXPECT_NEAR(s.y, GetParam().size.y, 1e-3f);
    EXPECT_NEAR(s.z, GetParam().size.z, 1e-3f);
}

TEST_P(Shapes, EveryTriangleFacesWhereItsNormalsPoint) {
    MeshPtr m = GetParam().build();
    for (auto& section : m->submeshes) {
        // Stops the test here, as a leftover index would make the i + 1 and i + 2 reads below run
        // past the end.
        ASSERT_EQ(section.size() % 3, 0u);
        for (std::size_t i = 0; i < section.size(); i += 3) {
            const Vertex &a = m->vertices[section[i]], &b = m->vertices[section[i + 1]],
                         &c = m->vertices[section[i + 2]];
            // The direction of the cross product follows the vertex order, so swapping b and c
            // would flip it and turn the dot product below negative.
            Vector3 face = Vector3::cross(b.position - a.position, c.position - a.position);
            if (face.magnitude() < 1e-7f) continue; // the poles of round shapes have slivers
            EXPECT_GT(Vector3::dot(face.normalized(), a.normal), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST_P(Shapes, NormalsAreUnitAndPointOutOfClosedShapes) {
    MeshPtr m = GetParam().build();
    Vector3 centre = m->bounds().center();
    for (auto& v : m->vertices) {
        EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-3f);
        Vector3 out = v.position - centre;
        // A vertex at the centre has no outward direction. For a corner of the 2 x 3 x 4 box, out
        // is (1, 1.5, 2) and a +X normal gives 1.
        if (GetParam().closed && out.magnitude() > 1e-4f) {
            EXPECT_GE(Vector3::dot(out, v.normal), -1e-4f) << toString(v.position);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Builders, Shapes,
    ::testing::Values(ShapeCase{"box",
                                [] {
                                    return meshes::box({2, 3, 4});
                                },
                                {2, 3, 4},
                                true},
                      ShapeCase{"cylinder", [] { return meshes::cylinder(0.5f, 2.0f, 16); }, {1, 2, 1}, true},
                      ShapeCase{"sphere", [] { return meshes::sphere(1.0f, 16, 12); }, {2, 2, 2}, true},
                      ShapeCase{"capsule", [] { return meshes::capsule(0.5f, 3.0f, 16, 8); }, {1, 3, 1}, true},
                      ShapeCase{"plane", [] { return meshes::plane(6, 4, 3); }, {6, 0, 4}, false},
                      ShapeCase{"extruded square",
                                [] {
                                    return meshes::extrude({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 3);
                                },
                                {2, 1, 3},
                                true},
                      ShapeCase{"ribbon",
                                [] {
                                    return meshes::ribbon({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, 2);
                                },
                                {2, 0, 10},
                                false}),
    [](const auto& info) {
        // GoogleTest rejects spaces in test names, so "extruded square" becomes extruded_square.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Extrude, ConcaveTrackProfileCoversItsAreaInEitherWinding) {
    // A ramp, a flat top and a drop: concave where the ramp meets the ground behind it.
    std::vector<Vector2> profile{{0, 0}, {10, 0}, {10, 1}, {6, 1}, {4, 3}, {2, 3}, {0, 0.5f}};
    // Shoelace sum: the terms 10, 4, 14, 6 and 1 add up to 35, halved to 17.5. It is positive
    // because the points run counter-clockwise, so it is taken before the reversal.
    float area = 0;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        Vector2 a = profile[i], b = profile[(i + 1) % profile.size()];
        area += (a.x * b.y - b.x * a.y) * 0.5f;
    }
    for (bool reversed : {false, true}) {
        auto p = profile;
        if (reversed) std::reverse(p.begin(), p.end());
        MeshPtr m = meshes::extrude(p, 2.0f);
        ASSERT_EQ(m->submeshCount(), 2) << "rim and faces are separate sections";
        // One face's triangles add up to the profile's area: no hole, no overlap.
        float faceArea = 0;
        const auto& faces = m->submeshes[1];
        for (std::size_t i = 0; i < faces.size(); i += 3) {
            const Vertex &a = m->vertices[faces[i]], &b = m->vertices[faces[i + 1]], &c = m->vertices[faces[i + 2]];
            // Section 1 holds both end faces; taking the one at negative z keeps the sum at 17.5
            // instead of 35. Magnitudes make it independent of winding.
            if (a.position.z < 0)
                faceArea += Vector3::cross(b.position - a.position, c.position - a.position).magnitude() * 0.5f;
        }
        EXPECT_NEAR(faceArea, area, 1e-3f) << (reversed ? "clockwise" : "counter-clockwise");
        // The top of the flat run faces up, the near face towards -Z.
        bool upFound = false;
        for (auto idx : m->submeshes[0]) {
            const Vertex& v = m->vertices[idx];
            // The sloping sides also meet the flat run at (2, 3) and (4, 3); the 0.99 limit shuts
            // out their normals, whose y is about 0.62 and 0.71.
            if (v.position.y == 3 && v.position.x >= 2 && v.position.x <= 4 && v.normal.y > 0.99f) upFound = true;
        }
        EXPECT_TRUE(upFound);
    }
}

TEST(Ribbon, FollowsItsPathAndFacesUp) {
    std::vector<Vector3> path{{0, 0, 0}, {5, 1, 0}, {10, 0, 3}};
    MeshPtr m = meshes::ribbon(path, 1.0f);
    // Two vertices per path point, stored as neighbours 2i and 2i + 1, which the loop relies on.
    ASSERT_EQ(m->vertices.size(), 6u);
    for (std::size_t i = 0; i < path.size(); ++i) {
        Vector3 mid = (m->vertices[2 * i].position + m->vertices[2 * i + 1].position) * 0.5f;
        EXPECT_NEAR(Vector3::distance(mid, path[i]), 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::distance(m->vertices[2 * i].position, m->vertices[2 * i + 1].position), 1.0f, 1e-4f);
        EXPECT_GT(m->vertices[2 * i].normal.y, 0.5f);
    }
    // uv.y grows with the distance travelled, here sqrt(26) + sqrt(35), about 11.02.
    EXPECT_FLOAT_EQ(m->vertices.back().uv.y, Vector3::distance(path[0], path[1]) + Vector3::distance(path[1], path[2]));
}
