// The pieces the bicycle work adds to the rides: the wheelie payment and the angle bar on the
// real bicycle, the rider's foot and ragdoll, and in the main ride the trick training, the test
// drive and the daily event.
#include <gtest/gtest.h>

#include <functional>

#include "content/bikes/Bikes.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/biker_logic_mecanim.hpp"
#include "game/bicycle/dailyevent.hpp"
#include "game/bicycle/dailytask.hpp"
#include "game/bicycle/newplayertestdrive.hpp"
#include "game/bicycle/trainingmode.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeControl.hpp"
#include "tests/content/bicycle/BicycleRide.hpp"

namespace bicycletest {
namespace {

// Checks the wheelie's payment and limits, the rider's pose and ragdoll, the trick training, the
// test drive and the daily event inside the real scenes. Bicycle tests ride through BicycleRide,
// while tests of scene 1 use MainRide, which stores the level, the bike and the event flag before
// it loads the scene. Many tests write a component's fields by hand and then call its update() or
// run a single frame, so that a threshold is met exactly instead of being ridden to. Waiting times
// are turned into frames of 0.02 seconds.
std::vector<std::string> canvasTexts(Runtime& rt) {
    std::vector<std::string> out;
    for (Text* t : rt.scene().find("Canvas")->getComponentsInChildren<Text>()) out.push_back(t->text);
    return out;
}

bool shows(Runtime& rt, const std::string& text) {
    for (const std::string& t : canvasTexts(rt))
        if (t == text) return true;
    return false;
}

TEST(BicycleWheelie, TwentyUnitsPayTwoHundredAndATinyOneEndsUnpaid) {
    struct Case {
        float distance;
        int paid;
    };
    for (Case c : {Case{20, 200}, {0.04f, 0}}) {
        BicycleRide r;
        // Starting from 5 coins keeps the total apart from the payment: for 20 units the canvas
        // must show both "200 Coins" and "205".
        r.rt.prefs().setInt("coins", 5);
        game::bicycle_code& b = r.bike();
        // These three fields fake a wheelie that has just landed: a distance ridden, the flag of a
        // wheelie under way and an angle back at 0. The next frame settles it. 20 units pay 200,
        // ten a unit, while 0.04 pays nothing but still clears the flag and the distance and shows
        // "0 Coins".
        b.mytime = c.distance;
        b.eturengasoliylhaal = 1;
        b.Wheelie = 0;
        r.rt.runFrames(1, 0.02);
        EXPECT_EQ(r.rt.prefs().getInt("coins"), 5 + c.paid) << c.distance;
        EXPECT_EQ(b.eturengasoliylhaal, 0);
        EXPECT_EQ(b.mytime, 0.0f);
        EXPECT_TRUE(shows(r.rt, std::to_string(c.paid) + " Coins")) << c.distance;
        EXPECT_TRUE(shows(r.rt, std::to_string(5 + c.paid)));
    }
}

TEST(BicycleWheelie, AtExactlyPointSevenTheFrontStaysDownAndTheBarTurnsRedPastEighty) {
    BicycleRide r;
    ASSERT_TRUE(r.speedUp(15));
    // The stick's speed is the controls' to set; hold the hub's pedalling at the threshold.
    r.rt.scene().find("gameScenario")->getComponent<game::keyboardControls>()->setEnabled(false);
    r.hub().Vertical = 0.7f;
    // The wheelie is asked for throughout, so only the pedalling decides: a full second at 0.7
    // leaves the angle at 0, and 0.71 lifts the front within 0.2 seconds. The comparison must
    // therefore stay strict.
    r.bike().keuliinyt = 1;
    r.seconds(1);
    EXPECT_EQ(r.bike().Wheelie, 0.0f);
    r.hub().Vertical = 0.71f;
    r.seconds(0.2f);
    EXPECT_GT(r.bike().Wheelie, 1.0f);
    auto* fill = r.rt.scene().find("anglefill")->getComponent<UiImage>();
    // From here the angle is written and update() called by hand, because a whole frame could move
    // the angle before it is checked. 81 gives red and 80 is still green.
    r.bike().Wheelie = 81;
    r.bike().update();
    EXPECT_EQ(fill->color, Color::red());
    EXPECT_FLOAT_EQ(r.rt.scene().find("angleslider1")->getComponent<Slider>()->value(), 81);
    r.bike().Wheelie = 80;
    r.bike().update();
    EXPECT_EQ(fill->color, Color::green());
    r.bike().Wheelie = 110;
    r.bike().update();
    EXPECT_EQ(r.rt.time().timeScale, 1.0f) << "110 is still a wheelie";
    // The step past the limit comes last, since it stops time for the rest of the ride.
    r.bike().Wheelie = 110.5f;
    r.bike().update();
    EXPECT_EQ(r.rt.time().timeScale, 0.0f);
}

TEST(BicycleWheelie, TheSteeringLimitNarrowsWithSpeed) {
    BicycleRide r;
    r.rt.scene().find("gameScenario")->getComponent<game::keyboardControls>()->setEnabled(false);
    // The bicycle has not moved yet, so full steering turns the front wheel to about 20 degrees,
    // the limit at rest.
    r.hub().Horizontal = 1;
    r.rt.runFrames(1, 0.02);
    EXPECT_NEAR(r.bike().tempMaxWheelAngle, 20, 0.1f);
    EXPECT_NEAR(r.bike().coll_frontWheel->steerAngle, 20, 0.1f);
}

TEST(BicycleRider, TheFootGoesDownWithTheSpeedAndOneCrashMakesOneRagdoll) {
    BicycleRide r;
    auto* rider = r.rt.scene().find("char_anim")->getComponent<game::biker_logic_mecanim>();
    struct Case {
        float kmh, weight;
    };
    // A straight line from 1 at rest to 0 at 5 km/h gives 0.5 at 2.5, but 0.008 at 4.96. The
    // expected weight there is 0, and the tolerance of 0.0001 is fine enough to tell the two
    // apart, so the last remainder has to be cut off.
    for (Case c : {Case{2.5f, 0.5f}, {4.96f, 0.0f}, {0, 1}}) {
        r.body().setVelocity({0, 0, c.kmh / 3.6f});
        rider->update();
        EXPECT_NEAR(rider->footDownWeight(), c.weight, 1e-4f) << c.kmh;
        EXPECT_EQ(rider->IK_rightLegWeight, 0.0f);
    }
    r.body().setVelocity({});
    // The second call comes in the same frame, before anything has been updated, and must not add
    // another figure.
    rider->createRagDoll();
    rider->createRagDoll();
    r.rt.runFrames(1, 0.02);
    int dolls = 0;
    // Destroyed objects can still be in the list, so they are left out of the count.
    for (auto& o : r.rt.scene().objects()) dolls += !o->destroyed() && o->name == "char_ragDoll(Clone)";
    EXPECT_EQ(dolls, 1);
    EXPECT_TRUE(r.bike().crashed);
    EXPECT_EQ(r.body().centerOfMass().y, -0.2f);
}

// A headless ride that draws nothing (the command line's, the bench's) skips the rider's pose.
// Unwatched (a headless ride), the rider's bones are left unposed while the animation runs on. A
// fall still makes one figure, and in the pose a watched ride gives it: the animation's of that
// moment.
TEST(BicycleRider, UnwatchedTheRiderIsNotPosedAndFallsInTheWatchedPose) {
    // Indexed by `watched`: 1 holds the doll's bone rotations from the drawn ride, 0 those from
    // the undrawn one.
    std::vector<Quaternion> figure[2];
    for (bool watched : {true, false}) {
        RuntimeOptions o;
        o.echoLog = false;
        o.gui.draw = watched;
        o.anim.poseUnseen = watched;
        Runtime rt(std::move(o));
        content::registerContent(rt);
        rt.scenes().loadNow(content::kBicycleScene);
        rt.runFrames(1, 0.02);
        SceneObject* figureNow = rt.scene().find("char_anim");
        ASSERT_NE(figureNow, nullptr);
        auto* rider = figureNow->getComponent<game::biker_logic_mecanim>();
        ASSERT_NE(rider->myAnimator, nullptr);
        // The rotations after the first frame, taken from the rider down through all its children,
        // are what the later frames are compared with.
        std::vector<std::pair<Transform*, Quaternion>> before;
        std::function<void(Transform&)> walk = [&](Transform& t) {
            before.emplace_back(&t, t.localRotation());
            for (Transform* c : t.children()) walk(*c);
        };
        walk(rider->transform());
        // Both rides have run 25 equal frames when the rider falls, so their animations stand at
        // the same moment and the two figures can be compared.
        rt.runFrames(24, 0.02);
        EXPECT_TRUE(rider->myAnimator->enabled());
        bool moved = false;
        // One changed bone is enough for the watched ride, while the unwatched one must leave them
        // all exactly as they were.
        for (auto& [t, q] : before) moved = moved || !(t->localRotation() == q);
        EXPECT_EQ(moved, watched) << "the bones move only in a watched ride";
        rider->createRagDoll();
        SceneObject* doll = rt.scene().find("char_ragDoll(Clone)");
        ASSERT_NE(doll, nullptr) << watched;
        std::function<void(Transform&)> take = [&](Transform& t) {
            figure[watched].push_back(t.localRotation());
            for (Transform* c : t.children()) take(*c);
        };
        // The pose is read before the next frame runs, because from then on physics moves the
        // doll's bones.
        take(doll->transform());
        rt.runFrames(1, 0.02);
        EXPECT_TRUE(rt.scene().find("mopo")->getComponent<game::bicycle_code>()->crashed);
    }
    // Both walks visit parents before children in the same order, so equal lists mean the same
    // bones in the same pose, compared without a tolerance.
    EXPECT_EQ(figure[0], figure[1]);
}

TEST(BicycleRider, StuntsPlayTheirAnimationsAndTheRiderLeansIntoTurns) {
    BicycleRide r;
    auto* rider = r.rt.scene().find("char_anim")->getComponent<game::biker_logic_mecanim>();
    Animator* a = rider->myAnimator;
    ASSERT_NE(a, nullptr);
    r.hold(Key::Space);
    r.rt.runFrames(1, 0.02);
    r.hold(Key::Space, false);
    r.seconds(0.2f);
    // After 0.2 seconds the animator may still be blending into the stunt, in which case it is the
    // next state and not yet the current one. Both count as playing.
    EXPECT_TRUE(a->getCurrentStateInfo(1).isName("bunnyHop") || a->getNextStateInfo(1).isName("bunnyHop"));
    r.seconds(1.5f);
    EXPECT_TRUE(a->getCurrentStateInfo(1).isName("seated")) << "back on the saddle";
    for (const char* name : {"manual", "backflip360", "rightflip180"}) {
        rider->PlayA(name);
        r.seconds(0.2f);
        EXPECT_TRUE(a->getCurrentStateInfo(1).isName(name) || a->getNextStateInfo(1).isName(name)) << name;
        // Lets the stunt finish, so that the next one starts from the saddle.
        r.seconds(2);
    }
    rider->PlayA("jump");
    r.seconds(0.2f);
    EXPECT_TRUE(a->getCurrentStateInfo(1).isName("seated")) << "no such stunt";

    ASSERT_TRUE(r.speedUp(12));
    r.hold(Key::Left);
    r.seconds(1);
    EXPECT_LT(rider->bikerLeanAngle, -0.5f);
    EXPECT_FLOAT_EQ(a->getFloat("lean"), rider->bikerLeanAngle);
    r.hold(Key::Left, false);
    r.seconds(1.5f);
    EXPECT_NEAR(rider->bikerLeanAngle, 0, 0.15f) << "comes back upright";
}

// Scene 1 as the mode buttons start it.
struct MainRide {
    Runtime rt{[] {
        RuntimeOptions o;
        o.echoLog = false;
        return o;
    }()};
    // The preferences must be written before the load, since the ride is set up from them: level
    // in `maa`, bike in `mopo`, and 1 in `dailyevent` for a ride started from the event's button.
    MainRide(int maa, int mopo, int dailyevent = 0) {
        content::registerContent(rt);
        rt.prefs().setInt("maa", maa);
        rt.prefs().setInt("mopo", mopo);
        rt.prefs().setInt("dailyevent", dailyevent);
        content::storeBaseValues(rt.prefs(), 0);
        rt.scenes().loadNow(1);
    }
    void seconds(float s) { rt.runFrames(static_cast<int>(s / 0.02f + 0.5f), 0.02); }
    // Looks the bike up on each call, because a pointer kept across a scene load would dangle. It
    // is null while the scene has no object of that name.
    game::BikeControl* bike() {
        SceneObject* o = rt.scene().find("mopo");
        return o ? o->getComponent<game::BikeControl>() : nullptr;
    }
};

TEST(TestDrive, TheButtonStoresBikeFourteenAndLevel3000AndTheRideHasIt) {
    MainRide ride(1, 0);
    // An earlier choice of level, which the button has to overwrite.
    ride.rt.prefs().setInt("maa", 7);
    SceneObject* button = ride.rt.scene().createObject("testdrivebutton");
    button->addComponent<game::newplayertestdrive>()->starttestdrive();
    EXPECT_EQ(ride.rt.prefs().getInt("mopo"), 14);
    EXPECT_EQ(ride.rt.prefs().getInt("maa"), 3000);
    EXPECT_EQ(button->transform().localPosition(), (Vector3{9990, -200, 0}));
    // Time for the ride that the button starts to load. The bike is looked up afterwards, in the
    // new scene.
    ride.seconds(1.5f);
    ASSERT_NE(ride.bike(), nullptr);
    EXPECT_EQ(ride.bike()->mopo, 14);
    EXPECT_NE(ride.rt.scene().find("trainingmode"), nullptr) << "the training stays outside levels 1 to 999";
}

TEST(Training, FirstTargetsAreEasyAndAHoldMustPassNinetySteps) {
    MainRide ride(3000, 14);
    ride.seconds(4.2f);
    auto* t = ride.rt.scene().find("trainingmode")->getComponent<game::trainingmode>();
    ASSERT_EQ(t->ready, 1);
    // Each call draws a new target, so forty draws make it unlikely that a trick outside the four
    // easy ones goes unnoticed. The text checked below belongs to the last draw.
    for (int i = 0; i < 40; ++i) {
        t->arpootempun();
        EXPECT_TRUE(t->targettricknumber == 0 || t->targettricknumber == 2 || t->targettricknumber == 6 ||
                    t->targettricknumber == 8)
            << t->targettricknumber;
    }
    auto* text = ride.rt.scene().find("tracktarget")->getComponent<Text>();
    EXPECT_EQ(text->text, game::trainingmode::targetText(t->targettricknumber));
    game::BikeControl* b = ride.bike();
    ASSERT_NE(b, nullptr);
    // Pretends the rider is doing the wanted trick. Held for 90 steps it does not count yet, at 91
    // it does, and `ready` falls to 0 until the next target.
    b->randomstunt = t->targettricknumber;
    b->mytime4 = 90;
    t->update();
    EXPECT_EQ(t->ready, 1);
    b->mytime4 = 91;
    t->update();
    EXPECT_EQ(t->ready, 0);
    EXPECT_EQ(t->howmanytrick, 1);
    const std::string praise = text->text;
    EXPECT_TRUE(praise == "Good!" || praise == "Nice!" || praise == "Yea!" || praise == "Cool!" || praise == "Wow!")
        << praise;
    // A wrong trick held as long fails and resets the streak.
    b->mytime4 = 0;
    // The pause after a result ends within these 2.1 seconds. The held steps were set to 0 first,
    // so that the finished trick is not judged against the new target.
    ride.seconds(2.1f);
    ASSERT_EQ(t->ready, 1);
    b = ride.bike();
    // The remainder keeps the wrong trick within 0 to 8 and always different from the target:
    // target 8 gives 0, target 2 gives 3.
    b->randomstunt = (t->targettricknumber + 1) % 9;
    b->mytime4 = 95;
    t->update();
    EXPECT_EQ(text->text, "Fail!");
    EXPECT_EQ(t->howmanytrick, 0);
}

TEST(Training, RunningOutOfTimeSaysSo) {
    MainRide ride(3000, 14);
    ride.seconds(4.2f);
    auto* t = ride.rt.scene().find("trainingmode")->getComponent<game::trainingmode>();
    ASSERT_EQ(t->ready, 1);
    // With no steps held, no trick can settle the target before its time runs out.
    if (game::BikeControl* b = ride.bike()) b->mytime4 = 0;
    ride.seconds(15.1f);
    EXPECT_EQ(ride.rt.scene().find("tracktarget2")->getComponent<Text>()->text, "Time is up!");
}

TEST(DailyRide, TheEventStartsOnlyFromItsButtonAndFellsAStandingRiderAfter29Seconds) {
    {
        MainRide free(0, 0, 0);
        free.seconds(1);
        EXPECT_EQ(free.rt.scene().find("dailyevent"), nullptr) << "a free ride in the city has no event";
        EXPECT_EQ(free.rt.scene().find("trainingmode"), nullptr) << "nor the training";
    }
    MainRide daily(0, 0, 1);
    daily.seconds(1);
    ASSERT_NE(daily.rt.scene().find("dailyevent"), nullptr);
    // Because the flag is cleared here, a later ride in the city starts without the event.
    EXPECT_EQ(daily.rt.prefs().getInt("dailyevent"), 0) << "taken down once placed";
    auto* rider = daily.rt.scene().find("Player")->getComponent<game::BikeAnimation>();
    // With the first second this makes 28.8, just short of the limit. The next 0.6 takes it to
    // 29.4, by when the fall must have happened.
    daily.seconds(27.8f);
    EXPECT_EQ(rider->time, 0);
    daily.seconds(0.6f);
    EXPECT_EQ(rider->time, 1);
    EXPECT_EQ(daily.rt.scene().find("dailyevent"), nullptr);
    EXPECT_EQ(daily.rt.scene().find("dailytasktext")->getComponent<Text>()->text, "Time is up!");
}

TEST(DailyRide, ADoneTaskEndsTheEventWithoutAFall) {
    MainRide daily(0, 0, 1);
    daily.seconds(1.5f);
    SceneObject* event = daily.rt.scene().find("dailyevent");
    ASSERT_NE(event, nullptr);
    auto* task = event->getComponentInChildren<game::dailytask>();
    ASSERT_NE(task, nullptr) << "the drawn variant is active";
    // The variant is drawn at random, so the expected text comes from the task itself.
    EXPECT_EQ(daily.rt.scene().find("dailytasktext")->getComponent<Text>()->text, task->text);
    // The task met: for a flag task the flag comes to the bike.
    if (task->kind == game::dailytask::Kind::Flag)
        task->flag->setPosition(daily.rt.scene().find("mopo")->transform().position());
    else task->target = 0;
    daily.seconds(0.1f);
    EXPECT_EQ(daily.rt.scene().find("dailyevent"), nullptr);
    EXPECT_EQ(daily.rt.scene().find("dailytasktext")->getComponent<Text>()->text, "Daily event done!");
    // Runs past the 29 seconds at which an unfinished event fells the rider, to show that its
    // clock stopped with it.
    daily.seconds(30);
    EXPECT_EQ(daily.rt.scene().find("Player")->getComponent<game::BikeAnimation>()->time, 0);
}

} // namespace
} // namespace bicycletest
