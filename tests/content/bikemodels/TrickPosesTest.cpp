// The nine trick poses on our rider, seen from the camera's side of the bike: each one does what
// its name says. The bike is held still in the air so no landing ends the pose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "content/bikemodels/Bikes.hpp"
#include "engine/app/Harness.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/gyro.hpp"

using namespace engine;

namespace {

// A place on the bike as the camera sees it: forward along the ride, up, and toward the camera.
struct Seen {
    float forward, up, near;
};

struct PosedRide {
    PosedRide(bool window, int trick, const char* buttons)
        : h(
              [](Scene& s) {
                  SceneObject* ground = s.createObject("street");
                  ground->tag = "Street";
                  ground->transform().setPosition({0, -1, 0});
                  ground->addComponent<BoxCollider>()->setSize({400, 2, 40});
                  SceneObject* cam = s.createObject("Main Camera");
                  cam->addComponent<game::gyro>();
                  auto* c = cam->addComponent<Camera>();
                  c->fieldOfView = 40;
                  c->backgroundColor = Color::rgb8(150, 180, 215);
                  SceneObject* sun = s.createObject("Directional Light");
                  sun->transform().setRotation(Quaternion::lookRotation(Vector3{0.4f, -1.0f, 0.6f}.normalized()));
                  sun->addComponent<Light>()->shadowStrength = 0.6f;
              },
              options(window)) {
        content::registerBikes(h.runtime.templates());
        mopo = h.scene().instantiate(content::bikeAssetPath(1), {0, 1.1f, 0}, Quaternion::euler(0, 90, 0));
        mopo->name = "mopo";
        h.frames(80); // settle on the springs; the rider takes his seat and grips
        auto* rb = mopo->getComponent<RigidBody>();
        rb->setKinematic(true);
        mopo->transform().setPosition(mopo->transform().position() + Vector3{0, 1.0f, 0});
        h.frames(2);
        game::BikeControl& b = *mopo->getComponent<game::BikeControl>();
        for (const char* c = buttons; *c; ++c) b.createstuntnew(std::string(1, *c));
        EXPECT_EQ(b.stunts().stunt, 1) << buttons;
        EXPECT_EQ(b.stunts().randomstunt, trick);
        h.frames(90); // the pose has all but arrived and is still held
        EXPECT_EQ(b.stunts().stunt, 1);
    }
    static RuntimeOptions options(bool window) {
        RuntimeOptions o;
        auto p = makeMemoryStore();
        p->setInt("mopo", 1);
        p->setInt("maa", 1);
        content::storeBaseValues(*p, 1);
        o.store = std::move(p);
        o.headless = !window;
        o.window.vsync = false;
        o.window.width = 480; // small pictures
        o.window.height = 320;
        return o;
    }
    Seen seen(const char* name) {
        const Transform& bike = mopo->transform();
        const Vector3 d = mopo->transform().findInDescendants(name)->position() - bike.position();
        return {Vector3::dot(d, bike.forward()), Vector3::dot(d, bike.up()), Vector3::dot(d, bike.right())};
    }
    // The lowest point of a leg: its knee or its foot.
    float distance(const char* a, const char* b) {
        return Vector3::distance(mopo->transform().findInDescendants(a)->position(),
                                 mopo->transform().findInDescendants(b)->position());
    }

