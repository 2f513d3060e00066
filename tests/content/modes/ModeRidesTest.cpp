// The mode rides as the garage's buttons start them: the real scenes by index with "maa" and
// "mopo" stored, a real bike, and inputs held as a rider would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/Content.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/endless/Endless.hpp"
#include "content/modes/ModeScenes.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/core/Image.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/Lava.hpp"
#include "game/modes/challenge.hpp"
#include "game/modes/challengecar.hpp"
#include "game/modes/challengecube.hpp"
#include "game/modes/draglogic.hpp"
#include "game/modes/enemyspawner.hpp"
#include "game/modes/survival.hpp"
#include "game/modes/timechallengetimer.hpp"
#include "game/modes/wheeliechallenge.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/world/ImageCycle.hpp"
#include "game/world/SlowTurbine.hpp"
#include "game/world/kyytilainen.hpp"
#include "game/world/normalcar.hpp"
#include "game/world/streetcars.hpp"
#include "game/world/vehicleScript.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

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
                b->input.accelFwd = throttle;
                b->input.accelBack = 0;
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
    } cases[] = {{m::kCityScene, 0},   {m::kDragScene, 999},           {m::kBlocksScene, 0},
                 {m::kLavaScene, 101}, {m::kWheelieChallengeScene, 0}, {m::kSurvivalScene, 999}};
    for (const Case& c : cases) {
        ModeRide r(c.scene, c.maa, 3);
        r.seconds(2);
        ASSERT_NE(r.bike(), nullptr) << c.scene;
        EXPECT_EQ(r.bike()->live.ready, 1) << c.scene;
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
    EXPECT_EQ(game::endScreenTitle(r.scene()), "New record!");
    EXPECT_NE(r.text("menuinfoa").find("Reaction: 0.2"), std::string::npos) << r.text("menuinfoa");
    // The HUD's counter shows the payout the moment it is made, and keeps showing it.
    r.seconds(0.5f);
    EXPECT_EQ(r.bike()->score.coins, 5000);
    EXPECT_EQ(r.text("coins"), "5000");
}

TEST(ModeRides, ThrottleHeldThroughTheLightsIsAFalseStartThatStoresNoTime) {
    ModeRide r(m::kDragScene, 999, 8);
    r.rt.prefs().setInt("coins", 0);
    auto* d = r.the<game::draglogic>();
    ASSERT_NE(d, nullptr);
    // Full throttle from the start, through "Ready" and "Set".
    ASSERT_TRUE(r.ride([&] { return d->falseStart; }, 10, 1));
    EXPECT_LT(d->mytimer, game::draglogic::kGo) << "caught before Go!";
    EXPECT_EQ(game::endScreenTitle(r.scene()), "False start");
    r.ride([] { return false; }, 30, 1); // and on over the finish line
    EXPECT_EQ(d->itsemaalissa, 0);
    EXPECT_FALSE(r.rt.prefs().hasKey("besttime1") && r.rt.prefs().getFloat("besttime1") < 600) << "no time stored";
    EXPECT_EQ(r.rt.prefs().getInt("coins"), 0);
    EXPECT_EQ(game::endScreenTitle(r.scene()), "False start");
    // With the ride over, the pause key (Escape) is the way back to the garage, not a pause
    // behind the end window.
    r.scene().findAny("pausebutton")->getComponent<Button>()->onClick.invoke();
    r.seconds(0.1f);
    EXPECT_EQ(r.scene().index(), 0);
    EXPECT_EQ(r.rt.time().timeScale, 1);
}

TEST(ModeRides, BeforeTheEndThePauseKeyPausesAModeRide) {
    ModeRide r(m::kBlocksScene, 0, 8);
    r.ride([] { return false; }, 2, 1);
    r.scene().findAny("pausebutton")->getComponent<Button>()->onClick.invoke();
    r.seconds(0.1f);
    EXPECT_EQ(r.scene().index(), m::kBlocksScene);
    EXPECT_EQ(r.rt.time().timeScale, 0);
    EXPECT_LT(std::fabs(r.scene().find("pausepanel")->transform().position().x -
                        r.scene().find("gamemenu")->transform().position().x),
              1.0f)
        << "the pause panel is in view";
}

