// The mode rides as the garage's buttons start them: the real scenes by index with "maa" and
// "mopo" stored, a real bike, and inputs held as a rider would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/Content.hpp"
#include "content/bikes/Bikes.hpp"
#include "content/modes/ModeParts.hpp"
#include "content/modes/ModeScenes.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/challenge.hpp"
#include "game/modes/challengecube.hpp"
#include "game/modes/draglogic.hpp"
#include "game/modes/enemyspawner.hpp"
#include "game/world/normalcar.hpp"
#include "game/modes/survival.hpp"
#include "game/modes/wheeliechallenge.hpp"
#include "content/endless/Endless.hpp"

using namespace engine;
namespace m = content::modes;

namespace {

struct ModeRide {
    Runtime rt{[] {
        RuntimeOptions o;
        o.echoLog = false;
        return o;
    }()};

    ModeRide(int scene, int maa, int bike) {
        content::registerContent(rt);
        Store& p = rt.prefs();
        p.setInt("maa", maa);
        p.setInt("mopo", bike);
        content::storeBaseValues(p, bike);
        rt.scenes().loadNow(scene);
    }
    void seconds(float s) { rt.runFrames(static_cast<int>(s / 0.02f + 0.5f), 0.02); }
    Scene& scene() { return rt.scene(); }
    game::BikeControl* bike() {
        SceneObject* o = scene().find("mopo");
        return o ? o->getComponent<game::BikeControl>() : nullptr;
    }
    template <class T>
    T* the() {
        return scene().findObjectOfType<T>();
    }
    std::string text(const char* name) {
        SceneObject* o = scene().find(name);
        auto* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<missing>";
    }
    // Throttle held each step until the condition holds, at most `limit` seconds.
    template <class F>
    bool ride(F&& done, float limit, float throttle = 1) {
        for (int i = 0; i * 0.02f < limit; ++i) {
            if (done()) return true;
            if (game::BikeControl* b = bike()) {
                b->accelFwd = throttle;
                b->accelBack = 0;
            }
            rt.runFrames(1, 0.02);
        }
        return done();
    }
};

} // namespace

TEST(ModeRides, EveryModeSceneStartsItsBikeOnItsOwnStreet) {
    struct Case {
        int scene, maa;
    } cases[] = {{m::kCityScene, 0},  {m::kDragScene, 999},           {m::kBlocksScene, 0},
                 {m::kLavaScene, 101}, {m::kWheelieChallengeScene, 0}, {m::kSurvivalScene, 999}};
    for (const Case& c : cases) {
        ModeRide r(c.scene, c.maa, 3);
        r.seconds(2);
        ASSERT_NE(r.bike(), nullptr) << c.scene;
        EXPECT_EQ(r.bike()->ready, 1) << c.scene;
        // The ride start's level section is taken away: the scene rides its own street.
        EXPECT_EQ(r.scene().find("endless"), nullptr) << c.scene;
        EXPECT_NEAR(r.scene().find("mopo")->transform().position().y, 0.3f, 0.6f) << c.scene;
    }
}

TEST(ModeRides, TheDragRaceLaunchesOnGoAndPaysAtTheFinish) {
    ModeRide r(m::kDragScene, 999, 8);
    r.rt.prefs().setInt("coins", 0);
    auto* d = r.the<game::draglogic>();
    ASSERT_NE(d, nullptr);
    // Wait at the line until "Go!", then a quarter of a second to react.
    ASSERT_TRUE(r.ride([&] { return r.text("current wheelie") == "Go!"; }, 10, 0));
    r.ride([] { return false; }, 0.24f, 0);
    EXPECT_EQ(d->liikkuuko, 1);
    ASSERT_TRUE(r.ride([&] { return d->itsemaalissa == 1; }, 40));
    EXPECT_NEAR(d->myreaction, 0.26f, 0.03f);
    EXPECT_GT(d->mylaptime, 5);
    EXPECT_LT(d->mylaptime, 30);
    EXPECT_EQ(r.rt.prefs().getInt("coins"), 5000);
    EXPECT_NEAR(r.rt.prefs().getFloat("besttime1"), d->mylaptime, 1e-4f);
    EXPECT_EQ(r.text("menuinfoa").rfind("New record!", 0), 0u);
}