    Harness h;
    SceneObject* mopo = nullptr;
};

struct Case {
    int trick;
    const char* name;
    const char* buttons;
    std::function<void(PosedRide&)> check;
};

// How far a foot has gone from its peg, the sign of a foot off it.
float offPeg(PosedRide& r, const char* foot, const char* peg) { return r.distance(foot, peg); }

const Case kCases[] = {
    {0, "Legs wide open", "1032",
     [](PosedRide& r) {
         // Both feet off the pegs and far apart across the bike.
         EXPECT_GT(r.seen(" R Foot").near - r.seen(" L Foot").near, 1.0f);
         EXPECT_GT(offPeg(r, " R Foot", "Rightfootback"), 0.4f);
         EXPECT_GT(offPeg(r, " L Foot", "Leftfootback"), 0.4f);
     }},
    {1, "Hand up", "32",
     [](PosedRide& r) {
         EXPECT_GT(r.seen(" L Hand").up, r.seen(" L UpperArm").up + 0.2f);
         EXPECT_GT(r.seen(" L Hand").up, r.seen(" Head").up);
     }},
    {2, "Superman", "43012",
     [](PosedRide& r) {
         // The legs fly out behind the rider, feet well off the pegs and over them.
         for (const char* foot : {" R Foot", " L Foot"}) {
             SCOPED_TRACE(foot);
             EXPECT_LT(r.seen(foot).forward, r.seen(" Pelvis").forward - 0.5f);
             EXPECT_GT(r.seen(foot).up, r.seen("Rightfootback").up + 0.15f);
         }
     }},
    {3, "Legs on bar", "3012",
     [](PosedRide& r) {
         // Both feet up by the bars, out in front of the rider.
         for (const char* foot : {" R Foot", " L Foot"}) {
             SCOPED_TRACE(foot);
             EXPECT_GT(r.seen(foot).forward, r.seen(" Pelvis").forward + 0.5f);
             EXPECT_NEAR(r.seen(foot).up, r.seen("Lefthandle").up, 0.15f);
         }
     }},
    {4, "One knee", "412",
     [](PosedRide& r) {
         // One knee down by the seat, the other leg still on its peg.
         EXPECT_GT(offPeg(r, " L Foot", "Leftfootback"), 0.3f);
         EXPECT_LT(r.seen(" L Calf").up, r.seen(" Pelvis").up - 0.2f);
     }},
    {5, "Sit on knees", "342",
     [](PosedRide& r) {
         // Up on the seat: feet off the pegs, the pelvis raised over them.
         for (const char* foot : {" R Foot", " L Foot"}) {
             SCOPED_TRACE(foot);
             EXPECT_GT(r.seen(foot).up, r.seen("Rightfootback").up + 0.4f);
         }
         EXPECT_GT(r.seen(" Pelvis").up, r.seen(" R Foot").up + 0.25f);
     }},
    {6, "Back foot rest", "02",
     [](PosedRide& r) {
         // Standing up on the rear pegs, feet on them: the rig's pelvis stands higher than our
         // rider's legs reach, and comes down until they do.
         EXPECT_LT(r.distance(" R Foot", "Rightfootback"), 0.03f);
         EXPECT_LT(r.distance(" L Foot", "Leftfootback"), 0.03f);
         EXPECT_LT(r.seen(" R Foot").forward, r.seen(" Pelvis").forward + 0.1f);
         EXPECT_GT(r.seen(" Pelvis").up, r.seen("Rightfootback").up + 0.5f);
     }},
    {7, "Passenger stand", "12",
     [](PosedRide& r) {
         EXPECT_LT(r.distance(" R Foot", "backseatgizmo"), 0.1f);
         EXPECT_LT(r.distance(" L Foot", "backseatgizmo"), 0.1f);
         EXPECT_GT(r.seen(" Pelvis").up, r.seen("backseatgizmo").up + 0.5f);
     }},
    {8, "Flamingo", "132",
     [](PosedRide& r) {
         // On one foot on the back seat, the other leg in the air.
         EXPECT_LT(r.distance(" R Foot", "backseatgizmo"), 0.1f);
         EXPECT_GT(r.distance(" L Foot", "backseatgizmo"), 0.3f);
         EXPECT_GT(r.seen(" L Foot").up, r.seen("backseatgizmo").up + 0.2f);
     }},
};

void print(PosedRide& r) {
    for (const char* n : {" Pelvis", " Head", " L UpperArm", " L Hand", " R Hand", " L Calf", " R Calf", " L Foot",
                          " R Foot", "Rightfootback", "backseatgizmo", "Lefthandle"}) {
        Seen s = r.seen(n);
        std::printf("  %-14s fwd %6.2f up %6.2f near %6.2f\n", n, s.forward, s.up, s.near);
    }
}

} // namespace

TEST(TrickPoses, EachLooksLikeItsNameFromTheCamerasSide) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PosedRide r(false, c.trick, c.buttons);
        if (std::getenv("TRICK_POSES_PRINT")) {
            std::printf("%s\n", c.name);
            print(r);
        }
        c.check(r);
    }
}

// A picture of each pose from the ride camera's side, for a look: trick0.png .. trick8.png in the
// test's folder.
#ifdef WHEELIE_TRICK_PICTURES
TEST(TrickPosesPicture, EachPoseFromTheCamerasSide) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PosedRide r(true, c.trick, c.buttons);
        if (r.h.runtime.headless() && std::getenv("DISPLAY")) FAIL() << "a display is set but no window opened";
        if (r.h.runtime.headless()) GTEST_SKIP() << "no display";
        Transform& cam = r.h.scene().find("Main Camera")->transform();
        const Vector3 at = r.mopo->transform().position() + Vector3{0, 0.75f, 0};
        cam.setPosition(at + Vector3{0, 0.3f, -4.0f});
        cam.lookAt(at);
        r.h.runtime.renderer().requestScreenshot("trick" + std::to_string(c.trick) + ".png");
        r.h.frames(1);
        EXPECT_EQ(r.h.runtime.renderer().screenshotError(), "");
    }
}
#endif