// Every motorbike mode ends on its own window: its title, its figures, a Restart that rides it
// again, and none of the level's clock while it runs.
TEST(ModeRides, EveryModeEndsOnItsOwnEndWindow) {
    struct Case {
        int scene, maa;
        float throttle; // held until the end
        bool fall;      // the test knocks the rider off; otherwise the mode ends the ride itself
        const char* title;
        const char* figure;
    } cases[] = {
        {m::kBlocksScene, 0, 1, true, "Course over", "Blocks passed: "},
        {m::kLavaScene, 101, 1, true, "Lava course over", "Blocks passed: "},
        {m::kTimeChallengeScene, 416, 0, false, "Time up!", "Time left: 0 S."},
        {m::kWheelieChallengeScene, 0, 1, true, "Wheelie challenge over", "Points reached: 0"},
        {m::kSurvivalScene, 999, 0, false, "Survival over", "Survived: "},
        {content::endless::kEndlessScene, 999, 1, true, "Run over", "Distance: "},
        {m::kDragScene, 999, 0, true, "Crashed before the finish", "No time"},
    };
    for (const Case& c : cases) {
        ModeRide r(c.scene, c.maa, 8);
        r.ride([] { return false; }, 3, c.throttle);
        ASSERT_NE(r.bike(), nullptr) << c.title;
        EXPECT_EQ(r.scene().find("tracktarget2"), nullptr) << c.title << ": no level clock";
        // Level number 0 is never timed; the others are, here out of reach.
        if (c.maa > 0) { EXPECT_GT(r.bike()->level.haastetimer, 1e6f) << c.title << ": no level time limit"; }
        EXPECT_EQ(game::endScreenTitle(r.scene()), "") << c.title;
        if (c.fall) r.scene().find("Player")->getComponent<game::BikeAnimation>()->kaatuunytt();
        ASSERT_TRUE(r.ride([&] { return r.bike()->live.crash; }, 25, c.throttle)) << c.title;
        r.seconds(0.1f);
        EXPECT_EQ(game::endScreenTitle(r.scene()), c.title);
        EXPECT_NE(r.text("menuinfoa").find(c.figure), std::string::npos) << c.title << ": " << r.text("menuinfoa");
        // Restart rides the mode again from its start.
        SceneObject* again = r.scene().findAny("restartbutton");
        ASSERT_NE(again, nullptr);
        again->getComponent<Button>()->onClick.invoke();
        r.seconds(0.1f);
        EXPECT_EQ(r.scene().index(), c.scene) << c.title;
        EXPECT_EQ(game::endScreenTitle(r.scene()), "") << c.title;
    }
}

TEST(ModeRides, TheBlockCourseGrowsAheadAndKeepsTheCityRecord) {
    ModeRide r(m::kBlocksScene, 0, 3);
    auto* c = r.the<game::challenge>();
    ASSERT_NE(c, nullptr);
    // A few steps for the label to be written before the course counts anything.
    r.seconds(0.1f);
    EXPECT_EQ(r.text("timetogold"), "Record: 0");
    ASSERT_TRUE(r.ride([&] { return c->howmany >= 3; }, 30, 1));
    EXPECT_EQ(r.rt.prefs().getInt("challengerecord"), c->howmany);
    // Both courses run on the same challenge script, so the lava record is checked to stay
    // untouched by a city run.
    EXPECT_EQ(r.rt.prefs().getInt("lavachallengerecord"), 0);
    // Always one block ahead of the bike.
    SceneObject* next = r.scene().find("uudenpaikka");
    ASSERT_NE(next, nullptr);
    EXPECT_GT(next->transform().position().x, r.scene().find("mopo")->transform().position().x + 20);
    // The blocks passed are armed to go; the one ahead is not.
    int armed = 0, waiting = 0;
    // With three blocks passed the scene holds four cubes: three with destroynow set and one
    // without.
    for (auto* cube : r.scene().findAll<game::challengecube>()) (cube->destroynow ? armed : waiting)++;
    EXPECT_EQ(armed, c->howmany);
    EXPECT_EQ(waiting, 1);
}