TEST(ModeRides, TheBlockCourseGrowsAheadAndKeepsTheCityRecord) {
    ModeRide r(m::kBlocksScene, 0, 3);
    auto* c = r.the<game::challenge>();
    ASSERT_NE(c, nullptr);
    r.seconds(0.1f);
    EXPECT_EQ(r.text("timetogold"), "Record: 0");
    ASSERT_TRUE(r.ride([&] { return c->howmany >= 3; }, 30, 1));
    EXPECT_EQ(r.rt.prefs().getInt("challengerecord"), c->howmany);
    EXPECT_EQ(r.rt.prefs().getInt("lavachallengerecord"), 0);
    // Always one block ahead of the bike.
    SceneObject* next = r.scene().find("uudenpaikka");
    ASSERT_NE(next, nullptr);
    EXPECT_GT(next->transform().position().x, r.scene().find("mopo")->transform().position().x + 20);
    // The blocks passed are armed to go; the one ahead is not.
    int armed = 0, waiting = 0;
    for (auto* cube : r.scene().findObjectsOfType<game::challengecube>()) (cube->destroynow ? armed : waiting)++;
    EXPECT_EQ(armed, c->howmany);
    EXPECT_EQ(waiting, 1);
}

TEST(ModeRides, TheLavaCourseAlternatesStraightBlocksAndKeepsTheLavaRecord) {
    ModeRide r(m::kLavaScene, 101, 3);
    auto* c = r.the<game::challenge>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->islava, 1);
    r.seconds(0.1f);
    c->teepalikka();
    EXPECT_EQ(c->suora, 0);
    EXPECT_NE(r.scene().find("block1(Clone)"), nullptr);
    c->teepalikka();
    EXPECT_EQ(c->suora, 1);
    EXPECT_EQ(r.rt.prefs().getInt("lavachallengerecord"), 2);
    EXPECT_EQ(r.rt.prefs().getInt("challengerecord"), 0);
}

TEST(ModeRides, SurvivalSendsHuntersFromBehindAndCountsTheTime) {
    ModeRide r(m::kSurvivalScene, 999, 8);
    auto* s = r.the<game::survival>();
    ASSERT_NE(s, nullptr);
    r.ride([] { return false; }, 3, 0);
    EXPECT_EQ(s->moneskoauto, 2);
    SceneObject* car = r.scene().find("tyhmaauto");
    ASSERT_NE(car, nullptr);
    const float bikeX = r.scene().find("mopo")->transform().position().x;
    EXPECT_LT(car->transform().position().x, bikeX);
    const float gap = bikeX - car->transform().position().x;
    r.ride([] { return false; }, 1, 0);
    // Coming for the standing bike.
    EXPECT_LT(bikeX - car->transform().position().x, gap - 10);
    EXPECT_NEAR(s->mytimer, 4.0f, 0.1f);
    EXPECT_EQ(r.text("timetogold"), "4 S.");
}

TEST(ModeRides, AHunterThatCatchesTheBikeKnocksTheRiderOffAndTheTimeIsKept) {
    ModeRide r(m::kSurvivalScene, 999, 8);
    auto* s = r.the<game::survival>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(r.ride([&] { return r.bike() && r.bike()->crash; }, 20, 0));
    r.seconds(0.1f);
    EXPECT_GT(r.rt.prefs().getFloat("survival"), 2.0f);
    EXPECT_NEAR(r.rt.prefs().getFloat("survival"), s->ennatys, 1e-4f);
    // The car that did it is a wreck, and two more come for every wreck this early.
    EXPECT_GE(s->autotjonos + s->moneskoauto, 3);
}

