// Draws the ride scene in a real window (under Xvfb) with a visible stand-in bike and writes
// ride_scene.png into the build folder for a look; checks the camera has the bike in view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/ride/Ride.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/store/Store.hpp"

using namespace engine;

TEST(RideScreenshot, ShowsTheBikeOnTheTrackLeftOfCentre) {
    RuntimeOptions o;
    o.headless = false;
    o.echoLog = false;
    o.window.vsync = false;
    o.store = makeMemoryStore();
    o.store->setInt("maa", 1);
    o.store->setInt("mopo", 0);
    Runtime world(std::move(o));
    if (world.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
    if (world.headless()) GTEST_SKIP() << "no display";
    content::registerRideScenes(world);
    world.templates().add("freestylemopot/mopo1duke125", [](Scene& s) {
        SceneObject* bike = s.createObject("standin");
        bike->addComponent<RigidBody>()->setMass(200);
        bike->addComponent<BoxCollider>()->setSize({0.4f, 0.6f, 1.8f});
        bike->addComponent<MeshRenderer>(meshes::box({0.4f, 0.6f, 1.8f}),
                                         makeMaterial("Stand-in", Color::rgb8(220, 40, 40)));
        return bike;
    });
    ASSERT_TRUE(world.scenes().loadNow(1));
    world.runFrames(90); // the camera finds the bike after a second

    SceneObject* bike = world.scene().find("mopo");
    ASSERT_NE(bike, nullptr);
    Camera* cam = world.renderer().currentCamera();
    ASSERT_NE(cam, nullptr);
    Vector3 p =
        cam->worldToScreenPoint(bike->transform().position(), world.renderer().width(), world.renderer().height());
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, world.renderer().width() * 0.5f);
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, world.renderer().height());

    std::filesystem::path out = std::filesystem::current_path() / "ride_scene.png";
    world.renderer().requestScreenshot(out.string());
    world.runFrames(1);
    EXPECT_EQ(world.renderer().screenshotError(), "");
    EXPECT_TRUE(std::filesystem::exists(out));
}