TEST(ModeRides, TheLavaCourseAlternatesStraightBlocksAndKeepsTheLavaRecord) {
    ModeRide r(m::kLavaScene, 101, 3);
    auto* c = r.the<game::challenge>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->islava, 1);
    r.seconds(0.1f);
    // Called directly instead of riding, so the alternation can be read after each single block:
    // suora goes to 0 and then back to 1.
    c->teepalikka();
    EXPECT_EQ(c->suora, 0);
    EXPECT_NE(r.scene().find("block1(Clone)"), nullptr);
    c->teepalikka();
    EXPECT_EQ(c->suora, 1);
    // Each call counts as one block, so two calls make a record of 2, under the lava key and not
    // the city one.
    EXPECT_EQ(r.rt.prefs().getInt("lavachallengerecord"), 2);
    EXPECT_EQ(r.rt.prefs().getInt("challengerecord"), 0);
}

// A bike that lands in the lava goes up in one blast, with its warning, and the blast clears
// itself away.
TEST(ModeRides, LavaBlowsTheBikeUpOnceAndTheBlastGoesAfterItsSteps) {
    ModeRide r(m::kLavaScene, 101, 3);
    r.seconds(1.5f);
    auto* c = r.the<game::challenge>();
    ASSERT_NE(c, nullptr);
    game::lava* pool = nullptr;
    for (int i = 0; i < 6 && !pool; ++i) {
        c->teepalikka();
        pool = r.the<game::lava>();
    }
    ASSERT_NE(pool, nullptr);
    SceneObject* bike = r.scene().find("mopo");
    ASSERT_NE(bike, nullptr);
    std::vector<Collider*> parts = bike->getComponentsInChildren<Collider>();
    ASSERT_GE(parts.size(), 1u);
    for (Collider* part : parts) pool->onTriggerEnter(*part);
    auto blasts = [&] {
        int n = 0;
        for (const auto& o : r.scene().objects())
            if (o->name.rfind("explosion", 0) == 0 && !o->destroyed()) ++n;
        return n;
    };
    EXPECT_EQ(blasts(), 1);
    EXPECT_EQ(r.scene().find("Player")->getComponent<game::BikeAnimation>()->time, 1) << "the rider fell";
    bool warned = false;
    for (Text* t : r.scene().find("Canvas")->getComponentsInChildren<Text>()) warned |= t->text == "Engine overheat!";
    EXPECT_TRUE(warned);
    r.seconds(4.1f);
    EXPECT_EQ(blasts(), 0);
}

TEST(ModeRides, SurvivalSendsHuntersFromBehindAndCountsTheTime) {
    ModeRide r(m::kSurvivalScene, 999, 8);
    auto* s = r.the<game::survival>();
    ASSERT_NE(s, nullptr);
    // Three seconds without throttle: the hunters have to come to a standing bike.
    r.ride([] { return false; }, 3, 0);
    EXPECT_EQ(s->moneskoauto, 2);
    SceneObject* car = r.scene().find("tyhmaauto");
    ASSERT_NE(car, nullptr);
    const float bikeX = r.scene().find("mopo")->transform().position().x;
    EXPECT_LT(car->transform().position().x, bikeX);
    // Measured before the next second of waiting, so the car has to close more than 10 of this
    // distance in that second.
    const float gap = bikeX - car->transform().position().x;
    r.ride([] { return false; }, 1, 0);
    // Coming for the standing bike.
    EXPECT_LT(bikeX - car->transform().position().x, gap - 10);
    // Three seconds and then one more have been waited, so the timer stands near 4 and the label
    // shows whole seconds.
    EXPECT_NEAR(s->mytimer, 4.0f, 0.1f);
    EXPECT_EQ(r.text("timetogold"), "4 S.");
}

