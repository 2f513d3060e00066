/*
 * Checks the renderer a world gets when it runs without a window: it draws nothing, yet can still
 * walk the scene and count what would be drawn. Stage builds its scene while the Harness is
 * constructed; the tests then flip switches, run a frame and read lastFrame(), which describes the
 * latest frame and so needs a new one after a change. Separate tests cover PNG writing and turning
 * the counting off.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"

using namespace engine;

namespace {

// A camera, a light and three boxes: one plain, one under a parent that can be switched off,
// one whose renderer can be switched off.
struct Stage {
    Camera* main = nullptr;
    Camera* other = nullptr;
    SceneObject* parent = nullptr;
    MeshRenderer* plain = nullptr;
    MeshRenderer* switchable = nullptr;
    // Declared after the pointers, whose nullptr initialisers would otherwise run later and wipe
    // what the lambda stores.
    Harness h{[this](Scene& s) {
        // Created before the main camera, so choosing by creation order alone would give this one.
        other = s.createObject("Side Camera")->addComponent<Camera>();
        main = s.createObject("Main Camera")->addComponent<Camera>();
        s.createObject("Directional Light")->addComponent<Light>();
        auto box = meshes::box();
        auto mat = makeMaterial("Grey", Color::gray());
        plain = s.createObject("plain")->addComponent<MeshRenderer>(box, mat);
        parent = s.createObject("parent");
        s.createObject("child", parent)->addComponent<MeshRenderer>(box, mat);
        switchable = s.createObject("switchable")->addComponent<MeshRenderer>(box, mat);
        s.createObject("sprite")->addComponent<SpriteRenderer>();
    }};
    Renderer& renderer() { return h.runtime.renderer(); }
};

} // namespace

TEST(NullRenderer, HeadlessWorldsGetOneWithoutAGpu) {
    Stage s;
    EXPECT_TRUE(s.h.runtime.headless());
    EXPECT_EQ(s.h.runtime.window(), nullptr);
    EXPECT_FALSE(s.renderer().hasGpu());
    EXPECT_EQ(s.h.runtime.context().renderer, &s.renderer());
}

TEST(NullRenderer, DrawsNothingOfInactiveObjectsOrDisabledRenderers) {
    Stage s;
    struct Case {
        const char* what;
        bool parentActive, rendererEnabled;
        int meshes;
    };
    for (const Case& c : {Case{"all on", true, true, 3}, Case{"parent inactive", false, true, 2},
                          Case{"renderer disabled", true, false, 2}, Case{"both off", false, false, 1}}) {
        // Both switches are set on each pass, so no state carries over from the previous case. The
        // parent has no renderer of its own; switching it off removes its child's box, taking 3
        // down to 2.
        s.parent->setActive(c.parentActive);
        s.switchable->enabled = c.rendererEnabled;
        s.h.frames(1);
        const FrameStats& st = s.renderer().lastFrame();
        EXPECT_TRUE(st.camera) << c.what;
        EXPECT_EQ(st.meshes, c.meshes) << c.what;
        // A box has 6 faces of 2 triangles, so 3 boxes give 36.
        EXPECT_EQ(st.triangles, c.meshes * 12) << c.what;
        EXPECT_EQ(st.sprites, 1) << c.what;
    }
}

TEST(NullRenderer, DrawsWithMainCameraElseTheFirstEnabledOne) {
    Stage s;
    // currentCamera() follows the switches below without a frame in between.
    EXPECT_EQ(s.renderer().currentCamera(), s.main);
    s.main->enabled = false;
    EXPECT_EQ(s.renderer().currentCamera(), s.other);
    // The component stays enabled here; an inactive object is enough to rule its camera out.
    s.other->object().setActive(false);
    EXPECT_EQ(s.renderer().currentCamera(), nullptr);
    s.h.frames(1);
    EXPECT_FALSE(s.renderer().lastFrame().camera);
    EXPECT_EQ(s.renderer().lastFrame().meshes, 0);
}

TEST(NullRenderer, ScreenshotFailsWithAReasonAndWritesNothing) {
    Stage s;
    std::string path = ::testing::TempDir() + "/null-shot.png";
    // Clears a file left by an earlier run, which would make the fopen check below fail.
    std::remove(path.c_str());
    s.renderer().requestScreenshot(path);
    s.h.frames(1);
    EXPECT_FALSE(s.renderer().screenshotPending());
    EXPECT_FALSE(s.renderer().screenshotError().empty());
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
    EXPECT_TRUE(s.h.log().contains("screenshot"));
}

TEST(NullRenderer, OverlayHoldsThisFrameOnly) {
    Stage s;
    s.h.runtime.overlay().add(Quad2D{});
    s.h.frames(1);
    // What was added before the frame began is gone; the renderer counted none.
    EXPECT_EQ(s.renderer().lastFrame().overlayQuads, 0);
    EXPECT_TRUE(s.h.runtime.overlay().quads.empty());
}

TEST(Png, WritesAReadablePngAndRefusesAnEmptyImage) {
    Image img(4, 3, Color::red());
    std::string path = ::testing::TempDir() + "/four-by-three.png";
    std::string why;
    ASSERT_TRUE(writePng(img, path, &why)) << why;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Reaches to the end of the height: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then width in bytes 16 to 19 and height in 20 to 23. Checking the lowest byte is enough for
    // sizes under 256.
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
    EXPECT_EQ(head[19], 4); // width, big-endian, in the IHDR chunk
    EXPECT_EQ(head[23], 3); // height
    EXPECT_FALSE(writePng(Image(), path, &why));
    EXPECT_FALSE(writePng(img, "/nonexistent-folder/x.png", &why));
    EXPECT_FALSE(why.empty());
}

TEST(NullRenderer, WithoutHeadlessStatsItSkipsTheSceneWalk) {
    RuntimeOptions o;
    o.render.headlessStats = false;
    Harness h(
        [](Scene& s) {
            s.createObject("Main Camera")->addComponent<Camera>();
            s.createObject("box")->addComponent<MeshRenderer>(meshes::box(), makeMaterial("Grey", Color::gray()));
        },
        std::move(o));
    h.frames(2);
    // The scene does hold a camera and a box, so these empty stats mean they were not counted.
    EXPECT_FALSE(h.runtime.renderer().lastFrame().camera);
    EXPECT_EQ(h.runtime.renderer().lastFrame().meshes, 0);
}
