// The look under the ride's light, in a real window: paint stays the most saturated thing in the
// picture, white paint keeps its shape, and tyres stand on the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/app/Harness.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"

using namespace engine;

namespace {

// The ride's sun and sky, as the ride's scene sets them.
const Vector3 kSunDirection = Vector3{0.35f, -0.8f, 0.5f}.normalized();
const Color kSunColor = Color(1.0f, 0.97f, 0.9f) * 1.05f;
const Vector3 kCamera{0, 1.9f, -5}, kTarget{0, 0.6f, 0};

struct Swatch {
    const char* name;
    Color color;
    float x;
};
// Paint as the bikes and helmets wear it; scenery as the courses build it: muted.
const Swatch kPaint[] = {{"bike paint", Color::rgb8(240, 120, 20), -1.4f},
                         {"helmet paint", Color::rgb8(210, 30, 30), -0.47f}};
const Swatch kScenery[] = {{"grass", Color::rgb8(104, 134, 76), 0.47f}, {"brick wall", Color::rgb8(156, 98, 80), 1.4f}};
const Swatch kWhite{"white paint", Color::rgb8(245, 245, 245), 0};
constexpr float kCube = 0.7f;

SceneObject* cube(Scene& s, const Swatch& w, float z = 0) {
    SceneObject* o = s.createObject(w.name);
    o->transform().setPosition({w.x, kCube * 0.5f, z});
    o->addComponent<MeshRenderer>(meshes::box({kCube, kCube, kCube}), makeMaterial(w.name, w.color));
    return o;
}

void buildLook(Scene& s) {
    SceneObject* cam = s.createObject("Main Camera");
    cam->transform().setPosition(kCamera);
    cam->transform().lookAt(kTarget);
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = Color::rgb8(132, 178, 226);
    SceneObject* sun = s.createObject("Directional Light");
    sun->transform().setRotation(Quaternion::lookRotation(kSunDirection));
    auto* light = sun->addComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.9f);
    light->intensity = 1.05f;
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.75f;
    SceneObject* ground = s.createObject("Ground");
    ground->addComponent<MeshRenderer>(meshes::plane(40, 40, 4), makeMaterial("road", Color::rgb8(120, 120, 118)))
        ->castShadows = false;
    for (const Swatch& w : kPaint) cube(s, w);
    for (const Swatch& w : kScenery) cube(s, w);
    cube(s, kWhite, 1.6f);
}

float saturation(Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0.0f;
}

// The mean of a small square of pixels.
Color around(const Image& img, Vector3 at, int half = 3) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int y = -half; y <= half; ++y)
        for (int x = -half; x <= half; ++x) {
            Color c = img.get(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
            sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, 1);
            ++n;
        }
    return Color(sum.r / n, sum.g / n, sum.b / n, 1);
}

float brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }

// How the look before linear light drew a sunlit face: the sRGB colour times a grey-blue ambient
// and the sun, clipped.
Color oldLook(Color c, Vector3 normal) {
    const Color ambient(0.36f, 0.38f, 0.44f);
    const float facing = std::max(Vector3::dot(normal, -kSunDirection), 0.0f);
    auto ch = [&](float base, float amb, float sun) { return std::min(base * (amb + sun * facing), 1.0f); };
    return {ch(c.r, ambient.r, kSunColor.r), ch(c.g, ambient.g, kSunColor.g), ch(c.b, ambient.b, kSunColor.b), 1};
}

class Look : public ::testing::Test {
protected:
    Harness h{buildLook, [] {
                  RuntimeOptions o;
                  o.headless = false;
                  o.window.vsync = false;
                  return o;
              }()};

    void SetUp() override {
        if (h.runtime.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
        if (h.runtime.headless()) GTEST_SKIP() << "no display";
        h.frames(2);
    }
    const Image& frame() {
        h.runtime.renderer().captureNextFrame();
        h.frames(1);
        const Image* img = h.runtime.renderer().capturedFrame();
        EXPECT_NE(img, nullptr);
        return *img;
    }
    Vector3 onScreen(Vector3 world) {
        Camera* cam = h.runtime.renderer().currentCamera();
        return cam->worldToScreenPoint(world, h.runtime.renderer().width(), h.runtime.renderer().height());
    }
    // The middle of a cube's top face and of the face turned to the camera.
    Vector3 top(const Swatch& w, float z = 0) { return onScreen({w.x, kCube, z}); }
    Vector3 front(const Swatch& w, float z = 0) { return onScreen({w.x, kCube * 0.5f, z - kCube * 0.5f}); }
};

} // namespace

TEST_F(Look, PaintIsTheMostSaturatedAndAtLeastAsSaturatedAsBefore) {
    for (bool specular : {true, false}) {
        h.runtime.renderer().settings.specular = specular;
        const Image& img = frame();
        float scenery = 0;
        for (const Swatch& w : kScenery)
            scenery = std::max({scenery, saturation(around(img, top(w))), saturation(around(img, front(w)))});
        for (const Swatch& w : kPaint) {
            SCOPED_TRACE(std::string(w.name) + (specular ? ", specular" : ", plain"));
            const float onTop = saturation(around(img, top(w))), inFront = saturation(around(img, front(w)));
            // The top faces a player sees from above the bike are where a film of sky washed paint out.
            EXPECT_GE(onTop, saturation(oldLook(w.color, Vector3::up())) - 0.01f);
            EXPECT_GE(inFront, saturation(oldLook(w.color, Vector3::back())) - 0.01f);
            EXPECT_GT(std::min(onTop, inFront), scenery + 0.2f);
        }
    }
}

TEST_F(Look, WhitePaintInTheSunIsNotClipped) {
    const Image& img = frame();
    for (Vector3 at : {top(kWhite, 1.6f), front(kWhite, 1.6f)}) {
        const Color c = around(img, at, 2);
        EXPECT_LT(std::max({c.r, c.g, c.b}), 0.97f) << "at " << at.x << "," << at.y;
        EXPECT_GT(std::min({c.r, c.g, c.b}), 0.55f) << "white stays white, not grey";
    }
}

TEST_F(Look, TyresDarkenTheGroundRightUnderThemOnly) {
    SceneObject* wheel = h.scene().createObject("wheel");
    // Upright, its axle across the view, resting on the ground clear of the cubes.
    wheel->transform().setPosition({-0.8f, 0.3f, -1.6f});
    wheel->transform().setRotation(Quaternion::euler(90, 0, 0));
    auto tyre = makeMaterial("tyre", Color::rgb8(22, 22, 24));
    ASSERT_TRUE(tyre->contactShadow);
    wheel->addComponent<MeshRenderer>(meshes::cylinder(0.3f, 0.12f, 32), tyre);
    // Just in front of the contact patch, between the tyre and the camera, out of the sun's shadow
    // (which falls away from the camera); and a patch of road well away.
    const Vector3 beside = onScreen({-0.8f, 0, -1.6f - 0.14f}), away = onScreen({-2.2f, 0, -2.4f});
    const Image withContact = frame();
    tyre->contactShadow = false;
    const Image& without = frame();
    const float lit = brightness(around(without, beside, 1)), shaded = brightness(around(withContact, beside, 1));
    EXPECT_LT(shaded, lit * 0.8f) << "lit " << lit << ", by the tyre " << shaded;
    EXPECT_NEAR(brightness(around(withContact, away)), brightness(around(without, away)), 0.01f);
}