TEST(ModeRides, AHunterThatCatchesTheBikeKnocksTheRiderOffAndTheTimeIsKept) {
    ModeRide r(m::kSurvivalScene, 999, 8);
    auto* s = r.the<game::survival>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(r.ride([&] { return r.bike() && r.bike()->live.crash; }, 20, 0));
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
    r.ride(
        [&] {
            SceneObject* f = r.scene().find("flyingcat(Clone)");
            if (f) {
                flew = true;
                highest = std::max(highest, f->transform().position().y);
            }
            return r.scene().find("mopo")->transform().position().x > rackX + 30;
        },
        60, 1);
    EXPECT_TRUE(flew);
    EXPECT_GT(highest, 4.0f) << "the cat went up";
    EXPECT_FALSE(cat) << "the standing cat gave way to the flying one";
    EXPECT_FALSE(rack) << "the rack came apart";
    EXPECT_NE(r.scene().find("brokenwood(Clone)"), nullptr);
    EXPECT_FALSE(r.bike()->live.crash);
    // The town square shows on the city's own level number.
    EXPECT_TRUE(r.scene().findAny("square")->activeSelf());
}

TEST(ModeRides, RoadsideSpawnersLetCityCarsOutAsTheBikePasses) {
    ModeRide r(m::kSurvivalScene, 999, 8);
    r.seconds(1.5f);
    // Ride past both spawners' gates; a draw of 2 in three lets nothing out, so count what came.
    r.ride([&] { return r.scene().find("mopo")->transform().position().x > 960 || r.bike()->live.crash; }, 60);
    ASSERT_GT(r.scene().find("mopo")->transform().position().x, 900) << "the bike got past both gates";
    int pauses = 0, cars = 0;
    for (auto& o : r.scene().objects()) {
        if (auto* e = o->getComponent<game::enemyspawner>()) pauses += e->calculate;
        if (o->name == "normalcar" && o->getComponent<game::normalcar>() &&
            o->getComponent<game::normalcar>()->autoluku == 2)
            ++cars;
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
    r.ride([&] { return r.scene().find("mopo")->transform().position().x > x + 110 || r.bike()->live.crash; }, 20);
    int standing = 0;
    for (Transform* c : r.scene().find("pigs")->transform().children()) standing += !c->object().destroyed();
    EXPECT_LT(standing, 4);
}

TEST(ModeRides, ThePassengerClimbsOnAtTheStopAndTheBannerKnocksHimOff) {
    ModeRide r(m::kCityScene, 0, 8);
    r.seconds(1.5f);
    SceneObject* stop = r.scene().find("kyytipaikka");
    ASSERT_NE(stop, nullptr);
    const float stopX = stop->transform().position().x;
    ASSERT_NE(stop->transform().find("katumies2"), nullptr) << "waiting at the stop";
    Ref<SceneObject> man(&stop->transform().find("katumies2")->object());
    ASSERT_TRUE(r.ride([&] { return man->transform().parent() == nullptr; }, 60));
    SceneObject* bike = r.scene().find("mopo");
    EXPECT_NEAR(bike->transform().position().x, stopX, 3) << "on as the bike passed the stop";
    EXPECT_EQ(bike->getComponents<Hinge2D>().size(), 1u);
    EXPECT_EQ(bike->getComponents<SpringJoint2D>().size(), 1u);
    // He rides along on the back seat.
    r.seconds(1);
    auto* p = man->getComponent<game::kyytilainen>();
    ASSERT_EQ(p->kerran, 0);
    Transform* seat = bike->transform().findInDescendants("backseatgizmo");
    ASSERT_NE(seat, nullptr);
    EXPECT_NEAR(man->transform().position().x, seat->position().x, 0.4f);
    EXPECT_NEAR(man->transform().position().y, seat->position().y, 0.4f);
    // The banner 70 m on catches his head, not the rider's.
    ASSERT_TRUE(r.ride([&] { return p->kerran == 1; }, 20));
    EXPECT_NEAR(bike->transform().position().x, stopX + 70, 3);
    EXPECT_EQ(man->transform().parent(), &r.scene().find("Bottom")->transform());
    r.seconds(0.1f);
    EXPECT_TRUE(bike->getComponents<Hinge2D>().empty());
    EXPECT_TRUE(bike->getComponents<SpringJoint2D>().empty());
    EXPECT_FALSE(r.bike()->live.crash);
    r.seconds(2.1f);
    EXPECT_FALSE(man) << "gone 100 steps after the knock";
}

TEST(ModeRides, TheCityCarsOnTheirTracksTheTurbinesTheIconAndTheTunnel) {
    ModeRide r(m::kCityScene, 0, 8);
    r.seconds(2.5f);
    // The turbines' rotors run their animation at a fifth of its speed.
    auto turbines = r.scene().findAll<game::animhiastaja>();
    ASSERT_FALSE(turbines.empty());
    auto* spin = turbines.front()->object().getComponent<Animator>();
    EXPECT_FLOAT_EQ(spin->getCurrentStateInfo(0).speed, 0.2f);
    EXPECT_TRUE(spin->getCurrentStateInfo(0).isName("Anim_WindTurbine_Play"));
    // The warning icon blinks through its pictures.
    auto* icon = r.scene().findObjectOfType<game::imagechange>();
    ASSERT_NE(icon, nullptr);
    auto* image = icon->object().getComponent<UiImage>();
    std::set<const Image*> seen;
    for (int i = 0; i < 160; ++i) {
        r.rt.runFrames(1, 0.02);
        seen.insert(image->sprite.get());
    }
    EXPECT_EQ(seen.size(), 4u);
    // The yard cars stand while the bike is far, and drive their track once it comes near.
    auto cars = r.scene().findAll<game::animcar>();
    ASSERT_GE(cars.size(), 2u);
    game::animcar* car = cars.front();
    EXPECT_EQ(car->isgoing, 0);
    const float carX = car->transform().position().x;
    ASSERT_TRUE(r.ride([&] { return car->isgoing == 1; }, 60));
    EXPECT_LT(std::fabs(r.scene().find("mopo")->transform().position().x - carX), 200);
    const Vector3 before = car->transform().position();
    r.seconds(1);
    EXPECT_GT(Vector3::distance(car->transform().position(), before), 5) << "along its track";
    // The tunnel switch lets oncoming cars out ahead.
    SceneObject* sw = r.scene().find("tunnelswitch");
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(r.ride([&] { return r.scene().find("cars") != nullptr || r.bike()->live.crash; }, 60));
    SceneObject* convoy = r.scene().find("cars");
    ASSERT_NE(convoy, nullptr);
    EXPECT_NEAR(convoy->transform().position().x, r.scene().find("carplace")->transform().position().x, 1);
    EXPECT_EQ(convoy->getComponentsInChildren<game::car2b>().size(), 3u);
}

TEST(ModeRides, TheCarParkShowsAsTheBikeComesAndItsCarDrivesOnTheKeys) {
    ModeRide r(m::kCityScene, 0, 8);
    r.seconds(1.5f);
    // findAny also reaches inactive objects; the park is hidden at this point. The pointer stays
    // good while the park is switched on and off.
    SceneObject* park = r.scene().findAny("carpark");
    ASSERT_NE(park, nullptr);
    EXPECT_FALSE(park->activeSelf());
    ASSERT_TRUE(r.ride([&] { return park->activeSelf(); }, 30));
    SceneObject* car = r.scene().find("drivablecar");
    ASSERT_NE(car, nullptr);
    auto* drive = car->getComponent<game::vehiclePlayerScript>();
    ASSERT_EQ(drive->axleInfos.size(), 2u);
    // Stop the bike; the keys drive the car across the gravel, and it raises dust.
    const Vector3 from = car->transform().position();
    // The key stays down until it is released below, and the bike gets no throttle meanwhile, so
    // the car's movement comes from the keys.
    r.rt.input().setKey(Key::W, true);
    r.ride([] { return false; }, 3, 0);
    r.rt.input().setKey(Key::W, false);
    EXPECT_GT(Vector3::distance(car->transform().position(), from), 2);
    EXPECT_TRUE(drive->dustGenerator->isPlaying());
    EXPECT_GT(drive->dustGenerator->emissionRate, 1);
    // Hidden again at its first look after ten seconds, the bike being 1000 away by then.
    r.scene().find("mopo")->transform().setPosition(from + Vector3{1100, 0, -41});
    // The bike was set 1100 along from the car, past the 1000 at which the park hides, and the
    // wait covers the ten seconds between looks.
    r.seconds(10);
    EXPECT_FALSE(park->activeSelf());
}

TEST(ModeRides, TheTimeChallengeCountsDownThroughCrossTrafficAndCrashesTheRider) {
    ModeRide r(m::kTimeChallengeScene, 416, 8);
    auto* t = r.the<game::timechallengetimer>();
    ASSERT_NE(t, nullptr);
    auto* c = r.the<game::challenge>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->istraffic, 1);
    r.seconds(0.1f);
    EXPECT_EQ(t->timer, 16) << "4 s off from 416 on";
    EXPECT_NE(r.text("timetogold"), "Record: 0") << "a traffic course keeps no score";
    // Riding on, the blocks ahead bring their cross traffic.
    bool crossed = false;
    ASSERT_TRUE(r.ride(
        [&] {
            for (auto* car : r.scene().findAll<game::challengecar>())
                if (car->ready == 1 && car->transform().position().z < 20) crossed = true;
            return c->howmany >= 3 && crossed;
        },
        15));
    EXPECT_EQ(r.text("timeattacktext").back(), '.');
    r.ride([&] { return t->timer == 0; }, 17);
    EXPECT_EQ(t->timer, 0);
    r.seconds(0.1f);
    EXPECT_TRUE(r.bike()->live.crash) << "the clock ran out";
    EXPECT_EQ(r.rt.prefs().getInt("challengerecord"), 0);
}

