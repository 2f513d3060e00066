#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Matrix4.hpp"

using namespace engine;

TEST(Matrix4, PerspectiveMapsNearAndFarToTheEndsOfClipDepth) {
    Matrix4 p = Matrix4::perspective(60, 16.0f / 9.0f, 0.5f, 100.0f);
    EXPECT_NEAR(p.transformPoint({0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.transformPoint({0, 0, 100.0f}).z, 1.0f, 1e-4f);
    // The top edge of the view at depth 1 sits tan(30 deg) up.
    EXPECT_NEAR(p.transformPoint({0, std::tan(30 * math::Deg2Rad), 1}).y, 1.0f, 1e-4f);
}

TEST(Matrix4, ViewUndoesTheTransform) {
    Quaternion q = Quaternion::euler(20, 70, 10);
    Vector3 eye{3, -2, 5};
    Matrix4 v = Matrix4::view(eye, q);
    Matrix4 world = Matrix4::trs(eye, q, Vector3::one());
    Vector3 p{1, 2, 3};
    Vector3 back = v.transformPoint(world.transformPoint(p));
    EXPECT_NEAR(Vector3::distance(back, p), 0.0f, 1e-4f);
}

TEST(Camera, WorldToScreenPointInWindowPixels) {
    Camera* cam = nullptr;
    Harness h([&](Scene& s) {
        SceneObject* o = s.createObject("Main Camera");
        o->transform().setPosition({0, 0, -10});
        cam = o->addComponent<Camera>();
    });
    Vector3 centre = cam->worldToScreenPoint({0, 0, 0}, 1280, 720);
    EXPECT_NEAR(centre.x, 640, 1e-2f);
    EXPECT_NEAR(centre.y, 360, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // Up in the world is up on screen, which is a smaller y; +X is to the right.
    Vector3 upRight = cam->worldToScreenPoint({1, 1, 0}, 1280, 720);
    EXPECT_GT(upRight.x, 640);
    EXPECT_LT(upRight.y, 360);
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -20}, 1280, 720).z, 0) << "behind the camera";
}
