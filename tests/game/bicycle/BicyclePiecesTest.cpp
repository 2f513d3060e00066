// The bicycle's small behaviours on fixture scenes: the control tables, the camera, the hidden
// items and the spawner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/app/Harness.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Build.hpp"
#include "game/bicycle/camSwitcher.hpp"
#include "game/bicycle/controlHub.hpp"
#include "game/bicycle/hiddenitem.hpp"
#include "game/bicycle/keyboardControls.hpp"
#include "game/bicycle/spawnaaja.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/world/coinprefab.hpp"

namespace {

using namespace engine;

TEST(BicycleControls, StickTravelAndTiltMapAsTheTablesSay) {
    struct Row {
        float in, out;
    };
    // Each threshold belongs to the band below it: exactly 80 still gives 0.9 and only a value
    // above it, 80.01, gives 1.2. At the low end 1 gives no pedalling at all, so a stick resting
    // near its centre stays still.
    for (Row r : {Row{80.01f, 1.2f},
                  {80, 0.9f},
                  {50.5f, 0.9f},
                  {50, 0.7f},
                  {30.1f, 0.7f},
                  {30, 0.5f},
                  {10.1f, 0.5f},
                  {10, 0.2f},
                  {1.01f, 0.2f},
                  {1, 0},
                  {0, 0}})
        EXPECT_FLOAT_EQ(game::keyboardControls::pedalling(r.in), r.out) << r.in;
    // Between the stops the result is the input times -5, so 0.39 gives -1.95. From 0.4 outwards
    // it holds at 2 with the opposite sign, which is why 0.9 and -3 appear here.
    for (Row r :
         {Row{0, 0}, {0.4f, -2}, {0.39f, -1.95f}, {-0.39f, 1.95f}, {-0.4f, 2}, {0.9f, -2}, {-3, 2}, {0.1f, -0.5f}})
        EXPECT_FLOAT_EQ(game::keyboardControls::steering(r.in), r.out) << r.in;
}

// Wires backCamera by hand and puts the bike at (5, 2, 10) with no rotation; the camera positions
// expected below are worked out from that point. The accessors look the objects up by name on each
// call.
struct CameraFixture {
    Harness h{[](Scene& s) {
        s.createObject("gameScenario")->addComponent<game::controlHub>();
        s.createObject("mopo")->transform().setPosition({5, 2, 10});
        SceneObject* sw = s.createObject("camSwitcher");
        SceneObject* cam = s.createObject("Main Camera", sw);
        auto* c = sw->addComponent<game::camSwitcher>();
        c->backCamera = cam->addComponent<Camera>();
    }};
    game::camSwitcher& sw() { return *h.component<game::camSwitcher>("camSwitcher"); }
    Camera& cam() { return *h.component<Camera>("Main Camera"); }
    SceneObject& bike() { return *h.find("mopo"); }
};

TEST(BicycleCamera, SitsBehindAndAboveLookingDownAndRollsATenthOfTheLean) {
    CameraFixture f;
    EXPECT_EQ(f.sw().ready, 0);
    f.h.frames(10);
    ASSERT_EQ(f.sw().ready, 1);
    // The long run lets the camera settle. It should end 3 behind the bike and 1 above it: z = 10
    // - 3 = 7 and y = 2 + 1 = 3, with x unchanged.
    f.h.frames(200);
    const Vector3 at = f.cam().transform().position();
    EXPECT_NEAR(at.x, 5, 1e-3f);
    EXPECT_NEAR(at.z, 7, 1e-3f);
    EXPECT_NEAR(at.y, 3, 1e-2f);
    EXPECT_NEAR(f.cam().transform().eulerAngles().x, 10, 1e-3f);
    // A roll of 330 has to be read as -30 and give -3; a tenth of the raw angle would be 33 and
    // tip the camera the wrong way.
    for (auto [roll, wanted] : {std::pair{30.0f, 3.0f}, {330.0f, -3.0f}}) {
        f.bike().transform().setEulerAngles({0, 0, roll});
        f.h.frames(1);
        EXPECT_NEAR(f.sw().currentTargetAngle, wanted, 1e-3f) << roll;
    }
}

TEST(BicycleCamera, FullThrottleWidensTheViewUpTo85AndItDriftsBackTo60) {
    CameraFixture f;
    f.h.frames(10);
    f.cam().fieldOfView = 60;
    f.h.scene().find("gameScenario")->getComponent<game::controlHub>()->Vertical = 1;
    f.h.frames(1, 1.0 / 60);
    // In one frame of 1/60 s the throttle adds 20/60 and the drift back takes 10/60, so both rates
    // act together and the view gains about 0.17 degrees.
    EXPECT_NEAR(f.cam().fieldOfView, 60 + 20.0f / 60 - 10.0f / 60, 1e-3f);
    f.h.frames(600, 1.0 / 60);
    // At a net 10 degrees a second the 25 degrees up to 85 take 2.5 of these 10 seconds. The drift
    // still acts at the cap, hence one frame's 10/60 below it.
    EXPECT_NEAR(f.cam().fieldOfView, 85 - 10.0f / 60, 1e-3f);
    f.h.scene().find("gameScenario")->getComponent<game::controlHub>()->Vertical = 0;
    f.h.frames(600, 1.0 / 60);
    // The tolerance is a little more than one frame of drift, 10/60 or about 0.17.
    EXPECT_NEAR(f.cam().fieldOfView, 60, 0.2f);
}

TEST(HiddenItem, TheTenthIsShownAsTenOfTenAndEachCountsOnce) {
    Harness h([](Scene& s) {
        ui::canvas(s);
        auto* item = s.createObject("item")->addComponent<game::hiddenitem>();
        item->itemnumber = 3;
        item->coinprefab = "text";
    });
    h.runtime.templates().add("text", [](Scene& s) {
        return &ui::text(s, "text", nullptr, {0, 0}, {100, 20}, "")->object();
    });
    h.prefs().setInt("howmanyhiddenfound", 9);
    h.frames(2);
    auto* item = h.component<game::hiddenitem>("item");
    item->koskee();
    // The second touch comes before the next frame, while the item may still be in the scene; the
    // total must read 10 and not 11.
    item->koskee();
    h.frames(1);
    EXPECT_EQ(h.prefs().getInt("howmanyhiddenfound"), 10);
    EXPECT_EQ(h.prefs().getInt("hiddenfound3"), 1);
    EXPECT_EQ(h.find("item"), nullptr);
    SceneObject* text = h.find("text(Clone)");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getComponent<Text>()->text, "Hidden item!  10/10");
    // The template builds its text at the origin, so this offset is given to the copy after it is
    // created.
    EXPECT_EQ(text->transform().localPosition(), (Vector3{0, -140, 0}));
}