TEST(ModeRides, ChallengeCarsCrossTheBlockAndGoOnceTheyArePastTheBike) {
    ModeRide r(m::kBlocksScene, 0, 8);
    r.seconds(0.5f);
    // Placed at 400, well ahead of a bike that has barely started, so its cars are watched without
    // the bike meeting them.
    SceneObject* block = r.scene().instantiate("modes/block9", {400, 0, 0});
    ASSERT_NE(block, nullptr);
    // The cars detach from the block as their scripts start, so they are counted after a few
    // steps.
    r.seconds(0.1f);
    auto fast = r.scene().findAll<game::challengecar>();
    // Held by Ref because the cars are expected to destroy themselves before the last check.
    std::vector<Ref<SceneObject>> cars;
    for (auto* c : fast) cars.emplace_back(&c->object());
    ASSERT_EQ(cars.size(), 2u) << "one challengecar and one challengecar2";
    for (auto& c : cars) EXPECT_EQ(c->transform().parent(), nullptr) << "they drive in world space";
    // Crossing is movement along z, so the start is noted here and the car has to drop more than 5
    // below it in 1.5 s.
    const float z0 = cars[0]->transform().position().z;
    r.seconds(1.5f);
    EXPECT_LT(cars[0]->transform().position().z, z0 - 5) << "down the cross street towards the camera's side";
    r.seconds(4);
    for (auto& c : cars) EXPECT_FALSE(c) << "10 past the bike's line, gone";
}
namespace {

// "Save replay" waits in the pause menu of every kind of ride: a level, the modes, the endless
// run, and (shown only while paused) on the bicycle.
TEST(ModeRides, EveryRideHasSaveReplayInItsPauseMenu) {
    // Scene 1 is a level and 9 to 14 are the modes; the endless scene is the one that gets 999 as
    // its street.
    for (int scene : {1, 9, 10, 11, 12, 13, 14, content::endless::kEndlessScene}) {
        ModeRide r(scene, scene == content::endless::kEndlessScene ? 999 : 0, 0);
        // The pause panel is hidden during a ride, so the button is searched for with findAny.
        SceneObject* save = r.scene().findAny("savereplaybutton");
        ASSERT_NE(save, nullptr) << scene;
        ASSERT_NE(save->transform().parent(), nullptr);
        EXPECT_EQ(save->transform().parent()->object().name, "pausepanel") << scene;
    }
    // In these two scenes the button isn't hidden but moved: pausing lowers its local x, and a
    // second press must bring it back to exactly the same place.
    for (int scene : {15, 16}) {
        ModeRide r(scene, 0, 0);
        SceneObject* save = r.scene().findAny("savereplaybutton");
        ASSERT_NE(save, nullptr) << scene;
        const float hiddenX = save->transform().localPosition().x;
        SceneObject* pause = r.scene().findAny("pausebutton");
        ASSERT_NE(pause, nullptr);
        // The click handler is run directly, so no pointer or frame is needed and the move can be
        // read at once.
        pause->getComponent<Button>()->onClick.invoke();
        EXPECT_LT(save->transform().localPosition().x, hiddenX) << "shown while paused, scene " << scene;
        pause->getComponent<Button>()->onClick.invoke();
        EXPECT_EQ(save->transform().localPosition().x, hiddenX);
    }
}

} // namespace

