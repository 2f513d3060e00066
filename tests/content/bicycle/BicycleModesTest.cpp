// The pieces the bicycle work adds to the rides: the wheelie payment and the angle bar on the
// real bicycle, the rider's foot and ragdoll, and in the main ride the trick training, the test
// drive and the daily event.
#include <gtest/gtest.h>

#include <functional>

#include "content/bikemodels/Bikes.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/biker_logic_mecanim.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/DailyTask.hpp"
#include "game/modes/dailyevent.hpp"
#include "game/modes/newplayertestdrive.hpp"
#include "game/modes/trainingmode.hpp"
#include "game/progress/EndScreen.hpp"
#include "tests/content/bicycle/BicycleRide.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"
#include <memory>

namespace bicycletest {
namespace {

// Gathers the texts found below the object named "Canvas", which the loaded scene must have.
std::vector<std::string> canvasTexts(Runtime& rt) {
    std::vector<std::string> out;
    for (Text* t : rt.scene().find("Canvas")->getComponentsInChildren<Text>()) out.push_back(t->text);
    return out;
}

// Compares whole texts, so "0 Coins" is not found inside "200 Coins".
bool shows(Runtime& rt, const std::string& text) {
    for (const std::string& t : canvasTexts(rt))
        if (t == text) return true;
    return false;
}

// The end of a wheelie is staged through the fields: a distance in `mytime`, `eturengasoliylhaal`
// at 1 and `Wheelie` back at 0. The single frame that follows has to pay and clear the first two.
// Twenty units give 200, ten coins a unit; 0.04 would be 0.4 of a coin and pays 0, yet "0 Coins"
// is still shown.
TEST(BicycleWheelie, TwentyUnitsPayTwoHundredAndATinyOneEndsUnpaid) {
    struct Case {
        float distance;
        int paid;
    };
    for (Case c : {Case{20, 200}, {0.04f, 0}}) {
        BicycleRide r;
        // A balance other than 0 shows that the payment is added and does not overwrite: 5 becomes
        // 205, a text that differs from the "200 Coins" of the payment itself.
        r.rt.prefs().setInt("coins", 5);
        game::bicycle_code& b = r.bike();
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
    // The threshold itself is not enough: a whole second at 0.7 leaves the angle at 0, while 0.2
    // seconds at 0.71 takes it past 1.
    r.hub().Vertical = 0.7f;
    r.bike().keuliinyt = 1;
    r.seconds(1);
    EXPECT_EQ(r.bike().Wheelie, 0.0f);
    r.hub().Vertical = 0.71f;
    r.seconds(0.2f);
    EXPECT_GT(r.bike().Wheelie, 1.0f);
    auto* fill = r.rt.scene().find("anglefill")->getComponent<UiImage>();
    // The angle is written by hand and only update() is called, without a frame in between, so no
    // physics step can change it before the bar and the limit are checked. The colour changes
    // strictly above 80: 81 is red, 80 green.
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
    // The limit is exclusive as well: 110 rides on, 110.5 ends the ride, seen by the game time
    // standing still.
    r.bike().Wheelie = 110.5f;
    r.bike().update();
    EXPECT_EQ(r.rt.time().timeScale, 0.0f);
}

TEST(BicycleWheelie, TheSteeringLimitNarrowsWithSpeed) {
    BicycleRide r;
    // With the controls running, the stick's value would be theirs to set and the 1 written below
    // might not last the frame.
    r.rt.scene().find("gameScenario")->getComponent<game::keyboardControls>()->setEnabled(false);
    r.hub().Horizontal = 1;
    r.rt.runFrames(1, 0.02);
    EXPECT_NEAR(r.bike().tempMaxWheelAngle, 20, 0.1f);
    // With the stick fully over, the wheel stands at the limit itself, so both read 20.
    EXPECT_NEAR(r.bike().coll_frontWheel->steerAngle, 20, 0.1f);
}

TEST(BicycleRider, TheFootGoesDownWithTheSpeedAndOneCrashMakesOneRagdoll) {
    BicycleRide r;
    auto* rider = r.rt.scene().find("char_anim")->getComponent<game::biker_logic_mecanim>();
    struct Case {
        float kmh, weight;
    };
    // A straight line from 1 at rest to 0 at 5 km/h gives 0.5 at 2.5. At 4.96 it would still give
    // 0.008, but the tolerance of 1e-4 demands 0 there, so such a small remainder has to be
    // dropped.
    for (Case c : {Case{2.5f, 0.5f}, {4.96f, 0.0f}, {0, 1}}) {
        // Velocities are in metres a second, hence the division: 2.5 km/h is about 0.69.
        r.body().setVelocity({0, 0, c.kmh / 3.6f});
        rider->update();
        EXPECT_NEAR(rider->footDownWeight(), c.weight, 1e-4f) << c.kmh;
        EXPECT_EQ(rider->IK_rightLegWeight, 0.0f);
    }
    r.body().setVelocity({});
    rider->createRagDoll();
    // The second call has to do nothing, as a crash can be reported more than once; the count
    // below would otherwise be 2.
    rider->createRagDoll();
    r.rt.runFrames(1, 0.02);
    int dolls = 0;
    // Objects already destroyed can still be in the list, so they are left out of the count. Each
    // match adds 1 through the bool.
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
    // Indexed by `watched`: [0] holds the unwatched figure's rotations and [1] the watched one's.
    // Both are filled by the same depth-first walk, so equal positions mean the same bone.
    std::vector<Quaternion> figure[2];
    for (bool watched : {true, false}) {
        RuntimeOptions o;
        o.echoLog = false;
        o.gui.draw = watched;
        // Drawing and posing are switched together, so the second pass has neither and stands for
        // the headless ride.
        o.anim.poseUnseen = watched;
        Runtime rt(std::move(o));
        content::registerContent(rt);
        rt.scenes().loadNow(content::kBicycleScene);
        rt.runFrames(1, 0.02);
        SceneObject* figureNow = rt.scene().find("char_anim");
        ASSERT_NE(figureNow, nullptr);
        auto* rider = figureNow->getComponent<game::biker_logic_mecanim>();
        ASSERT_NE(rider->myAnimator, nullptr);
        std::vector<std::pair<Transform*, Quaternion>> before;
        // Remembers each transform from the rider down with its rotation now, to tell after the
        // next frames whether the animation has written to the bones.
        std::function<void(Transform&)> walk = [&](Transform& t) {
            before.emplace_back(&t, t.localRotation());
            for (Transform* c : t.children()) walk(*c);
        };
        walk(rider->transform());
        // Both passes fall after the same 25 frames, half a second into the ride; only then can
        // their poses be compared.
        rt.runFrames(24, 0.02);
        // Holds in both passes: leaving the bones alone must not mean stopping the animator, or
        // the pose at the fall would be that of an earlier moment.
        EXPECT_TRUE(rider->myAnimator->enabled());
        bool moved = false;
        for (auto& [t, q] : before) moved = moved || !(t->localRotation() == q);
        EXPECT_EQ(moved, watched) << "the bones move only in a watched ride";
        rider->createRagDoll();
        // The figure is read before another frame runs, since physics would start to move its
        // limbs and hide the pose it was made in.
        SceneObject* doll = rt.scene().find("char_ragDoll(Clone)");
        ASSERT_NE(doll, nullptr) << watched;
        std::function<void(Transform&)> take = [&](Transform& t) {
            figure[watched].push_back(t.localRotation());
            for (Transform* c : t.children()) take(*c);
        };
        take(doll->transform());
        rt.runFrames(1, 0.02);
        EXPECT_TRUE(rt.scene().find("mopo")->getComponent<game::bicycle_code>()->crashed);
    }
    // The comparison is exact and covers the number of bones too. An unwatched rider left in his
    // starting pose would fail here.
    EXPECT_EQ(figure[0], figure[1]);
}

TEST(BicycleRider, StuntsPlayTheirAnimationsAndTheRiderLeansIntoTurns) {
    BicycleRide r;
    auto* rider = r.rt.scene().find("char_anim")->getComponent<game::biker_logic_mecanim>();
    Animator* a = rider->myAnimator;
    ASSERT_NE(a, nullptr);
    // The key is down for one frame only, a tap, so that a single hop is started.
    r.hold(Key::Space);
    r.rt.runFrames(1, 0.02);
    r.hold(Key::Space, false);
    r.seconds(0.2f);
    // After 0.2 seconds the animator may still be blending into the stunt, in which case it is the
    // next state and not yet the current one; either counts. The wait after each stunt lets it
    // finish before the following one is asked for.
    EXPECT_TRUE(a->getCurrentStateInfo(1).isName("bunnyHop") || a->getNextStateInfo(1).isName("bunnyHop"));
    r.seconds(1.5f);
    EXPECT_TRUE(a->getCurrentStateInfo(1).isName("seated")) << "back on the saddle";
    for (const char* name : {"manual", "backflip360", "rightflip180"}) {
        rider->PlayA(name);
        r.seconds(0.2f);
        EXPECT_TRUE(a->getCurrentStateInfo(1).isName(name) || a->getNextStateInfo(1).isName(name)) << name;
        r.seconds(2);
    }
    // A name the rider does not know must leave him seated, neither starting something else nor
    // getting stuck.
    rider->PlayA("jump");
    r.seconds(0.2f);
    EXPECT_TRUE(a->getCurrentStateInfo(1).isName("seated")) << "no such stunt";

    ASSERT_TRUE(r.speedUp(12));
    r.hold(Key::Left);
    r.seconds(1);
    // A left turn gives a negative lean, and the animator's "lean" parameter has to carry the same
    // value, or the drawn rider would not follow it.
    EXPECT_LT(rider->bikerLeanAngle, -0.5f);
    EXPECT_FLOAT_EQ(a->getFloat("lean"), rider->bikerLeanAngle);
    r.hold(Key::Left, false);
    r.seconds(1.5f);
    EXPECT_NEAR(rider->bikerLeanAngle, 0, 0.15f) << "comes back upright";
}

// Scene 1 as the mode buttons start it.
struct MainRide : ridetest::RideRig {
    // The preferences have to be written before the scene is loaded, because the ride reads them
    // as it is set up: with `dailyevent` at 1 the event is placed and the preference cleared. The
    // base values are those stored for 0, whatever `mopo` is.
    MainRide(int maa, int mopo, int dailyevent = 0) {
        rt.prefs().setInt("maa", maa);
        rt.prefs().setInt("mopo", mopo);
        rt.prefs().setInt("dailyevent", dailyevent);
        content::storeBaseValues(rt.prefs(), 0);
        rt.scenes().loadNow(1);
    }
    // Looked up anew on each call, and null when the scene has no such object or component. Tests
    // ask again after a wait instead of keeping an old pointer.
    game::BikeControl* bike() {
        SceneObject* o = rt.scene().find("mopo");
        return o ? o->getComponent<game::BikeControl>() : nullptr;
    }
};

TEST(TestDrive, TheButtonStoresBikeFourteenAndLevel3000AndTheRideHasIt) {
    MainRide ride(1, 0);
    // Differs from the 3000 expected below, so the check proves that the press wrote it.
    ride.rt.prefs().setInt("maa", 7);
    SceneObject* button = ride.rt.scene().createObject("testdrivebutton");
    button->addComponent<game::newplayertestdrive>()->starttestdrive();
    EXPECT_EQ(ride.rt.prefs().getInt("mopo"), 14);
    EXPECT_EQ(ride.rt.prefs().getInt("maa"), 3000);
    EXPECT_EQ(button->transform().localPosition(), (Vector3{9990, -200, 0}));
    // Time for the new ride to come up. The bike was set up with 0, so finding 14 on it shows that
    // the stored choice reached the ride.
    ride.seconds(1.5f);
    ASSERT_NE(ride.bike(), nullptr);
    EXPECT_EQ(ride.bike()->level.mopo, 14);
    EXPECT_NE(ride.rt.scene().find("trainingmode"), nullptr) << "the training stays outside levels 1 to 999";
}

// The hold and the trick are written straight into the bike's stunt fields and judged by calling
// update() by hand, so the limit can be tested to the step.
TEST(Training, FirstTargetsAreEasyAndAHoldMustPassNinetySteps) {
    MainRide ride(3000, 14);
    ride.seconds(4.2f);
    auto* t = ride.rt.scene().find("trainingmode")->getComponent<game::trainingmode>();
    ASSERT_EQ(t->ready, 1);
    // The draw is random, so it is repeated 40 times; while the streak is short only 0, 2, 6 and 8
    // may come up.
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
    writableStunts(*b).randomstunt = t->targettricknumber;
    // Ninety steps, 1.8 seconds at 0.02 each, are not yet enough; 91 are. A trick that counts
    // takes `ready` to 0, so it cannot be counted again until the next target is up.
    writableStunts(*b).mytime4 = 90;
    t->update();
    EXPECT_EQ(t->ready, 1);
    writableStunts(*b).mytime4 = 91;
    t->update();
    EXPECT_EQ(t->ready, 0);
    EXPECT_EQ(t->howmanytrick, 1);
    const std::string praise = text->text;
    EXPECT_TRUE(praise == "Good!" || praise == "Nice!" || praise == "Yea!" || praise == "Cool!" || praise == "Wow!")
        << praise;
    // A wrong trick held as long fails and resets the streak.
    writableStunts(*b).mytime4 = 0;
    // The hold was cleared before this wait, as the old 91 steps would otherwise judge the next
    // target the moment it appears.
    ride.seconds(2.1f);
    ASSERT_EQ(t->ready, 1);
    b = ride.bike();
    // Always a different trick and still within 0 to 8: a target of 8 wraps round to 0.
    writableStunts(*b).randomstunt = (t->targettricknumber + 1) % 9;
    writableStunts(*b).mytime4 = 95;
    t->update();
    EXPECT_EQ(text->text, "Fail!");
    EXPECT_EQ(t->howmanytrick, 0);
}

TEST(Training, RunningOutOfTimeSaysSo) {
    MainRide ride(3000, 14);
    ride.seconds(4.2f);
    auto* t = ride.rt.scene().find("trainingmode")->getComponent<game::trainingmode>();
    ASSERT_EQ(t->ready, 1);
    // With no hold under way no trick can be judged, and only the clock can end this target.
    if (game::BikeControl* b = ride.bike()) writableStunts(*b).mytime4 = 0;
    ride.seconds(15.1f);
    EXPECT_EQ(ride.rt.scene().find("tracktarget2")->getComponent<Text>()->text, "Time is up!");
}

TEST(DailyRide, TheEventStartsOnlyFromItsButtonAndFellsAStandingRiderAfter29Seconds) {
    {
        // The same level and bike as the ride below; only the third value differs, so the event's
        // presence hangs on that preference alone.
        MainRide free(0, 0, 0);
        free.seconds(1);
        EXPECT_EQ(free.rt.scene().find("dailyevent"), nullptr) << "a free ride in the city has no event";
        EXPECT_EQ(free.rt.scene().find("trainingmode"), nullptr) << "nor the training";
    }
    MainRide daily(0, 0, 1);
    daily.seconds(1);
    ASSERT_NE(daily.rt.scene().find("dailyevent"), nullptr);
    EXPECT_EQ(daily.rt.prefs().getInt("dailyevent"), 0) << "taken down once placed";
    auto* rider = daily.rt.scene().find("Player")->getComponent<game::BikeAnimation>();
    // This makes 28.8 seconds since the start, with the rider still up; the 0.6 below takes it to
    // 29.4, past the limit, and `time` turns to 1 with the fall.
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
    auto* task = event->getComponentInChildren<game::DailyTask>();
    ASSERT_NE(task, nullptr) << "the drawn variant is active";
    // The text on the canvas must be that of the drawn task, not of another variant.
    EXPECT_EQ(daily.rt.scene().find("dailytasktext")->getComponent<Text>()->text, task->text);
    // The task met: for a flag task the flag comes to the bike.
    if (task->kind == game::DailyTask::Kind::Flag)
        task->flag->setPosition(daily.rt.scene().find("mopo")->transform().position());
    else task->target = 0;
    daily.seconds(0.1f);
    EXPECT_EQ(daily.rt.scene().find("dailyevent"), nullptr);
    EXPECT_EQ(daily.rt.scene().find("dailytasktext")->getComponent<Text>()->text, "Daily event done!");
    // Rides on well past the 29 seconds at which an unfinished event fells the rider, which shows
    // that the finished one took its clock with it.
    daily.seconds(30);
    EXPECT_EQ(daily.rt.scene().find("Player")->getComponent<game::BikeAnimation>()->time, 0);
}

// -- end windows -----------------------------------------------------------------------------------

std::string figuresOf(Runtime& rt) {
    // Without an end window this gives an empty text, so the test fails on the missing figures
    // rather than on a null pointer.
    SceneObject* o = rt.scene().find("menuinfoa");
    return o ? o->getComponent<Text>()->text : std::string();
}

// Each of these rides comes to its end its own way, and the end window names it with the mode's
// title over what the player did.
TEST(EndWindows, EveryBicycleDailyAndTrainingRideEndsOnItsOwnTitleAndFigures) {
    using ridetest::RideRig;
    // A ride is built only when `ride` is called, so the world of one case is gone before the next
    // begins. The shared pointer remembers the type it was made with, and destroys the whole
    // BicycleRide or MainRide through a plain RideRig.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<RideRig>()> ride; // run to the ride's end
        const char* title;
        std::vector<std::string> figures;
    };
    auto bicycle = [](int scene, Vector3 at, bool wheelie) {
        // Captures by copy, since the returned function runs long after the parameters of the
        // outer one are gone.
        return [=]() -> std::shared_ptr<RideRig> {
            auto r = std::make_shared<BicycleRide>(scene);
            // A z of 0 means the scene's own starting place is kept.
            if (at.z != 0) r->place(at);
            r->seconds(0.3f);
            r->speedUp(wheelie ? 12 : 18);
            if (wheelie) r->hold(Key::Q);
            // These rides all end by stopping the game time. The 40 seconds keep a ride that never
            // ends from hanging the test; the title is then missing and the case fails.
            r->until([&] { return r->rt.time().timeScale == 0; }, 40);
            return r;
        };
    };
    auto main = [](int maa, int mopo, int daily, std::function<void(MainRide&)> play) {
        return [=]() -> std::shared_ptr<RideRig> {
            auto r = std::make_shared<MainRide>(maa, mopo, daily);
            // `play` runs while the ride is still known as a MainRide; afterwards only the common
            // RideRig is handed back.
            play(*r);
            return r;
        };
    };
    const Case cases[] = {
        {"a wheelie over the top in the park",
         bicycle(content::kBicycleScene, {}, true),
         "Over the top!",
         {"Bicycle park", "Distance: ", "Best wheelie: ", "Coins earned: ", "Stunts: 0", "Hidden items: "}},
        {"a log on the hills",
         bicycle(content::kBicycleScene2, {0, 0.4f, 400}, false),
         "You came off!",
         {"Bicycle hills", "Distance: ", " m in "}},
        {"the end of the park's road",
         bicycle(content::kBicycleScene, {0, 0.4f, 862}, false),
         "End of the road!",
         {"Bicycle park", "Distance: "}},
        {"a daily task done",
         main(0, 0, 1,
              [](MainRide& r) {
                  r.seconds(1.5f);
                  auto* task = r.rt.scene().find("dailyevent")->getComponentInChildren<game::DailyTask>();
                  if (task->kind == game::DailyTask::Kind::Flag)
                      task->flag->setPosition(r.rt.scene().find("mopo")->transform().position());
                  else task->target = 0;
                  r.seconds(0.1f);
              }),
         "Daily event done!",
         {"Task: ", "Done in ", "Reward: 500 coins"}},
        {"a daily task out of time",
         main(0, 0, 1, [](MainRide& r) { r.seconds(30); }),
         "Daily event failed",
         {"Task: ", "Time is up!", "Best: ", "Reward: none"}},
        {"a training session of five targets",
         main(3000, 14, 0,
              [](MainRide& r) {
                  r.seconds(4.2f);
                  auto* t = r.rt.scene().find("trainingmode")->getComponent<game::trainingmode>();
                  // Targets are settled by direct calls, without riding the tricks: one held here
                  // and four wrong in the loop make the five of a session, hence "1 of 5" and a
                  // best streak of 1.
                  t->oikeatemppu();
                  for (int i = 0; i < 4; ++i) {
                      // After each verdict the next target needs a moment to come up, and only a
                      // target that is up may be judged.
                      r.until([&] { return t->ready == 1; }, 5);
                      t->vaaratemppu();
                  }
                  r.seconds(0.1f);
              }),
         "Training complete",
         {"Tricks held: 1 of 5", "Wrong trick: 4, out of time: 0", "Best streak: 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<RideRig> r = c.ride();
        EXPECT_EQ(game::endScreenTitle(r->rt.scene()), c.title);
        std::string shown = figuresOf(r->rt);
        // The place and the figures may stand in two separate texts; joined, each expected
        // fragment can be found in either.
        if (SceneObject* place = r->rt.scene().find("endplace")) shown += "\n" + place->getComponent<Text>()->text;
        for (const std::string& f : c.figures) EXPECT_NE(shown.find(f), std::string::npos) << f << " in\n" << shown;
    }
}

TEST(EndWindows, TheDailyRewardIsPaidOnceAndAFallEndsTheEventAsFailed) {
    MainRide r(0, 0, 1);
    r.seconds(1.5f);
    const int before = r.rt.prefs().getInt("coins");
    auto* event = r.rt.scene().find("dailyevent")->getComponent<game::dailyevent>();
    event->taskDone();
    // A second report of the same task must add nothing: the balance grows by 500, not 1000.
    event->taskDone();
    EXPECT_EQ(r.rt.prefs().getInt("coins"), before + 500);
    MainRide fall(0, 0, 1);
    fall.seconds(1.5f);
    // The fall is made on the rider, not on the event, which has to notice it by itself within the
    // next 0.1 seconds and close as failed.
    fall.rt.scene().find("Player")->getComponent<game::BikeAnimation>()->kaatuunytt();
    fall.seconds(0.1f);
    EXPECT_EQ(game::endScreenTitle(fall.rt.scene()), "Daily event failed");
    EXPECT_NE(figuresOf(fall.rt).find("You crashed"), std::string::npos);
    EXPECT_EQ(fall.rt.scene().find("dailyevent"), nullptr) << "no clock runs on after the fall";
}

TEST(EndWindows, TheBicycleEndWindowGoesOnByItsKeysAndPauseIsNoEnd) {
    BicycleRide r;
    // Paused: the pause bar is up, which is no end of the ride.
    r.rt.scene().find("pausebutton")->getComponent<Button>()->onClick.invoke();
    // Pausing stops the time just as an end does, so a stopped clock alone does not tell the two
    // apart; the empty title does.
    EXPECT_EQ(r.rt.time().timeScale, 0.0f);
    EXPECT_EQ(game::endScreenTitle(r.rt.scene()), "");
    // The same button resumes the ride, so that gameOver() is not called on a paused one.
    r.rt.scene().find("pausebutton")->getComponent<Button>()->onClick.invoke();
    r.bike().gameOver();
    EXPECT_EQ(game::endScreenTitle(r.rt.scene()), "You came off!");
    // P no longer pauses under the end window; Escape takes the back way, to the garage.
    r.rt.scene().find("pausebutton")->getComponent<Button>()->onClick.invoke();
    EXPECT_EQ(game::endScreenTitle(r.rt.scene()), "You came off!");
    r.hold(Key::Escape);
    r.rt.runFrames(2, 0.02);
    r.hold(Key::Escape, false);
    r.rt.runFrames(2, 0.02);
    EXPECT_EQ(r.rt.scenes().activeIndex(), 0);
}

// The daily task is drawn among those the chosen bike can meet: bike 0 tops out near 80 km/h and
// is never asked for 90, nor the 55 km/h monkey bike; a faster bike still gets that task.
TEST(DailyDraw, OnlyTasksTheBikeCanMeetAndTheSeedDecides) {
    // Loads a scene made of nothing but the daily event, in a new runtime with its own seed, which
    // is quick enough to repeat for many seeds. Without an event or a task it answers Distance, so
    // a failed draw is never taken for Speed and would show up as too low a count at the end.
    auto draw = [](int bike, std::uint64_t seed) {
        RuntimeOptions o;
        o.echoLog = false;
        o.seed = seed;
        Runtime rt(std::move(o));
        content::bicycle::registerBicycleTemplates(rt.templates());
        rt.scenes().add(0, "fixture", [](Scene& s) { s.instantiate(content::bicyclepaths::dailyEvent, {}, {}); });
        content::storeBaseValues(rt.prefs(), bike);
        rt.scenes().loadNow(0);
        rt.runFrames(1, 0.02);
        auto* e = rt.scene().findObjectOfType<game::dailyevent>();
        return e && e->task() ? e->task()->kind : game::DailyTask::Kind::Distance;
    };
    using K = game::DailyTask::Kind;
    int fastSpeed = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        EXPECT_NE(draw(0, seed), K::Speed) << "seed " << seed;
        EXPECT_NE(draw(13, seed), K::Speed) << "seed " << seed;
        // Counts how often the fast bike is asked for speed. Without this the two checks above
        // would also pass if the task had vanished from the draw for everyone.
        fastSpeed += draw(1, seed) == K::Speed;
        // Two separate runtimes with the same seed must draw the same kind.
        EXPECT_EQ(draw(0, seed), draw(0, seed)) << "seed " << seed;
    }
    EXPECT_GT(fastSpeed, 5) << "the 145 km/h bike is still asked for 90";
}

// The first-start hints sit above the rider in a box they fit, and are gone within seconds.
TEST(BicycleHints, TheWelcomeHintsFitTheirBoxClearOfTheRiderAndGoSoon) {
    BicycleRide r(content::kBicycleScene, false);
    // Set before the scene is loaded, and the same size that worldToScreenPoint() is given below;
    // otherwise the boxes and the head would be measured on different screens.
    r.rt.input().setScreenSize(1280, 720);
    r.load(content::kBicycleScene);
    SceneObject* cam = r.rt.scene().find("Main Camera");
    auto* camera = cam->getComponent<Camera>();
    // Searched again on each use, because hints disappear during the loop and kept pointers would
    // go stale.
    auto hints = [&] { return r.rt.scene().findAll<Text>(); };
    int seen = 0;
    // Each pass runs 1 + 24 frames of 0.02 seconds, which is the half second `t` advances, so the
    // loop covers 12 seconds in 24 looks.
    for (float t = 0; t < 12; t += 0.5f) {
        r.rt.runFrames(1, 0.02);
        for (Text* text : hints()) {
            // Searching backwards from position 0 can only match at the start, so this skips names
            // that do not begin with "bicyclehint".
            if (text->object().name.rfind("bicyclehint", 0) != 0) continue;
            ++seen;
            auto* rect = text->object().getComponent<UiRect>();
            ASSERT_TRUE(rect && rect->laidOut());
            const Rect box = rect->screenRect();
            const Vector2 scale = rect->screenScale();
            // The text is measured in canvas units and the box in screen pixels: the width is
            // divided by the scale on the way in and the height multiplied by it on the way out.
            // One pixel is allowed for rounding.
            const Vector2 size = text->preferredSize(box.width / scale.x);
            EXPECT_LE(size.y * scale.y, box.height + 1) << text->text << ": wraps out of its box";
            // The rider's head, on screen: the hint's box ends above it (screen y grows upwards
            // in the camera's points, downwards in the canvas's rects).
            const Vector3 head = r.rt.scene().find("mopo")->transform().position() + Vector3{0, 1.8f, 0};
            const Vector3 p = camera->worldToScreenPoint(head, 1280, 720);
            // The subtraction turns the camera's height into the canvas's: a head at 500 from the
            // bottom is 220 from the top, and the box must end before that.
            EXPECT_LT(box.y + box.height, 720 - p.y) << text->text << ": over the rider";
        }
        r.rt.runFrames(24, 0.02);
    }
    // Without a single hint the loop would have checked nothing and still passed.
    EXPECT_GT(seen, 0) << "a fresh profile is greeted";
    r.seconds(0.1f);
    for (Text* text : hints()) EXPECT_NE(text->object().name.rfind("bicyclehint", 0), 0u) << "still up at 12 s";
}

// One clock at most, and only the mode's own: the daily event's, the training target's; no level
// clock in these rides.
TEST(ModeClocks, OnlyTheModesOwnClockShows) {
    // The first letter is left out so that both "Time left" and "time left" are found. The
    // object's name goes in front, which tells whose clock it is.
    auto clocks = [](Runtime& rt) {
        std::vector<std::string> out;
        for (Text* t : rt.scene().findAll<Text>())
            if (t->text.find("ime left") != std::string::npos) out.push_back(t->object().name + ": " + t->text);
        return out;
    };
    MainRide daily(0, 0, 1);
    daily.seconds(5);
    // Comparing the whole list also rules out a second clock beside the event's.
    EXPECT_EQ(clocks(daily.rt), std::vector<std::string>{"timeattacktext: 25 S. time left"});
    MainRide training(3000, 14);
    training.seconds(5);
    ASSERT_EQ(clocks(training.rt).size(), 1u);
    // Only the beginning is compared, as the remaining time follows it.
    EXPECT_EQ(clocks(training.rt)[0].rfind("tracktarget2: Time left: ", 0), 0u);
    for (int scene : {content::kBicycleScene, content::kBicycleScene2}) {
        BicycleRide bicycle(scene);
        bicycle.seconds(5);
        EXPECT_TRUE(clocks(bicycle.rt).empty()) << scene;
    }
}

} // namespace
} // namespace bicycletest
