// Culling by bounds: which boxes a view touches, and which meshes a frame counts as in view.
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/MeshRenderer.hpp"

using namespace engine;

TEST(Frustum, KeepsBoxesThatTouchTheViewAndDropsThoseWhollyOutside) {
    // A camera at the origin looking along +Z, 60 degrees high, 16:9, 0.3 to 100 m.
    Matrix4 viewProj = Matrix4::perspective(60, 16.0f / 9.0f, 0.3f, 100) * Matrix4::view({}, Quaternion::identity());
    Frustum f = Frustum::of(viewProj);
    struct Case {
        const char* what;
        Vector3 centre, size;
        bool touches;
    };
    for (const Case& c : {
             Case{"ahead", {0, 0, 10}, {1, 1, 1}, true},
             Case{"behind", {0, 0, -10}, {1, 1, 1}, false},
             Case{"far off to the right", {40, 0, 10}, {1, 1, 1}, false},
             Case{"above the top edge", {0, 20, 10}, {1, 1, 1}, false},
             Case{"beyond the far plane", {0, 0, 150}, {1, 1, 1}, false},
             Case{"straddling the right edge", {9.5f, 0, 10}, {4, 1, 1}, true},
             Case{"around the camera", {0, 0, 0}, {1, 1, 1}, true},
             Case{"a long road reaching in from behind", {0, -1, -200}, {2, 1, 420}, true},
         }) {
        Bounds b{c.centre - c.size * 0.5f, c.centre + c.size * 0.5f};
        EXPECT_EQ(f.touches(b), c.touches) << c.what;
    }
}

TEST(Frustum, WorldBoundsFollowTheModelMatrix) {
    Bounds local{{-1, -1, -1}, {1, 1, 1}};
    Bounds turned = transformBounds(local, Matrix4::trs({5, 0, 0}, Quaternion::euler(0, 45, 0), {2, 1, 1}));
    // A 4 x 2 x 2 box turned 45 degrees about Y spans (4 + 2) / sqrt 2 along X and Z.
    EXPECT_NEAR(turned.center().x, 5, 1e-4f);
    EXPECT_NEAR(turned.size().x, 6 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(turned.size().z, 6 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(turned.size().y, 2, 1e-4f);
}

TEST(Culling, AFrameCountsOnlyTheMeshesInTheCamerasView) {
    MeshRenderer *ahead = nullptr, *behind = nullptr;
    MeshPtr growing = meshes::box();
    Harness h{[&](Scene& s) {
        s.createObject("Main Camera")->addComponent<Camera>();
        auto mat = makeMaterial("Grey", Color::gray());
        SceneObject* a = s.createObject("ahead");
        a->transform().setPosition({0, 0, 10});
        ahead = a->addComponent<MeshRenderer>(meshes::box(), mat);
        SceneObject* b = s.createObject("behind");
        b->transform().setPosition({0, 0, -10});
        behind = b->addComponent<MeshRenderer>(growing, mat);
    }};
    h.frames(1);
    const FrameStats& st = h.runtime.renderer().lastFrame();
    EXPECT_EQ(st.meshes, 2);
    EXPECT_EQ(st.visibleMeshes, 1);

    // The object behind turns round in front of the camera: its world box goes with it.
    behind->transform().setPosition({1, 0, 12});
    h.frames(1);
    EXPECT_EQ(h.runtime.renderer().lastFrame().visibleMeshes, 2);

    // Back behind, but its mesh grows to reach into the view: the bounds are worked out again
    // once the mesh says it changed.
    behind->transform().setPosition({0, 0, -10});
    for (auto& v : growing->vertices) v.position.z *= 30;
    growing->touch();
    h.frames(1);
    EXPECT_EQ(h.runtime.renderer().lastFrame().visibleMeshes, 2);
    (void)ahead;
}
