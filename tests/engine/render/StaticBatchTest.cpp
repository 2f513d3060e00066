// Scenery under a StaticBatch: merged by material and region, in world coordinates, and merged
// again (or left to draw on its own) when something under it changes.
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/StaticBatch.hpp"

using namespace engine;

namespace {

// Six boxes in two materials along +X, three in each of two 100 m regions, under one batch, and a
// camera that sees them all from far back.
struct Street {
    MaterialPtr grey = makeMaterial("Grey", Color::gray()), red = makeMaterial("Red", Color::red());
    StaticBatch* batch = nullptr;
    std::vector<MeshRenderer*> boxes;
    Harness h{[this](Scene& s) {
        SceneObject* cam = s.createObject("Main Camera");
        cam->transform().setPosition({100, 20, -250});
        cam->addComponent<Camera>()->farClipPlane = 1000;
        SceneObject* root = s.createObject("street");
        batch = root->addComponent<StaticBatch>();
        batch->regionSize = 100;
        for (int i = 0; i < 6; ++i) {
            SceneObject* o = s.createObject("box" + std::to_string(i), root);
            o->transform().setPosition({10.0f + 35.0f * i, 0, 5});
            boxes.push_back(o->addComponent<MeshRenderer>(meshes::box({2, 2, 2}), i % 2 ? red : grey));
        }
    }};
    const FrameStats& frame() {
        h.frames(1);
        return h.runtime.renderer().lastFrame();
    }
};

} // namespace

TEST(StaticBatch, MergesByRegionWithASectionPerMaterialInWorldCoordinates) {
    Street st;
    const FrameStats& f = st.frame();
    EXPECT_EQ(f.meshes, 6);
    EXPECT_EQ(f.batches, 2) << "one merged mesh per 100 m region";
    EXPECT_EQ(f.batchedMeshes, 6);
    EXPECT_EQ(f.visibleMeshes, 2);
    EXPECT_EQ(f.triangles, 6 * 12) << "every triangle once, none lost or doubled";
    ASSERT_EQ(st.batch->parts().size(), 2u);
    for (const StaticBatch::Part& p : st.batch->parts()) {
        EXPECT_EQ(p.materials.size(), 2u);
        EXPECT_EQ(p.mesh->submeshCount(), 2);
        // Boxes at x = 10, 45, 80 in the first region and 115, 150, 185 in the second.
        bool first = p.bounds.center().x < 100;
        EXPECT_NEAR(p.bounds.min.x, first ? 9 : 114, 1e-3f);
        EXPECT_NEAR(p.bounds.max.x, first ? 81 : 186, 1e-3f);
    }
    // Nothing changes: no merge again.
    st.frame();
    st.frame();
    EXPECT_EQ(st.batch->builds(), 1u);
}

TEST(StaticBatch, AMovedRendererDrawsOnItsOwnFromThenOnAndTheRestStayMerged) {
    Street st;
    st.frame();
    st.boxes[1]->transform().setPosition({45, 5, 5});
    const FrameStats& during = st.frame();
    // The frame of the move is drawn from the renderers themselves, the mover where it is now.
    EXPECT_EQ(during.batches, 0);
    EXPECT_EQ(during.visibleMeshes, 6);
    const FrameStats& after = st.frame();
    EXPECT_EQ(after.batchedMeshes, 5);
    EXPECT_EQ(after.visibleMeshes, 2 + 1);
    for (int i = 0; i < 5; ++i) st.frame();
    EXPECT_EQ(st.batch->builds(), 2u) << "it stood still again, but is not merged back";
}

TEST(StaticBatch, HidingAndShowingARendererMergesAgainWithoutIt) {
    Street st;
    st.frame();
    st.boxes[4]->object().setActive(false);
    st.frame();
    const FrameStats& hidden = st.frame();
    EXPECT_EQ(hidden.meshes, 5);
    EXPECT_EQ(hidden.batchedMeshes, 5);
    EXPECT_EQ(hidden.triangles, 5 * 12);
    st.boxes[4]->object().setActive(true);
    st.frame();
    const FrameStats& shown = st.frame();
    EXPECT_EQ(shown.batchedMeshes, 6);
    EXPECT_EQ(shown.triangles, 6 * 12);
    // A renderer switched off comes out the same way.
    st.boxes[0]->enabled = false;
    st.frame();
    EXPECT_EQ(st.frame().batchedMeshes, 5);
}

TEST(StaticBatch, ASeeThroughOrOwnMaterialIsHandledWithoutMergingEveryFrame) {
    Street st;
    st.boxes[2]->sharedMaterials = {makeMaterial("Glass", Color(1, 1, 1, 0.5f))};
    st.frame();
    const FrameStats& f = st.frame();
    EXPECT_EQ(f.batchedMeshes, 5) << "see-through sections are sorted back to front on their own";
    EXPECT_EQ(f.meshes, 6);
    // A renderer that takes its own material copy is merged again with it.
    st.boxes[3]->material()->color = Color::blue();
    st.frame();
    st.frame();
    EXPECT_EQ(st.frame().batchedMeshes, 5);
    const auto builds = st.batch->builds();
    for (int i = 0; i < 5; ++i) st.frame();
    EXPECT_EQ(st.batch->builds(), builds);
    bool blueMerged = false;
    for (const auto& p : st.batch->parts())
        for (const auto& m : p.materials) blueMerged = blueMerged || m.get() == st.boxes[3]->material();
    EXPECT_TRUE(blueMerged);
}

TEST(StaticBatch, ARendererThatKeepsComingAndGoingEndsUpOnItsOwn) {
    Street st;
    st.frame();
    for (int i = 0; i < 6; ++i) {
        st.boxes[5]->object().setActive(i % 2 == 1);
        st.frame();
        st.frame();
    }
    const auto builds = st.batch->builds();
    for (int i = 0; i < 6; ++i) {
        st.boxes[5]->object().setActive(i % 2 == 1);
        st.frame();
    }
    EXPECT_LE(st.batch->builds(), builds + 1);
}

TEST(StaticBatch, AMirroredRendererKeepsItsFacesAndNormalsPointingOut) {
    Street st;
    st.boxes[0]->transform().setLocalScale({-1, 1, 1});
    st.batch->invalidate();
    st.frame();
    // Every merged triangle winds so that its face normal agrees with its vertices' normals.
    for (const StaticBatch::Part& p : st.batch->parts())
        for (const auto& sub : p.mesh->submeshes)
            for (std::size_t k = 0; k + 2 < sub.size(); k += 3) {
                const Vertex &a = p.mesh->vertices[sub[k]], &b = p.mesh->vertices[sub[k + 1]],
                             &c = p.mesh->vertices[sub[k + 2]];
                Vector3 face = Vector3::cross(b.position - a.position, c.position - a.position);
                EXPECT_GT(Vector3::dot(face, a.normal), 0);
            }
}

TEST(StaticBatch, OutOfViewRegionsAreCulledAndBatchingCanBeSwitchedOff) {
    Street st;
    st.frame();
    // Close in on the first region: the second lies outside the view.
    st.h.runtime.scene().find("Main Camera")->transform().setPosition({45, 2, -40});
    EXPECT_EQ(st.frame().visibleMeshes, 1);
    st.h.runtime.renderer().settings.staticBatching = false;
    const FrameStats& off = st.frame();
    EXPECT_EQ(off.batches, 0);
    EXPECT_EQ(off.visibleMeshes, 3);
}
