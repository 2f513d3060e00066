// The world beside each section is only looks: the physics sees the road and the walls and
// nothing else, the drawn road lies on its collider, and land or water runs under the whole view.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "content/ride/Course.hpp"
#include "content/ride/SceneryTextures.hpp"
#include "content/ride/Track.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Matrix4.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "tests/content/ride/RideFixture.hpp"

using namespace engine;
using content::ride::CourseDef;

namespace {

// Each course is built alone in a bare scene and probed along vertical lines, while a separate
// test compares texture pixels and needs no world. The probes go through the render meshes instead
// of the physics, so they also find surfaces that have no collider. The tag check splits the
// renderers both ways: road pieces are measured against the course's heights, and the rest must
// supply the land. The course builder has to run before colliders and renderers are gathered from
// its root.
bool isRoad(const SceneObject& o) { return o.tag == "Street" || o.tag == "grass" || o.tag == "dirt"; }

// The highest drawn point straight below `top` among the renderers `pick` accepts.
template <class Pick>
std::optional<float> drawnHeight(const std::vector<MeshRenderer*>& renderers, Vector3 top, Pick pick) {
    // Stays empty when no accepted triangle covers the point, so callers must test it before
    // reading a height.
    std::optional<float> best;
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !pick(r->object())) continue;
        const Transform& t = r->transform();
        Matrix4 m = Matrix4::trs(t.position(), t.rotation(), t.lossyScale());
        for (const auto& sub : r->mesh->submeshes)
            for (std::size_t k = 0; k + 2 < sub.size(); k += 3) {
                Vector3 a = m.transformPoint(r->mesh->vertices[sub[k]].position);
                Vector3 b = m.transformPoint(r->mesh->vertices[sub[k + 1]].position);
                Vector3 c = m.transformPoint(r->mesh->vertices[sub[k + 2]].position);
                // Twice the signed area of the triangle seen from above. It is near zero for an
                // upright face, which has no single height under a point and would make the
                // divisions below blow up.
                float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
                if (std::fabs(d) < 1e-9f) continue;
                // Barycentric weights in the XZ plane. With a, b, c at (0,0), (4,0), (0,4) and the
                // point at (1,1), d is 16 and the weights are 0.5, 0.25, 0.25; corner heights 2,
                // 4, 8 then give 4.
                float wa = ((b.z - c.z) * (top.x - c.x) + (c.x - b.x) * (top.z - c.z)) / d;
                float wb = ((c.z - a.z) * (top.x - c.x) + (a.x - c.x) * (top.z - c.z)) / d;
                float wc = 1 - wa - wb;
                // A negative weight means the point is outside; the small slack keeps rounding
                // from opening a gap on an edge two triangles share.
                if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
                float y = wa * a.y + wb * b.y + wc * c.y;
                if (!best || y > *best) best = y;
            }
    }
    return best;
}

class Scenery : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(Scenery, OnlyTheRoadAndWallsCollideAndLandRunsUnderTheWholeView) {
    const CourseDef& def = content::ride::courseDefs()[static_cast<std::size_t>(GetParam())];
    const content::ride::Course course = def.build();
    auto world = ridefixture::rideWorld(1000);
    // The lambda holds references, so the course must still be alive when the scene is loaded.
    world->scenes().add(21, "bare", [&](Scene& s) { content::ride::buildTrack(s, def.path, course, def.theme); });
    world->scenes().loadNow(21);
    SceneObject* root = world->scene().find(def.path);
    ASSERT_NE(root, nullptr);

    for (Collider* c : root->getComponentsInChildren<Collider>(true)) {
        const SceneObject& o = c->object();
        EXPECT_TRUE(isRoad(o) || o.name == "Start Wall" || o.name == "End Wall") << "a collider on " << o.name;
    }

    const auto renderers = root->getComponentsInChildren<MeshRenderer>();
    // Maps course coordinates to the world: x is the distance along the course, y the height, z
    // the depth across it.
    const Matrix4 frame = [&] {
        const Transform& t = world->scene().find(std::string(def.path) + "/Course")->transform();
        return Matrix4::trs(t.position(), t.rotation(), t.lossyScale());
    }();
    float lowest = 1e9f;
    for (const auto& p : course.points()) lowest = std::min(lowest, p.h);
    for (float s : {5.0f, 123.0f, 401.5f, 777.0f}) {
        Vector3 above = frame.transformPoint({s, 100, 0});
        auto road = drawnHeight(renderers, above, isRoad);
        ASSERT_TRUE(road) << "no road drawn at " << s;
        // The frame's own height is taken off first, because the course measures heights from its
        // own zero.
        EXPECT_NEAR(*road - frame.transformPoint({0, 0, 0}).y, course.heightAt(s), 0.02f) << "at " << s;
        // From in front of the road, where a rising camera looks down, to the ridge that closes
        // the view: something is drawn at every depth, so no sky shows under the horizon.
        for (float z : {-20.0f, -4.0f, 3.0f, 12.0f, 40.0f, 70.0f, 86.0f}) {
            // Road is left out, so it cannot stand in for missing land at the depths it covers.
            auto under = drawnHeight(renderers, frame.transformPoint({s, 100, z}),
                                     [](const SceneObject& o) { return !isRoad(o); });
            ASSERT_TRUE(under) << def.path << ": nothing drawn at " << s << ", " << z;
            EXPECT_GT(*under, lowest - 10) << def.path << " at " << s << ", " << z;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ride, Scenery, ::testing::Range(0, 6), [](const auto& info) {
    return std::string(content::ride::courseDefs()[static_cast<std::size_t>(info.param)].path);
});

// Ground pictures repeat every few metres: a seam where a tile meets the next shows as a grid.
TEST(SceneryTextures, NoiseTilesWithoutSeams) {
    namespace tx = content::ride::textures;
    struct Case {
        const char* name;
        std::shared_ptr<Image> img;
    };
    for (const Case& c : {Case{"grass", tx::grass()}, Case{"sand", tx::sand()}, Case{"gravel", tx::gravel()},
                          Case{"soil", tx::soil()}, Case{"turf", tx::turfTrack()}, Case{"dirt", tx::dirtTrack()}}) {
        const Image& img = *c.img;
        auto diff = [&](int x0, int y0, int x1, int y1) {
            Color a = img.get(x0, y0), b = img.get(x1, y1);
            return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        };
        float inside = 0, acrossX = 0, acrossY = 0;
        for (int y = 0; y < img.height; ++y) {
            // Dividing by the number of neighbour pairs makes each row add its mean step; dividing
            // by the height later gives the image's mean.
            for (int x = 0; x + 1 < img.width; ++x) inside += diff(x, y, x + 1, y) / (img.width - 1);
            // Repeating the tile puts its last column beside its first.
            acrossX += diff(img.width - 1, y, 0, y);
        }
        for (int x = 0; x < img.width; ++x) acrossY += diff(x, img.height - 1, x, 0);
        inside /= img.height;
        acrossX /= img.height;
        acrossY /= img.width;
        // The limit scales with the picture's own grain: a mean step of 0.03 allows 0.07 here. The
        // constant leaves room for nearly flat pictures.
        EXPECT_LT(acrossX, inside * 2 + 0.01f) << c.name << " has a seam down its edge";
        EXPECT_LT(acrossY, inside * 2.5f + 0.02f) << c.name << " has a seam along its edge";
    }
}