TEST(HiddenItem, AFoundItemRemovesItselfAtStartAndAnotherSpins) {
    Harness h([](Scene& s) {
        auto* a = s.createObject("found")->addComponent<game::hiddenitem>();
        a->itemnumber = 3;
        auto* b = s.createObject("new")->addComponent<game::hiddenitem>();
        b->itemnumber = 4;
    });
    // The store is read when the items start, after the scene is built.
    h.prefs().setInt("hiddenfound3", 1);
    // Loading the scene again starts fresh items that see the flag written above; item 3 then
    // removes itself and item 4 stays.
    h.runtime.scenes().loadNow(0);
    h.frames(10);
    EXPECT_EQ(h.find("found"), nullptr);
    ASSERT_NE(h.find("new"), nullptr);
    // Ten frames turn the item by about ten degrees, roughly one degree a frame.
    EXPECT_NEAR(h.find("new")->transform().eulerAngles().y, 10, 0.5f);
}

TEST(Spawner, CreatesTheChosenBicycleOrTheFirstAndGreetsOnlyOnce) {
    auto run = [](int mopo, bool seenHints) {
        Harness h([](Scene& s) {
            ui::canvas(s);
            s.createObject("spawnplace")->transform().setPosition({1, 2, 3});
            auto* sp = s.createObject("spawnaaja")->addComponent<game::spawnaaja>();
            sp->prefix = "bike";
            sp->coinprefab = "text";
        });
        // Both templates have a root of the same name, so the name of the child tells which one
        // was used.
        auto bike = [](const char* which) {
            return [which](Scene& s) {
                SceneObject* o = s.createObject("bike");
                s.createObject(which, o);
                return o;
            };
        };
        h.runtime.templates().add("bike0", bike("first"));
        h.runtime.templates().add("bike1", bike("second"));
        h.runtime.templates().add("text", [](Scene& s) {
            return &ui::text(s, "text", nullptr, {0, 0}, {100, 20}, "")->object();
        });
        h.prefs().setInt("mopo", mopo);
        if (seenHints) h.prefs().setInt("tuto1", 1);
        // The templates and stored values must be in place before this load, since the spawner of
        // the new scene works from them.
        h.runtime.scenes().loadNow(0);
        h.frames(1);
        SceneObject* built = h.find("mopo");
        const bool greeted = h.find("text(Clone)") != nullptr;
        EXPECT_EQ(h.prefs().getInt("tuto1"), 1);
        // When nothing was spawned the zero vector is compared instead, so the check fails cleanly
        // without dereferencing null.
        EXPECT_EQ(built ? built->transform().position() : Vector3{}, (Vector3{1, 2, 3}));
        std::string which =
            built && built->transform().childCount() ? built->transform().getChild(0)->object().name : "";
        return std::pair{greeted, which};
    };
    // Number 1 picks "bike1". Number 7 has no template and falls back to "bike0"; with tuto1
    // already stored, no greeting text appears.
    EXPECT_EQ(run(1, false), (std::pair{true, std::string("second")}));
    EXPECT_EQ(run(7, true), (std::pair{false, std::string("first")})) << "an unknown number rides the first bicycle";
}

} // namespace