TEST(ModeRides, InTheCityAnAnimalFliesOffAndARackBreaks) {
    ModeRide r(m::kCityScene, 0, 3);
    r.seconds(1.5f);
    Ref<SceneObject> cat(r.scene().find("cat"));
    ASSERT_TRUE(cat);
    const float catX = cat->transform().position().x;
    Ref<SceneObject> rack(r.scene().find("teline"));
    ASSERT_TRUE(rack);
    const float rackX = rack->transform().position().x;
    ASSERT_LT(catX, rackX);
    // Ride at a city pace past both.
    bool flew = false;
    float highest = 0;
    r.ride([&] {
        SceneObject* f = r.scene().find("flyingcat(Clone)");
        if (f) {
            flew = true;
            highest = std::max(highest, f->transform().position().y);
        }
        return r.scene().find("mopo")->transform().position().x > rackX + 30;
    }, 60, 1);
    EXPECT_TRUE(flew);
    EXPECT_GT(highest, 4.0f) << "the cat went up";
    EXPECT_FALSE(cat) << "the standing cat gave way to the flying one";
    EXPECT_FALSE(rack) << "the rack came apart";
    EXPECT_NE(r.scene().find("brokenwood(Clone)"), nullptr);
    EXPECT_FALSE(r.bike()->crash);
    // The town square shows on the city's own level number.
    EXPECT_TRUE(r.scene().findAny("square")->activeSelf());
}

TEST(ModeRides, RoadsideSpawnersLetCityCarsOutAsTheBikePasses) {
    ModeRide r(m::kSurvivalScene, 999, 8);
    r.seconds(1.5f);
    // Ride past both spawners' gates; a draw of 2 in three lets nothing out, so count what came.
    r.ride([&] { return r.scene().find("mopo")->transform().position().x > 960 || r.bike()->crash; }, 60);
    ASSERT_GT(r.scene().find("mopo")->transform().position().x, 900) << "the bike got past both gates";
    int pauses = 0, cars = 0;
    for (auto& o : r.scene().objects()) {
        if (auto* e = o->getComponent<game::enemyspawner>()) pauses += e->calculate;
        if (o->name == "normalcar" && o->getComponent<game::normalcar>() && o->getComponent<game::normalcar>()->autoluku == 2) ++cars;
    }
    EXPECT_EQ(pauses, cars) << "each car that came started its spawner's pause";
}

TEST(ModeRides, ASwitchOnTheRoadDropsAHerdOfPigsAhead) {
    ModeRide r(m::kCityScene, 0, 8);
    r.seconds(1.5f);
    SceneObject* sw = r.scene().find("pigswitch");
    ASSERT_NE(sw, nullptr);
    const float x = sw->transform().position().x;
    ASSERT_TRUE(r.ride([&] { return r.scene().find("pigs") != nullptr; }, 60));
    EXPECT_NEAR(r.scene().find("mopo")->transform().position().x, x, 5) << "dropped as the bike passed the switch";
    EXPECT_NEAR(r.scene().find("pigs")->transform().position().x, x + 90, 0.01f);
    // Riding on through them sends them flying.
    r.ride([&] { return r.scene().find("mopo")->transform().position().x > x + 110 || r.bike()->crash; }, 20);
    int standing = 0;
    for (Transform* c : r.scene().find("pigs")->transform().children()) standing += !c->object().destroyed();
    EXPECT_LT(standing, 4);
}

namespace {

// "Save replay" waits in the pause menu of every kind of ride: a level, the modes, the endless
// run, and (shown only while paused) on the bicycle.
TEST(ModeRides, EveryRideHasSaveReplayInItsPauseMenu) {
    for (int scene : {1, 9, 10, 11, 12, 13, 14, content::endless::kEndlessScene}) {
        ModeRide r(scene, scene == content::endless::kEndlessScene ? 999 : 0, 0);
        SceneObject* save = r.scene().findAny("savereplaybutton");
        ASSERT_NE(save, nullptr) << scene;
        ASSERT_NE(save->transform().parent(), nullptr);
        EXPECT_EQ(save->transform().parent()->object().name, "pausepanel") << scene;
    }
    for (int scene : {15, 16}) {
        ModeRide r(scene, 0, 0);
        SceneObject* save = r.scene().findAny("savereplaybutton");
        ASSERT_NE(save, nullptr) << scene;
        const float hiddenX = save->transform().localPosition().x;
        SceneObject* pause = r.scene().findAny("pausebutton");
        ASSERT_NE(pause, nullptr);
        pause->getComponent<Button>()->onClick.invoke();
        EXPECT_LT(save->transform().localPosition().x, hiddenX) << "shown while paused, scene " << scene;
        pause->getComponent<Button>()->onClick.invoke();
        EXPECT_EQ(save->transform().localPosition().x, hiddenX);
    }
}

} // namespace