// A drift level has the level's clock but no target of its own: its line says what to do, with
// the player's key, and counts the metres; a level of the series keeps its own target line.
TEST(ModeRides, ADriftLevelSaysWhatItAsksAndCountsTheMetres) {
    ModeRide drift(1, 303, 0);
    drift.seconds(2);
    ASSERT_NE(drift.bike(), nullptr);
    EXPECT_EQ(drift.text("tracktarget"), "Drift level 3: drift with Down or S    0m");
    writableStunts(*drift.bike()).rounddrifting = 41.6f;
    drift.seconds(0.1f);
    EXPECT_EQ(drift.text("tracktarget"), "Drift level 3: drift with Down or S    42m");

    ModeRide level(1, 3, 0);
    level.seconds(2);
    EXPECT_EQ(level.text("tracktarget").rfind("Target: Drift 20m", 0), 0u) << level.text("tracktarget");
}

// A crossing's car waits for a bike that stands in its way (stopped, or fallen when the clock
// ran out) instead of driving on through it, and goes on once the way is clear.
TEST(ModeRides, ACrossingCarWaitsForTheBikeInItsWay) {
    ModeRide r(m::kTimeChallengeScene, 416, 8);
    r.ride([] { return false; }, 1, 0);
    const float bikeX = r.scene().find("mopo")->transform().position().x;
    // The fast car's lane of this block's crossing runs over the standing bike.
    ASSERT_NE(r.scene().instantiate("modes/trafficblock3", {bikeX - 27.5f, 0, 0}), nullptr);
    r.seconds(0.1f);
    game::challengecar* fast = nullptr;
    for (auto* c : r.scene().findAll<game::challengecar>())
        if (std::fabs(c->transform().position().x - bikeX) < 0.5f && !dynamic_cast<game::challengecar2*>(c)) fast = c;
    ASSERT_NE(fast, nullptr);
    Ref<SceneObject> car(&fast->object());
    r.ride([] { return false; }, 6, 0);
    ASSERT_TRUE(car);
    EXPECT_GT(car->transform().position().z, 2.0f) << "stopped short of the bike";
    // The bike rides off; the car goes on down its street.
    r.ride([] { return false; }, 3, 1);
    // Gone once 10 past the bike's line, or on its way there.
    EXPECT_TRUE(!car || car->transform().position().z < -5.0f);
}
