// Draws bikes side by side in a real window (under Xvfb) and keeps the picture for a look:
// build/tests/content/bikemodels/bikes.png. Checks that each bike puts its own paint on screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/bikemodels/Bikes.hpp"
#include "engine/app/Harness.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"

using namespace engine;

namespace {

constexpr int kShown[] = {0, 1, 2, 4, 6, 7, 12, 13};

void lineUp(Scene& s) {
    SceneObject* cam = s.createObject("Main Camera");
    cam->transform().setPosition({0, 1.6f, -11.5f});
    cam->transform().lookAt({0, 0.6f, 0});
    auto* c = cam->addComponent<Camera>();
    c->fieldOfView = 40;
    c->backgroundColor = Color::rgb8(150, 180, 215);
    SceneObject* sun = s.createObject("Directional Light");
    sun->transform().setRotation(Quaternion::lookRotation(Vector3{0.4f, -1.0f, 0.6f}.normalized()));
    sun->addComponent<Light>()->shadowStrength = 0.6f;
    SceneObject* ground = s.createObject("ground");
    ground->addComponent<MeshRenderer>(meshes::plane(60, 30), makeMaterial("road", Color::rgb8(90, 90, 95)))
        ->castShadows = false;
}

} // namespace

TEST(BikesPicture, EightBikesSideBySide) {
    RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    Harness h(lineUp, std::move(o));
    if (h.runtime.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (h.runtime.headless()) GTEST_SKIP() << "no display";
    content::registerBikes(h.runtime.templates());

    // Side on, facing right as they ride, two rows of four; no physics: they are parked.
    std::vector<SceneObject*> bikes;
    int i = 0;
    for (int n : kShown) {
        float x = -5.4f + (i % 4) * 3.6f;
        float z = i < 4 ? 3.0f : -1.0f;
        SceneObject* b = h.scene().instantiate(content::bikeAssetPath(n), {x, 0.62f, z}, Quaternion::euler(0, 90, 0));
        b->getComponent<RigidBody>()->setKinematic(true);
        bikes.push_back(b);
        ++i;
    }
    h.frames(3);
    h.runtime.renderer().captureNextFrame();
    h.runtime.renderer().requestScreenshot("bikes.png");
    h.frames(1);
    EXPECT_EQ(h.runtime.renderer().screenshotError(), "");
    const Image* img = h.runtime.renderer().capturedFrame();
    ASSERT_NE(img, nullptr);
    EXPECT_GE(h.runtime.renderer().lastFrame().meshes, 8 * 10);

    // Near the middle of each bike some pixel carries a tint of its own paint.
    Camera* cam = h.runtime.renderer().currentCamera();
    for (size_t k = 0; k < bikes.size(); ++k) {
        Color paint = content::bikeMaterials(bikes[k]).chassis->color;
        Vector3 c = cam->worldToScreenPoint(bikes[k]->transform().position() + Vector3{0, 0.2f, 0},
                                            h.runtime.renderer().width(), h.runtime.renderer().height());
        float best = 10;
        for (int y = -60; y <= 60; y += 2)
            for (int x = -90; x <= 90; x += 2) {
                Color p = img->get(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
                float d = std::abs(p.r - paint.r) + std::abs(p.g - paint.g) + std::abs(p.b - paint.b);
                // Lighting scales the colour: compare the hue by normalising both.
                float sp = p.r + p.g + p.b + 1e-3f, sq = paint.r + paint.g + paint.b + 1e-3f;
                float dn = std::abs(p.r / sp - paint.r / sq) + std::abs(p.g / sp - paint.g / sq) +
                           std::abs(p.b / sp - paint.b / sq);
                best = std::min(best, std::min(d, dn + (sp < 0.15f ? 1.0f : 0.0f)));
            }
        EXPECT_LT(best, 0.12f) << "bike " << kShown[k] << " shows no paint near its middle";
    }
}
