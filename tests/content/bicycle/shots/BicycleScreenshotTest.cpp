// The bicycle scene in a real window (under Xvfb): from behind while pedalling, from the side in
// a wheelie, and the rider's fall at a log. Writes bicycle_*.png into the build folder for a look
// and checks the bicycle is in the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/Content.hpp"
#include "content/bicycle/Bicycle.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/Store.hpp"
#include "game/bicycle/bicycle_code.hpp"

using namespace engine;

namespace {

// Runs scripted rides with held keys and counted frames, and takes a picture at chosen moments.
// Both tests load a scene into a Window, feed its input, step the world so that physics and camera
// catch up, then look up the bicycle by name. A helper projects the bicycle's position through the
// current camera before some of the shots. Order matters: content is registered before a scene
// loads, and keys stay down until the test releases them.
struct Window {
    Runtime world{[] {
        RuntimeOptions o;
        o.headless = false;
        o.echoLog = false;
        o.window.vsync = false;
        o.store = makeMemoryStore();
        o.store->setInt("tuto1", 1);
        return o;
    }()};

    // Strictly inside the picture and in front of the camera: a point on the border or with p.z of
    // 0 or less counts as out, and so does having no camera.
    bool inView(Vector3 at) {
        Camera* cam = world.renderer().currentCamera();
        if (!cam) return false;
        Vector3 p = cam->worldToScreenPoint(at, world.renderer().width(), world.renderer().height());
        return p.z > 0 && p.x > 0 && p.x < world.renderer().width() && p.y > 0 && p.y < world.renderer().height();
    }
    void shot(const std::string& name) {
        std::filesystem::path out = std::filesystem::current_path() / name;
        // The request only marks the coming frame, so one frame has to run before the error and
        // the file can be checked.
        world.renderer().requestScreenshot(out.string());
        world.runFrames(1);
        EXPECT_EQ(world.renderer().screenshotError(), "");
        EXPECT_TRUE(std::filesystem::exists(out)) << out;
    }
};

TEST(BicycleScreenshot, BehindSideAndFall) {
    Window w;
    // Asking for a window may still end up headless. With DISPLAY set that is a failure; without
    // it the test is skipped.
    if (w.world.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (w.world.headless()) GTEST_SKIP() << "no display";
    content::registerContent(w.world);
    ASSERT_TRUE(w.world.scenes().loadNow(content::kBicycleScene));
    Input& in = w.world.input();
    in.setKey(Key::W, true);
    in.setKey(Key::LeftShift, true);
    w.world.runFrames(150);
    SceneObject* bike = w.world.scene().find("mopo");
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(w.inView(bike->transform().position()));
    w.shot("bicycle_behind.png");

    // A wheelie seen from the side.
    in.setKey(Key::LeftShift, false);
    // V is down for a single frame, a tap and not a hold.
    in.setKey(Key::V, true);
    w.world.runFrames(1);
    in.setKey(Key::V, false);
    in.setKey(Key::Q, true);
    auto* b = bike->getComponent<game::bicycle_code>();
    // Stops at 35 or after 200 frames, whichever comes first. The check below is looser: a run
    // that ends at 32 still passes, one at exactly 30 does not.
    for (int i = 0; i < 200 && b->Wheelie < 35; ++i) w.world.runFrames(1);
    in.setKey(Key::W, false);
    EXPECT_GT(b->Wheelie, 30.0f);
    EXPECT_TRUE(w.inView(bike->transform().position()));
    w.shot("bicycle_wheelie.png");
    in.setKey(Key::Q, false);

    // Into a log: the rider comes off.
    auto* rb = bike->getComponent<RigidBody>();
    // The wheelie leaves the bike tilted and moving, so position, rotation and velocity are all
    // set afresh for a level run along +z at 8.
    rb->setPosition({0, 0.4f, 505});
    rb->setRotation(Quaternion::identity());
    rb->setVelocity({0, 0, 8});
    in.setKey(Key::W, true);
    for (int i = 0; i < 200 && !b->crashed; ++i) w.world.runFrames(1);
    ASSERT_TRUE(b->crashed);
    w.world.runFrames(45);
    SceneObject* doll = w.world.scene().find("char_ragDoll(Clone)");
    ASSERT_NE(doll, nullptr);
    w.shot("bicycle_fall.png");
}

TEST(BicycleScreenshot, TheFullSuspensionBicycleOnTheHills) {
    Window w;
    if (w.world.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (w.world.headless()) GTEST_SKIP() << "no display";
    content::registerContent(w.world);
    // Set before the scene loads, so that whatever reads the choice during loading finds it.
    w.world.prefs().setInt("mopo", 1);
    ASSERT_TRUE(w.world.scenes().loadNow(content::kBicycleScene2));
    Input& in = w.world.input();
    in.setKey(Key::V, true);
    w.world.runFrames(2);
    in.setKey(Key::V, false);
    in.setKey(Key::W, true);
    w.world.runFrames(60);
    in.setKey(Key::W, false);
    w.world.runFrames(30);
    SceneObject* bike = w.world.scene().find("mopo");
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(bike->transform().findInDescendants("swingarm"), nullptr);
    EXPECT_TRUE(w.inView(bike->transform().position()));
    w.shot("bicycle_fullsuspension.png");
}

} // namespace
