// Draws the showcase in a real window (under Xvfb) and checks what ends up on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/showcase/Showcase.hpp"
#include "engine/app/Harness.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/StaticBatch.hpp"

using namespace engine;

namespace {

RuntimeOptions windowed() {
    RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    return o;
}

// Mean brightness of a small square of pixels around a point.
float brightness(const Image& img, Vector3 at, int half = 2) {
    float sum = 0;
    int n = 0;
    for (int y = -half; y <= half; ++y)
        for (int x = -half; x <= half; ++x) {
            Color c = img.get(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
            sum += (c.r + c.g + c.b) / 3.0f;
            ++n;
        }
    return sum / n;
}

class Showcase : public ::testing::Test {
protected:
    Harness h{content::buildShowcase, windowed()};
    const content::ShowcaseLayout& L = content::showcaseLayout;

    void SetUp() override {
        // Under xvfb-run a display is there, so a missing window is a failure, not a skip.
        if (h.runtime.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
        if (h.runtime.headless()) GTEST_SKIP() << "no display";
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
    // A ground point in the pillar's shadow: where the sun's ray through a point of the
    // pillar's axis `height` above the ground comes down.
    Vector3 pillarShadow(float height) {
        Vector3 d = L.sunDirection.normalized();
        Vector3 base{L.pillarPosition.x, 0, L.pillarPosition.z};
        return base + Vector3{d.x, 0, d.z} * (height / -d.y);
    }
};

} // namespace

TEST_F(Showcase, DrawsAt1280x720WithTheMainCamera) {
    h.frames(5);
    EXPECT_TRUE(h.runtime.renderer().hasGpu());
    EXPECT_EQ(h.runtime.renderer().width(), 1280);
    EXPECT_EQ(h.runtime.renderer().height(), 720);
    const FrameStats& st = h.runtime.renderer().lastFrame();
    EXPECT_TRUE(st.camera);
    EXPECT_GE(st.meshes, 6);
    EXPECT_GT(st.particles, 0);
    EXPECT_EQ(st.sprites, 1);
    EXPECT_GE(st.overlayQuads, 20) << "every widget of the canvas, and the texts' glyphs";
}

TEST_F(Showcase, ASunlitFaceIsBrighterThanOneTurnedAway) {
    h.frames(3);
    const Image& img = frame();
    Vector3 half = L.pillarSize * 0.5f;
    // The face towards the camera (-Z) catches the sun, which comes from -X; the +X face does not.
    Vector3 lit = onScreen(L.pillarPosition + Vector3{0, 0, -half.z});
    Vector3 away = onScreen(L.pillarPosition + Vector3{half.x, 0, 0});
    float a = brightness(img, lit), b = brightness(img, away, 1);
    EXPECT_GT(a, b + 0.08f) << "lit " << a << ", turned away " << b;
}

TEST_F(Showcase, ThePillarCastsAShadowOnTheGroundThatGoesWithItsRenderer) {
    h.frames(3);
    Vector3 shadowed = onScreen(pillarShadow(2.0f));
    Vector3 open = onScreen({pillarShadow(2.0f).x, 0, -4.0f});
    const Image& img = frame();
    float inShadow = brightness(img, shadowed), inSun = brightness(img, open);
    EXPECT_LT(inShadow, inSun - 0.08f) << "shadow " << inShadow << ", sun " << inSun;

    // Without its renderer the pillar neither shows nor shadows.
    h.component<MeshRenderer>("Pillar")->enabled = false;
    const Image& after = frame();
    EXPECT_NEAR(brightness(after, shadowed), inSun, 0.02f);
}

TEST_F(Showcase, TheRedCanvasQuadIsWhereTheLayoutPutsIt) {
    h.frames(2);
    const Image& img = frame();
    const Rect& r = L.canvasQuad; // reference pixels; the window is 1280x720, so no scaling
    for (Vector2 p : {Vector2{r.x + 2, r.y + 2}, Vector2{r.x + r.width / 2, r.y + r.height / 2},
                      Vector2{r.x + r.width - 3, r.y + r.height - 3}}) {
        Color c = img.get(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_GT(c.r, 0.95f) << p.x << "," << p.y;
        EXPECT_LT(c.g, 0.05f);
        EXPECT_LT(c.b, 0.05f);
    }
    for (Vector2 p : {Vector2{r.x - 3, r.y + r.height / 2}, Vector2{r.x + r.width / 2, r.y + r.height + 3}}) {
        Color c = img.get(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_FALSE(c.r > 0.9f && c.g < 0.1f) << "red outside the quad at " << p.x << "," << p.y;
    }
}

TEST_F(Showcase, ScreenshotWritesAPngOfTheFrame) {
    std::string path = ::testing::TempDir() + "/showcase.png";
    std::remove(path.c_str());
    h.runtime.renderer().requestScreenshot(path);
    h.frames(1);
    EXPECT_EQ(h.runtime.renderer().screenshotError(), "");
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    EXPECT_GT(std::ftell(f), 1000);
    std::fclose(f);
}

TEST_F(Showcase, APillarOutOfViewStillShadowsTheGroundInView) {
    // Straight down onto the pillar's shadow from 1.5 m with a narrow view: the pillar itself is
    // culled from the camera's pass but not from the sun's.
    Vector3 spot = pillarShadow(2.0f);
    Camera* cam = h.runtime.renderer().currentCamera();
    ASSERT_NE(cam, nullptr);
    cam->fieldOfView = 20;
    cam->transform().setPositionAndRotation(spot + Vector3{0, 1.5f, 0}, Quaternion::euler(90, 0, 0));
    h.frames(2);
    Vector3 centre{640, 360, 0};
    const Image& img = frame();
    float shadowed = brightness(img, centre, 4);
    const FrameStats& st = h.runtime.renderer().lastFrame();
    EXPECT_LT(st.visibleMeshes, st.meshes) << "something is out of this narrow view";
    EXPECT_GE(st.shadowMeshes, 1);

    h.component<MeshRenderer>("Pillar")->enabled = false;
    float open = brightness(frame(), centre, 4);
    EXPECT_LT(shadowed, open - 0.08f) << "shadow " << shadowed << ", without the pillar " << open;
}

TEST_F(Showcase, TheNearMapSharpensAShadowEdgeCloseToTheCamera) {
    // Straight down from 3 m onto the pillar's shadow: the whole of it lies in the near map's
    // reach, so its edges are far sharper than the one map for the view's whole reach draws them.
    Camera* cam = h.runtime.renderer().currentCamera();
    ASSERT_NE(cam, nullptr);
    cam->fieldOfView = 20;
    cam->transform().setPositionAndRotation(pillarShadow(2.0f) + Vector3{0, 3.0f, 0}, Quaternion::euler(90, 0, 0));
    // Pixels between shadow and sun along a row low in the frame, right of the canvas's widgets
    // (the band's edge crosses it there), and how dark the shadow is.
    auto edge = [&](float nearDistance, float& depth) {
        h.runtime.renderer().settings.shadowNearDistance = nearDistance;
        h.frames(2);
        const Image& img = frame();
        std::vector<float> row;
        for (int x = 340; x < img.width; ++x) row.push_back(brightness(img, {static_cast<float>(x), 620, 0}, 0));
        const float lo = *std::min_element(row.begin(), row.end()), hi = *std::max_element(row.begin(), row.end());
        depth = hi - lo;
        return std::count_if(row.begin(), row.end(),
                             [&](float b) { return b > lo + 0.1f * depth && b < hi - 0.1f * depth; });
    };
    float nearDepth = 0, oneDepth = 0;
    const auto nearEdge = edge(12.0f, nearDepth);
    const auto oneEdge = edge(0.0f, oneDepth);
    EXPECT_GT(nearDepth, 0.08f) << "the near map shadows";
    EXPECT_GT(oneDepth, 0.08f) << "one map alone shadows";
    EXPECT_GT(nearEdge, 0) << "an edge is in the row";
    EXPECT_LT(nearEdge * 3, oneEdge) << "near map: " << nearEdge << " px of edge, one map: " << oneEdge;
}

TEST_F(Showcase, WithShadowsSwitchedOffTheGroundIsLitAlike) {
    h.runtime.renderer().settings.shadows = false;
    h.frames(2);
    Vector3 shadowed = onScreen(pillarShadow(2.0f));
    Vector3 open = onScreen({pillarShadow(2.0f).x, 0, -4.0f});
    const Image& img = frame();
    EXPECT_NEAR(brightness(img, shadowed), brightness(img, open), 0.02f);
    EXPECT_EQ(h.runtime.renderer().lastFrame().shadowMeshes, 0);
}

namespace {

// Mean of the per-channel differences of two frames of the same size.
float meanDifference(const Image& a, const Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return static_cast<float>(sum / 255.0 / static_cast<double>(a.rgba.size()));
}

} // namespace

TEST_F(Showcase, AtHalfScaleTheSceneIsDrawnSmallerAndTheCanvasStaysSharp) {
    // What moves from frame to frame is left out, so the two frames differ only by the scale.
    h.scene().find("Capsule")->setActive(false);
    h.scene().find("Fountain")->setActive(false);
    h.frames(2);
    Image full = frame();
    EXPECT_EQ(h.runtime.renderer().lastFrame().sceneWidth, 1280);
    h.runtime.renderer().settings.renderScale = 50;
    h.frames(1);
    const Image& half = frame();
    const FrameStats& st = h.runtime.renderer().lastFrame();
    EXPECT_EQ(st.sceneWidth, 640);
    EXPECT_EQ(st.sceneHeight, 360);
    ASSERT_EQ(half.width, 1280);
    ASSERT_EQ(half.height, 720);
    float diff = meanDifference(full, half);
    EXPECT_GT(diff, 0.0f) << "the scene is drawn at another size";
    EXPECT_LT(diff, 0.03f) << "but shows the same";
    // The canvas quad's edge is as crisp as at full scale: red one pixel inside, not one outside.
    const Rect& r = L.canvasQuad;
    Color in = half.get(static_cast<int>(r.x) + 1, static_cast<int>(r.y + r.height / 2));
    Color out = half.get(static_cast<int>(r.x) - 2, static_cast<int>(r.y + r.height / 2));
    EXPECT_GT(in.r, 0.95f);
    EXPECT_LT(in.g, 0.05f);
    EXPECT_FALSE(out.r > 0.9f && out.g < 0.1f);
}

TEST_F(Showcase, SceneryMergedUnderAStaticBatchLooksAsItDidUnmerged) {
    h.scene().find("Capsule")->setActive(false);
    h.scene().find("Fountain")->setActive(false);
    SceneObject* root = h.scene().createObject("scenery");
    for (const char* name : {"Ground", "Pillar", "Ball", "Drum", "Track", "Road"})
        h.scene().find(name)->transform().setParent(&root->transform());
    root->addComponent<StaticBatch>();
    h.runtime.renderer().settings.staticBatching = false;
    h.frames(2);
    Image apart = frame();
    h.runtime.renderer().settings.staticBatching = true;
    h.frames(2);
    const Image& merged = frame();
    const FrameStats& st = h.runtime.renderer().lastFrame();
    EXPECT_EQ(st.batchedMeshes, 6);
    EXPECT_GE(st.batches, 1);
    EXPECT_LT(meanDifference(apart, merged), 0.002f);
    // The merged pillar still shadows the merged ground.
    Vector3 shadowed = onScreen(pillarShadow(2.0f));
    Vector3 open = onScreen({pillarShadow(2.0f).x, 0, -4.0f});
    EXPECT_LT(brightness(merged, shadowed), brightness(merged, open) - 0.08f);
}

namespace {

float blueness(Color c) { return c.b - c.r; }

// Sum of the brightness steps between neighbouring pixels along each row of a box round a point:
// what jagged edges add.
double roughnessNear(const Image& img, Vector3 at, int half) {
    double sum = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
        for (int x = static_cast<int>(at.x) - half + 1; x <= static_cast<int>(at.x) + half; ++x) {
            Color a = img.get(x - 1, y), b = img.get(x, y);
            sum += std::abs((a.r + a.g + a.b) - (b.r + b.g + b.b)) / 3.0;
        }
    return sum;
}

} // namespace

TEST_F(Showcase, TheSkyDeepensUpwardsAndTheGroundRunsOnBelowTheHorizon) {
    for (const char* name : {"Ground", "Track", "Road", "Fountain"}) h.scene().find(name)->setActive(false);
    Camera* cam = h.runtime.renderer().currentCamera();
    const Vector3 eye = cam->transform().position();
    Vector3 ahead = cam->transform().forward();
    ahead.y = 0;
    const Vector3 horizon = onScreen(eye + ahead.normalized() * 5000.0f);
    ASSERT_GT(horizon.y, 60);
    ASSERT_LT(horizon.y, 660);
    const int x = 1100; // clear of the shapes and the canvas
    h.frames(2);
    const Image& img = frame();
    Color top = img.get(x, 2), low = img.get(x, static_cast<int>(horizon.y) - 6);
    Color below = img.get(x, 715);
    EXPECT_GT(blueness(top), blueness(low) + 0.05f) << "deep blue overhead, a haze at the horizon";
    EXPECT_GT(low.r + low.g + low.b, top.r + top.g + top.b);
    EXPECT_GT(below.g, below.b) << "the ground, not the sky, under the horizon";

    // A camera that asks for its plain colour gets exactly that.
    cam->sky = CameraSky::Solid;
    const Image& plain = frame();
    const Color bg = cam->backgroundColor;
    for (int y : {2, 715}) {
        Color c = plain.get(x, y);
        EXPECT_NEAR(c.r, bg.r, 0.01f) << y;
        EXPECT_NEAR(c.b, bg.b, 0.01f) << y;
    }
}

TEST_F(Showcase, AGlossyBallShowsABrighterHighlightThanARoughOne) {
    h.scene().find("Fountain")->setActive(false);
    auto* ball = h.component<MeshRenderer>("Ball");
    const Vector3 at = onScreen(ball->transform().position());
    auto peak = [&](float roughness) {
        ball->material()->roughness = roughness;
        const Image& img = frame();
        float best = 0;
        for (int y = -30; y <= 30; y += 2)
            for (int x = -30; x <= 30; x += 2) best = std::max(best, brightness(img, {at.x + x, at.y + y, 0}, 1));
        return best;
    };
    h.frames(2);
    const float glossy = peak(0.15f), rough = peak(0.95f);
    EXPECT_GT(glossy, rough + 0.1f) << "glossy " << glossy << ", rough " << rough;
}

TEST_F(Showcase, BakedOcclusionDarkensAFaceInTheShade) {
    h.scene().find("Fountain")->setActive(false);
    Vector3 half = L.pillarSize * 0.5f;
    const Vector3 away = onScreen(L.pillarPosition + Vector3{half.x, 0, 0});
    h.frames(2);
    const float open = brightness(frame(), away, 1);
    Mesh& mesh = *h.component<MeshRenderer>("Pillar")->mesh;
    for (Vertex& v : mesh.vertices) v.occlusion = 0.2f;
    mesh.touch();
    const float occluded = brightness(frame(), away, 1);
    EXPECT_LT(occluded, open - 0.08f) << "open " << open << ", occluded " << occluded;
}

TEST_F(Showcase, SmoothedEdgesAreSofterAndNothingElseMoves) {
    h.scene().find("Capsule")->setActive(false);
    h.scene().find("Fountain")->setActive(false);
    Renderer& r = h.runtime.renderer();
    // The ball's round outline against the ground crosses the pixel grid at every slope.
    const Vector3 ball = onScreen(h.component<MeshRenderer>("Ball")->transform().position());
    r.settings.antiAliasing = false;
    h.frames(2);
    Image sharp = frame();
    r.settings.antiAliasing = true;
    h.frames(1);
    const Image& smoothed = frame();
    const double before = roughnessNear(sharp, ball, 70), after = roughnessNear(smoothed, ball, 70);
    EXPECT_LT(after, before * 0.98) << "sharp " << before << ", smoothed " << after;
    EXPECT_LT(meanDifference(sharp, smoothed), 0.01f);
    // The canvas is drawn after the smoothing: its quad's edge stays crisp.
    const Rect& q = L.canvasQuad;
    Color in = smoothed.get(static_cast<int>(q.x) + 1, static_cast<int>(q.y + q.height / 2));
    EXPECT_GT(in.r, 0.95f);
    EXPECT_LT(in.g, 0.05f);
}
