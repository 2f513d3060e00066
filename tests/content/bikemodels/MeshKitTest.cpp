// The smooth shapes come out closed, wound outward and the size they were asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "content/bikemodels/MeshKit.hpp"

using namespace engine;

namespace {

// A closed surface's area vectors cancel out: what is left over is a hole, or faces turned
// against their neighbours. Slivers and T-junctions, harmless on screen, do not count.
float leftOver(const Mesh& m) {
    Vector3 sum{};
    float area = 0;
    for (const auto& s : m.submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 a = m.vertices[s[i]].position, b = m.vertices[s[i + 1]].position,
                          c = m.vertices[s[i + 2]].position;
            const Vector3 face = Vector3::cross(b - a, c - a) * 0.5f;
            sum = sum + face;
            area += face.magnitude();
        }
    return area > 0 ? sum.magnitude() / area : 1;
}

// The enclosed volume, positive when the faces are wound outward.
float volume(const Mesh& m) {
    float v = 0;
    for (const auto& s : m.submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3)
            v += Vector3::dot(m.vertices[s[i]].position,
                              Vector3::cross(m.vertices[s[i + 1]].position, m.vertices[s[i + 2]].position)) /
                 6.0f;
    return v;
}

// Triangles whose face looks away from their own vertices' normals (drawn inside out).
int facingInward(const Mesh& m) {
    int bad = 0;
    for (const auto& s : m.submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vertex &a = m.vertices[s[i]], &b = m.vertices[s[i + 1]], &c = m.vertices[s[i + 2]];
            Vector3 face = Vector3::cross(b.position - a.position, c.position - a.position);
            if (Vector3::dot(face, a.normal + b.normal + c.normal) < 0) ++bad;
        }
    return bad;
}

// Triangles facing toward `centre` on a shape that is convex about it.
int facingCentre(const Mesh& m, Vector3 centre) {
    int bad = 0;
    for (const auto& s : m.submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 a = m.vertices[s[i]].position, b = m.vertices[s[i + 1]].position,
                          c = m.vertices[s[i + 2]].position;
            Vector3 face = Vector3::cross(b - a, c - a);
            if (Vector3::dot(face, (a + b + c) / 3.0f - centre) < 0) ++bad;
        }
    return bad;
}

MaterialPtr paint() {
    static MaterialPtr m = makeMaterial("paint", Color::rgb8(200, 20, 30));
    return m;
}

} // namespace

TEST(MeshKit, SmoothShapesAreClosedAndWoundOutward) {
    const std::vector<Vector2> stepSeat{{0.2f, -0.04f}, {0.18f, 0.03f}, {-0.2f, 0.04f},
                                        {-0.26f, 0.1f}, {-0.4f, 0.12f}, {-0.38f, -0.02f}}; // concave at the step
    const std::map<std::string, std::function<void(content::MeshKit&)>> shapes{
        {"panel", [&](content::MeshKit& k) { k.panel(paint(), stepSeat, 0.26f, 0.1f); }},
        {"panel drawn clockwise",
         [&](content::MeshKit& k) {
             k.panel(paint(), {stepSeat.rbegin(), stepSeat.rend()}, 0.26f);
         }},
        {"thin panel", [&](content::MeshKit& k) { k.panel(paint(), stepSeat, 0.02f, 0, 0.05f); }},
        {"rounded box",
         [](content::MeshKit& k) {
             k.roundedBox(paint(), {1, 2, 3}, {0.3f, 0.2f, 0.5f}, 0.05f, Quaternion::euler(20, 30, 0));
         }},
        {"torus",
         [](content::MeshKit& k) {
             k.torus(paint(), {0, 0, 0}, 0.25f, 0.05f, 48, 12);
         }},
        {"capsule",
         [](content::MeshKit& k) {
             k.capsule(paint(), {0, 0, 0}, {0.1f, 0.3f, 0.2f}, 0.06f, 0.04f);
         }},
        {"tube",
         [](content::MeshKit& k) {
             k.tube(paint(), {{0, 0, 0}, {0, 0.3f, 0}, {0.2f, 0.4f, -0.3f}}, 0.03f);
         }},
        {"closed lathe",
         [](content::MeshKit& k) {
             k.lathe(paint(), {}, {}, {{-0.1f, 0.2f}, {0.1f, 0.2f}, {0.12f, 0.25f}, {-0.12f, 0.25f}}, 24, true);
         }},
    };
    for (const auto& [name, build] : shapes) {
        content::MeshKit k;
        build(k);
        MeshPtr m = k.mesh(name);
        ASSERT_GT(k.triangleCount(), 20u) << name;
        EXPECT_LT(leftOver(*m), 1e-3f) << name << ": holes or faces turned against their neighbours";
        EXPECT_GT(volume(*m), 0) << name << ": inside out";
        EXPECT_EQ(facingInward(*m), 0) << name << ": triangles face away from their normals";
    }
}

TEST(MeshKit, ConvexShapesFaceOutOfTheirCentreAndKeepTheirSize) {
    content::MeshKit box;
    box.roundedBox(paint(), {0, 0, 0}, {0.3f, 0.2f, 0.5f}, 0.05f);
    Bounds b = box.mesh("box")->bounds();
    EXPECT_NEAR(b.size().x, 0.3f, 1e-4f);
    EXPECT_NEAR(b.size().y, 0.2f, 1e-4f);
    EXPECT_NEAR(b.size().z, 0.5f, 1e-4f);
    EXPECT_EQ(facingCentre(*box.mesh("box"), {0, 0, 0}), 0);
    // Rounding takes the corners and edges off, nothing more.
    EXPECT_GT(volume(*box.mesh("box")), 0.9f * 0.3f * 0.2f * 0.5f);
    EXPECT_LT(volume(*box.mesh("box")), 0.3f * 0.2f * 0.5f);

    content::MeshKit cap;
    cap.capsule(paint(), {0, 0, 0}, {0, 0.4f, 0}, 0.05f, 0.05f);
    b = cap.mesh("capsule")->bounds();
    EXPECT_NEAR(b.min.y, -0.05f, 1e-3f);
    EXPECT_NEAR(b.max.y, 0.45f, 1e-3f);
    EXPECT_EQ(facingCentre(*cap.mesh("capsule"), {0, 0.2f, 0}), 0);

    // A tyre's outside reaches the radius the wheel rolls on, not past it.
    content::MeshKit tyre;
    tyre.torus(paint(), {0, 0, 0}, 0.25f, 0.05f);
    b = tyre.mesh("tyre")->bounds();
    EXPECT_NEAR(b.max.y, 0.3f, 1e-3f);
    EXPECT_NEAR(b.size().x, 0.1f, 1e-3f);
}

TEST(MeshKit, RoundedBoxNormalsAreSmoothOverItsEdges) {
    // Neighbouring vertices turn by steps (two along a rolled edge, two round a corner, the worst
    // across both), never by the right angle a box's edge turns.
    content::MeshKit k;
    k.roundedBox(paint(), {0, 0, 0}, {0.4f, 0.4f, 0.4f}, 0.1f);
    MeshPtr m = k.mesh("box");
    float worst = 0;
    for (const auto& s : m->submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3)
            for (int e = 0; e < 3; ++e)
                worst = std::max(worst,
                                 Vector3::angle(m->vertices[s[i + e]].normal, m->vertices[s[i + (e + 1) % 3]].normal));
    EXPECT_LT(worst, 70.0f);
}
