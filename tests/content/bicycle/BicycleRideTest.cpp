// The bicycle scene ridden for real: pedalling, braking, the wheelie and its end, an obstacle,
// the stunts, the hidden items and the camera behind it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Selectables.hpp"

#include "engine/physics/Joint.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SponsorReel.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/biker_logic_mecanim.hpp"
#include "game/bicycle/camSwitcher.hpp"
#include "game/services/mainosnayta.hpp"
#include "tests/content/bicycle/BicycleRide.hpp"

namespace bicycletest {
namespace {

// The fixture has already loaded the scene and run half a second before the first check, so the
// links between the objects must be set by then.
TEST(BicycleRide, TheSceneStartsWithTheBicycleNamedMopoAtTheSpawnPlace) {
    BicycleRide r;
    ASSERT_NE(r.bikeObject(), nullptr);
    EXPECT_NE(r.bike().outsideControls, nullptr);
    EXPECT_NE(r.bike().linkToStunt, nullptr);
    EXPECT_EQ(r.rt.scene().find("camSwitcher")->getComponent<game::camSwitcher>()->ready, 1);
    // Standing, it stays upright on its wheels where it was put.
    r.seconds(2);
    Vector3 e = r.bikeObject()->transform().eulerAngles();
    // An Euler angle can come back as 358 for a lean of two degrees to the other side. deltaAngle
    // turns that into -2, so the limit works for both sides.
    EXPECT_LT(std::fabs(math::deltaAngle(0, e.z)), 5.0f);
    EXPECT_TRUE(r.bike().coll_rearWheel->isGrounded());
    EXPECT_LT(r.bike().bikeSpeed, 1.0f);
}

TEST(BicycleRide, PedallingSpeedsItUpAndSprintingMore) {
    BicycleRide r;
    r.hold(Key::W);
    r.seconds(5);
    const float steady = r.bike().bikeSpeed;
    EXPECT_GT(steady, 15.0f);
    // Pedalling by key gives a fixed value, 0.9 plain and 1.2 with Shift, so the tolerance only
    // covers float rounding.
    EXPECT_NEAR(r.hub().Vertical, 0.9f, 1e-6f);
    r.hold(Key::LeftShift);
    r.seconds(5);
    EXPECT_NEAR(r.hub().Vertical, 1.2f, 1e-6f);
    EXPECT_GT(r.bike().bikeSpeed, steady + 3);
    EXPECT_GT(r.bikeObject()->transform().position().z, 30.0f);
    // Letting go coasts: nothing drives, the air slows it.
    r.hold(Key::W, false);
    // Shift is still down here. The checks below therefore also show that the sprint key without W
    // drives nothing.
    r.seconds(1);
    EXPECT_EQ(r.hub().Vertical, 0.0f);
    EXPECT_EQ(r.bike().coll_rearWheel->motorTorque, 0.0f);
}

TEST(BicycleRide, TheMouseCirclingTheStickOrTheGamepadTriggerPedalsToo) {
    BicycleRide r;
    auto* ring = r.rt.scene().find("pedalring")->getComponent<UiRect>();
    // The stick's centre and radius come from the laid-out rectangle, so the test stops here if
    // there is no layout to measure.
    ASSERT_TRUE(ring->laidOut());
    const Rect& box = ring->screenRect();
    const Vector2 centre{box.x + box.width / 2, box.y + box.height / 2};
    // Half the box's width would be its edge; 0.35 keeps the pointer inside the ring all the way
    // round.
    const float radius = box.width * 0.35f;
    Input& in = r.rt.input();
    // Two turns a second round the ring, as a hand would.
    in.pointerDown(0, centre + Vector2{radius, 0});
    // 150 frames of 0.02 s make three seconds and six turns. Each frame moves the pointer 14.4
    // degrees, so a turn is drawn with 25 points.
    for (int i = 0; i < 150; ++i) {
        const float a = i * 0.02f * 2 * 2 * math::PI;
        in.pointerMove(0, centre + Vector2{std::cos(a) * radius, std::sin(a) * radius});
        r.rt.runFrames(1, 0.02);
    }
    EXPECT_GT(r.hub().Vertical, 0.6f);
    EXPECT_GT(r.bike().bikeSpeed, 10.0f);
    in.pointerUp(0, centre);
    r.seconds(0.3f);
    EXPECT_EQ(r.hub().Vertical, 0.0f) << "a stick let go stops pedalling";

    in.setGamepadConnected(true);
    // No key is held now and the stick was let go, so the trigger alone sets the value. A full
    // pull equals W with Shift, 1.2, and a pull of 0.4 gives 0.7.
    in.setGamepadAxis(GamepadAxis::RightTrigger, 1);
    r.seconds(0.5f);
    EXPECT_NEAR(r.hub().Vertical, 1.2f, 1e-6f);
    in.setGamepadAxis(GamepadAxis::RightTrigger, 0.4f);
    r.seconds(0.5f);
    EXPECT_NEAR(r.hub().Vertical, 0.7f, 1e-6f);
}

TEST(BicycleRide, PPausesAndResumesButNotAGameOver) {
    BicycleRide r;
    // One frame with the key down and one with it up make a single complete press. Without the
    // released frame the next call would look like the same key still held.
    auto press = [&](Key k) {
        r.hold(k);
        r.rt.runFrames(1, 0.02);
        r.hold(k, false);
        r.rt.runFrames(1, 0.02);
    };
    press(Key::P);
    EXPECT_EQ(r.rt.time().timeScale, 0.0f);
    // Counting physics steps shows that the simulation itself stands still, which the time scale
    // alone would not prove.
    const auto steps = r.rt.time().fixedStepCount();
    r.seconds(0.5f);
    EXPECT_EQ(r.rt.time().fixedStepCount(), steps);
    press(Key::P);
    EXPECT_EQ(r.rt.time().timeScale, 1.0f);
    // A game over stops time with the same zero scale as the pause. P must therefore tell the two
    // apart and not simply flip the scale.
    r.bike().gameOver();
    press(Key::P);
    EXPECT_EQ(r.rt.time().timeScale, 0.0f) << "the game over stays";
}

TEST(BicycleRide, TheBrakeStopsItMuchSoonerThanCoasting) {
    // Returns the seconds until the bicycle is below 1, or a negative number if it still rolls
    // after 30. Each call builds its own ride, so both measurements start alike. The speed check
    // is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    auto stopTime = [](bool brake) {
        BicycleRide r;
        EXPECT_TRUE(r.speedUp(25));
        r.hold(Key::W, false);
        r.hold(Key::LeftShift, false);
        if (brake) r.hold(Key::S);
        return r.until([&] { return r.bike().bikeSpeed < 1; }, 30);
    };
    const float braking = stopTime(true);
    const float coasting = stopTime(false);
    ASSERT_GE(braking, 0.0f);
    EXPECT_LT(braking, 4.0f);
    // Coasting may outlast the 30 seconds, which comes back negative and counts as slower.
    // Otherwise a braking time of 3 s, for example, needs more than 6 s of coasting.
    EXPECT_TRUE(coasting < 0 || coasting > 2 * braking) << braking << " vs " << coasting;
}

TEST(BicycleRide, ReleasingTheBrakeKeyLetsGoOfTheRearWheel) {
    BicycleRide r;
    ASSERT_TRUE(r.speedUp(15));
    // speedUp leaves W and Shift held, so the brake is pressed here while the rider is still
    // pedalling.
    r.hold(Key::S);
    r.seconds(0.2f);
    EXPECT_TRUE(r.hub().rearBrakeOn);
    EXPECT_GT(r.bike().coll_rearWheel->brakeTorque, 0.0f);
    r.hold(Key::S, false);
    r.seconds(0.2f);
    EXPECT_FALSE(r.hub().rearBrakeOn);
    // The torque must be exactly zero; a small remainder would keep dragging on the wheel while
    // the rider pedals.
    EXPECT_EQ(r.bike().coll_rearWheel->brakeTorque, 0.0f);
}

TEST(BicycleRide, SteeringKeysTurnTheBicycle) {
    BicycleRide r;
    // The bicycle has to be moving, since a turned front wheel changes the heading only while it
    // rolls. W and Shift stay held through the turn.
    ASSERT_TRUE(r.speedUp(12));
    r.hold(Key::Right);
    r.seconds(1.5f);
    // The steering value is not limited to 1 as an input axis usually is; holding the key for 1.5
    // s takes it past 1.5.
    EXPECT_GT(r.hub().Horizontal, 1.5f);
    EXPECT_GT(r.bike().coll_frontWheel->steerAngle, 5.0f);
    const float yaw = math::deltaAngle(0, r.bikeObject()->transform().eulerAngles().y);
    EXPECT_GT(yaw, 10.0f) << "turns right";
    r.hold(Key::Right, false);
    r.seconds(1);
    EXPECT_EQ(r.hub().Horizontal, 0.0f);
}

// What the controls panel does with a new key: the live table changes and the scene reads it,
// for its pedals, steering, brake, stunts and the captions that name the keys.
TEST(BicycleRide, TheKeysThePlayerBoundDriveTheBicycleAndTheOldOnesNoLonger) {
    // The ride is built without loading, so that the new keys are in the table before the scene
    // starts and the brake button's caption is checked against them.
    BicycleRide r(content::kBicycleScene, false);
    Bindings& keys = r.rt.input().bindings;
    keys.bindKey(Action::Pedal, Key::I);
    keys.bindKey(Action::SteerRight, Key::L);
    keys.bindKey(Action::CycleBrake, Key::K);
    keys.bindKey(Action::StuntFlip, Key::Num7);
    keys.bindButton(Action::StuntHop, GamepadButton::LeftStick);
    r.load(content::kBicycleScene);
    EXPECT_EQ(r.rt.scene().find("brakebutton")->transform().find("Text")->object().getComponent<Text>()->text,
              "BRAKE\nK");

    r.hold(Key::W);
    r.seconds(1);
    EXPECT_LT(r.bike().bikeSpeed, 1.0f) << "W no longer pedals";
    r.hold(Key::W, false);
    r.hold(Key::I);
    // speedUp cannot be used here because it holds W, which is no longer bound to pedalling. The
    // new key is held by hand and the speed awaited.
    ASSERT_GE(r.until([&] { return r.bike().bikeSpeed >= 12; }, 10), 0.0f);

    r.hold(Key::Right);
    r.seconds(0.5f);
    EXPECT_EQ(r.hub().Horizontal, 0.0f) << "Right no longer steers";
    r.hold(Key::Right, false);
    r.hold(Key::L);
    r.seconds(1);
    EXPECT_GT(r.hub().Horizontal, 1.5f);
    r.hold(Key::L, false);

    r.hold(Key::I, false);
    r.hold(Key::K);
    r.seconds(0.2f);
    EXPECT_TRUE(r.hub().rearBrakeOn);
    r.hold(Key::K, false);
    r.seconds(0.2f);

    game::pedalControls& p = r.pedals();
    r.hold(Key::N);
    r.rt.runFrames(1, 0.02);
    r.hold(Key::N, false);
    EXPECT_FALSE(p.inStunt) << "N no longer flips";
    // The count is taken just before the key goes down, so one frame is enough to show both that
    // the stunt began and that its first push came at once.
    int before = p.pushCount;
    r.hold(Key::Num7);
    r.rt.runFrames(1, 0.02);
    r.hold(Key::Num7, false);
    EXPECT_TRUE(p.inStunt);
    EXPECT_GT(p.pushCount, before);
    // The flip's pulls take about a second and its flags clear 0.7 s later. Two seconds let it
    // finish, so none of its pushes are counted with the hop below.
    r.seconds(2);

    // The pad: the hop moved to the left stick's click; A hops no more.
    before = p.pushCount;
    r.rt.input().setGamepadButton(GamepadButton::A, true);
    r.rt.runFrames(1, 0.02);
    r.rt.input().setGamepadButton(GamepadButton::A, false);
    r.seconds(0.5f);
    EXPECT_EQ(p.pushCount, before);
    r.rt.input().setGamepadButton(GamepadButton::LeftStick, true);
    r.rt.runFrames(1, 0.02);
    r.rt.input().setGamepadButton(GamepadButton::LeftStick, false);
    r.seconds(0.5f);
    // The hop's pushes come at about 0, 0.1 and 0.3 s, so the half second above covers all three.
    // Exactly three also shows that one click starts one hop.
    EXPECT_EQ(p.pushCount, before + 3) << "the hop's three pushes";
}

TEST(BicycleRide, AWheelieTiltsTheFrameAndIsPaidWhenItLands) {
    BicycleRide r;
    ASSERT_TRUE(r.speedUp(20));
    // Only the sprint ends; W stays held while the wheelie is pulled.
    r.hold(Key::LeftShift, false);
    r.hold(Key::Q);
    ASSERT_GE(r.until([&] { return r.bike().Wheelie > 30; }, 5), 0.0f);
    EXPECT_EQ(r.bike().keuliinyt, 1);
    // The frame pivots back about the rear axle by the wheelie angle.
    const float pitch = r.bike().mainparenttii->localEulerAngles().x;
    // The wheelie angle is positive while the frame's pitch about x is negative. A wheelie of 31
    // may read as a pitch of 329, which deltaAngle turns into -31.
    EXPECT_NEAR(math::deltaAngle(0, pitch), -r.bike().Wheelie, 0.5f);
    r.hold(Key::W, false);
    r.seconds(0.5f);
    // Read while the wheel is still up, because landing sets mytime back to zero. It may still
    // grow until the landing, so the record is checked as at least this much.
    const float distance = r.bike().mytime;
    EXPECT_GT(distance, 0.5f);
    r.hold(Key::Q, false);
    // Both conditions are awaited together: the angle has come down to 1 or less and the flag is
    // cleared. The coins and the record are read only after that.
    ASSERT_GE(r.until([&] { return r.bike().Wheelie <= 1 && r.bike().eturengasoliylhaal == 0; }, 5), 0.0f);
    const int paid = r.rt.prefs().getInt("coins");
    EXPECT_GT(paid, 0);
    EXPECT_GE(r.rt.prefs().getFloat("myrecord"), distance);
    EXPECT_EQ(r.bike().mytime, 0.0f);
    auto* coins = r.rt.scene().find("coins")->getComponent<Text>();
    // The label must show the stored sum, so the payment has to reach both the saved value and the
    // screen.
    EXPECT_EQ(coins->text, std::to_string(paid));
}

TEST(BicycleRide, AWheeliePastItsLimitEndsTheRide) {
    // The advertising and the services are declared before the ride, so they are destroyed after
    // it. The runtime holds a plain pointer to them for as long as it lives.
    AdService ads;
    ads.settings.cards = CardConsent::Yes; // the rider said yes when the first card asked
    Services services;
    services.ads = &ads;
    // Loading waits until the services are in the context, so that the scene's objects find them
    // from their first frame.
    BicycleRide r(content::kBicycleScene, false);
    r.rt.context().services = &services;
    r.load(content::kBicycleScene);
    ASSERT_TRUE(r.speedUp(12));
    r.hold(Key::Q);
    // Q is kept down with no correction, so the angle grows until the ride ends itself, seen as
    // time standing still.
    ASSERT_GE(r.until([&] { return r.rt.time().timeScale == 0; }, 10), 0.0f);
    EXPECT_EQ(r.menuAt(), (Vector3{0, 0, 0}));
    ASSERT_NE(r.rt.scene().find("interstitialad")->getComponent<game::mainosnayta>(), nullptr);
    EXPECT_EQ(ads.interstitialsShown(), 1) << "the game over asks the advertising service for its interstitial";
    // The removed objects are looked for one frame later, once their destruction has taken effect.
    r.rt.runFrames(1, 0.02);
    EXPECT_EQ(r.rt.scene().find("mopo"), nullptr);
    EXPECT_EQ(r.rt.scene().find("gameScenario"), nullptr);
    // Here the object itself stays in the scene and only its component is gone, unlike the two
    // above.
    EXPECT_EQ(r.rt.scene().find("camSwitcher")->getComponent<game::camSwitcher>(), nullptr);
    // The sponsor card is over the menu: Enter waits, and the Escape that closes the card is no
    // choice on the menu under it.
    r.hold(Key::Q, false);
    r.hold(Key::W, false);
    // Enter is pressed and let go in full while the card is up, so a menu that listened under the
    // card would already have started the ride again.
    r.hold(Key::Return);
    r.rt.runFrames(2, 0.02);
    r.hold(Key::Return, false);
    r.rt.runFrames(2, 0.02);
    EXPECT_EQ(r.menuAt(), (Vector3{0, 0, 0}));
    // Another 3.2 s of frames pass with game time stopped, and the card must still be there.
    // Otherwise the Escape below would reach the menu instead of the card.
    r.rt.runFrames(160, 0.02);
    ASSERT_NE(r.rt.scene().findObjectOfType<SponsorReel>(), nullptr);
    r.hold(Key::Escape);
    r.rt.runFrames(2, 0.02);
    r.hold(Key::Escape, false);
    r.rt.runFrames(3, 0.02);
    EXPECT_EQ(r.rt.scene().findObjectOfType<SponsorReel>(), nullptr);
    EXPECT_EQ(r.rt.scenes().activeIndex(), content::kBicycleScene) << "still on the end window";
    EXPECT_EQ(r.menuAt(), (Vector3{0, 0, 0}));
    // Ride again from the menu: the scene starts over with time running.
    r.hold(Key::Return);
    r.rt.runFrames(2, 0.02);
    r.hold(Key::Return, false);
    r.seconds(0.6f);
    EXPECT_EQ(r.rt.time().timeScale, 1.0f);
    EXPECT_NE(r.rt.scene().find("mopo"), nullptr);
    // The menu counts as open when its x is zero, so any other x means it has been moved out of
    // view again.
    EXPECT_NE(r.menuAt().x, 0.0f);
}

TEST(BicycleRide, AnObstacleThrowsTheRiderOffAndEndsTheRide) {
    BicycleRide r;
    // The first log across the path lies at z = 520.
    r.place({0, 0.4f, 500});
    // The bicycle is put down slightly above the path at rest; this gives it time to settle on its
    // wheels. It then has 20 units of run-up to the log.
    r.seconds(0.3f);
    ASSERT_TRUE(r.speedUp(15));
    ASSERT_GE(r.until([&] { return r.bike().crashed; }, 10), 0.0f);
    // The rider is off at once, as a ragdoll flying on; the menu follows.
    SceneObject* doll = r.rt.scene().find("char_ragDoll(Clone)");
    ASSERT_NE(doll, nullptr);
    // The seated figure is hidden at the hips, while its parent object stays active and can still
    // be found by name.
    EXPECT_FALSE(r.rt.scene().find("char_anim")->transform().find("root/Hips")->object().activeSelf());
    // The crash and the end of the ride are two separate moments. At the crash the menu is not
    // open yet; it has to follow within three seconds.
    EXPECT_FALSE(r.over());
    const Vector3 thrown = doll->transform().find("root/Hips")->position();
    // Jointed and limp: a dynamic body on each main bone, each held to its parent bone's.
    const auto bodies = doll->getComponentsInChildren<RigidBody>(true);
    EXPECT_EQ(bodies.size(), game::biker_logic_mecanim::kBones.size());
    for (auto* b : bodies) EXPECT_FALSE(b->isKinematic()) << b->object().name;
    // Bodies linked as a tree need one joint fewer than there are bodies: every bone hangs on its
    // parent, and the root bone has none.
    EXPECT_EQ(doll->getComponentsInChildren<Joint>(true).size(), bodies.size() - 1);
    const Transform* hips = doll->transform().find("root/Hips");
    const char* limbs[] = {"root/Hips/Spine/Chest/Neck/Head", "root/Hips/Spine/Chest/lShoulder/lArm/lForearm",
                           "root/Hips/Spine/Chest/rShoulder/rArm/rForearm", "root/Hips/lUpperLeg/lLeg",
                           "root/Hips/rUpperLeg/rLeg"};
    // Positions are taken in the space of the hips, so the flight and tumbling of the whole body
    // cancel out and only the movement of the limbs against it remains.
    auto pose = [&] {
        std::vector<Vector3> at;
        for (const char* l : limbs) at.push_back(hips->inverseTransformPoint(doll->transform().find(l)->position()));
        return at;
    };
    const std::vector<Vector3> seated = pose();
    ASSERT_GE(r.until([&] { return r.over(); }, 3), 0.0f);
    const Vector3 landed = doll->transform().find("root/Hips")->position();
    EXPECT_GT(Vector3::distance(thrown, landed), 0.5f) << "the ragdoll falls";
    const std::vector<Vector3> fallen = pose();
    // Keeps the largest shift among the five limb ends. One of them must move more than 0.05 to
    // prove the body limp, while each stays under 0.9 to prove it whole.
    float moved = 0;
    for (size_t i = 0; i < seated.size(); ++i) {
        moved = std::max(moved, Vector3::distance(seated[i], fallen[i]));
        // The joints hold: no part comes loose from the body.
        EXPECT_LT(Vector3::distance(seated[i], fallen[i]), 0.9f) << limbs[i];
    }
    EXPECT_GT(moved, 0.05f) << "the limbs swing about the hips";
    r.rt.runFrames(1, 0.02);
    EXPECT_EQ(r.rt.scene().find("mopo"), nullptr);
}

TEST(BicycleRide, EachStuntGivesItsForcesInItsOrderAndTime) {
    using K = game::StuntPush::Kind;
    // One expected push. The size carries the sign, since it is compared with the dot product of
    // the real push and dir; -14000 about right means a torque the other way round.
    struct Push {
        K kind;
        Vector3 dir; // the own axis, or the world one; pedal right axis for flips and hops
        float size;
        float wait; // seconds after the push before
    };
    // A routine's wait ends in the first frame at or past its time: up to one frame late.
    constexpr double kFrame = 0.021;
    struct Case {
        const char* stunt;
        std::vector<Push> pushes;
    };
    const Vector3 right{1, 0, 0}, up{0, 1, 0};
    // The waits add up along a row: the hop pushes at 0, 0.1 and 0.3 s, while the sideways shift
    // and the half turn both end at 0.5 s.
    const std::vector<Case> cases = {
        {"StuntBunnyHope",
         {{K::WorldForce, up, 60000, 0}, {K::WorldTorque, right, -14000, 0.1f}, {K::WorldTorque, right, 20000, 0.2f}}},
        {"StuntBunnyShiftRight",
         {{K::WorldForce, up, 45000, 0},
          {K::OwnTorque, right, -4000, 0.1f},
          {K::OwnTorque, up, 1000, 0.1f},
          {K::OwnForce, right, 24000, 0.1f},
          {K::OwnTorque, up, -3000, 0.2f}}},
        {"StuntTurnLeft180",
         {{K::OwnTorque, up, 10000, 0},
          {K::OwnTorque, up, 10000, 0.1f},
          {K::OwnTorque, up, 10000, 0.1f},
          {K::OwnTorque, up, 10000, 0.1f},
          {K::OwnTorque, up, 10000, 0.1f},
          {K::OwnTorque, up, 10000, 0.1f}}},
    };
    // Each stunt gets a new ride, because the table's world axes match the pedals' own only while
    // the bicycle is level and faces along +Z.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stunt);
        BicycleRide r;
        game::pedalControls& p = r.pedals();
        const int before = p.pushCount;
        const double t0 = r.rt.time().time();
        ASSERT_TRUE(p.startStunt(c.stunt));
        // Three times as long as the longest row, so the exact count below would also catch a push
        // too many.
        r.seconds(1.5f);
        ASSERT_EQ(p.pushCount - before, static_cast<int>(c.pushes.size()));
        for (size_t i = 0; i < c.pushes.size(); ++i) {
            // Pushes are looked up by their running number, so the first one of this stunt has the
            // number the counter showed before the start.
            const game::StuntPush& got = p.push(before + static_cast<int>(i));
            // The size may differ by two percent, for example 1200 on a push of 60000, which
            // leaves room for a frame that is not perfectly level.
            const Push& want = c.pushes[i];
            EXPECT_EQ(got.kind, want.kind) << i;
            // World pushes along the pedal assembly's axis: the bicycle stands level, heading +Z.
            EXPECT_NEAR(Vector3::dot(got.value, want.dir), want.size, std::fabs(want.size) * 0.02f) << i;
            // Each gap is measured from the real time of the push before, so late frames do not
            // add up. A wait of 0.1 s passes anywhere from 0.1 to 0.121 s.
            const double gap = got.at - (i == 0 ? t0 : p.push(before + static_cast<int>(i) - 1).at);
            EXPECT_GE(gap, want.wait - 1e-6) << i;
            EXPECT_LE(gap, want.wait + kFrame) << i;
        }
    }
    // The back flip: eleven pulls a tenth apart, the stunt flags up until 0.7 s after the last.
    BicycleRide r;
    game::pedalControls& p = r.pedals();
    const int before = p.pushCount;
    const double t0 = r.rt.time().time();
    r.hold(Key::N);
    r.rt.runFrames(1, 0.02);
    r.hold(Key::N, false);
    EXPECT_TRUE(p.stuntIsOn && p.inStunt);
    EXPECT_EQ(r.bike().CoM->localPosition().y, 0.0f) << "the weight goes up for the flip";
    // Ten gaps of 0.1 s, each up to a frame late, end between 1.0 and 1.2 s. All eleven pulls are
    // then done, but the 0.7 s that follow them are not.
    r.seconds(1.2f);
    ASSERT_EQ(p.pushCount - before, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(p.push(before + i).kind, K::WorldTorque);
        EXPECT_NEAR(p.push(before + i).value.x, -2500000.0f, 50000.0f) << "backwards about the pedals' right";
        const double gap = p.push(before + i).at - (i == 0 ? t0 : p.push(before + i - 1).at);
        // One more frame is allowed here than in the table above: up to 0.041 s for the first
        // pull, which waits for the key to be read, and 0.141 s for the others.
        EXPECT_LE(gap, (i == 0 ? 0.0 : 0.1) + 0.021 + 0.02) << i;
        EXPECT_GE(gap, i == 0 ? 0.0 : 0.1 - 1e-6) << i;
    }
    EXPECT_TRUE(p.stuntIsOn);
    // This brings the total to about 2.02 s, past the latest end of the flip: 1.2 s for the pulls
    // and 0.7 s after them.
    r.seconds(0.8f);
    EXPECT_FALSE(p.stuntIsOn || p.inStunt);
}

TEST(BicycleRide, TheBunnyHopLiftsTheBicycleOffTheGround) {
    BicycleRide r;
    ASSERT_TRUE(r.speedUp(15));
    // The height is taken at speed, just before the key, so that only the hop itself is measured.
    const float y0 = r.bikeObject()->transform().position().y;
    r.hold(Key::Space);
    r.rt.runFrames(1, 0.02);
    r.hold(Key::Space, false);
    float top = y0;
    // The height is sampled in each of 30 frames, 0.6 s in all, because a single reading could
    // miss the top of the jump.
    for (int i = 0; i < 30; ++i) {
        r.rt.runFrames(1, 0.02);
        top = std::max(top, r.bikeObject()->transform().position().y);
    }
    EXPECT_GT(top - y0, 0.2f);
    r.seconds(2);
    EXPECT_FALSE(r.bike().crashed);
    EXPECT_TRUE(r.bike().coll_rearWheel->isGrounded()) << "lands on its wheels";
}

TEST(BicycleRide, TheHoldStuntClearsAfterHalfASecondUnlessAFlipRuns) {
    BicycleRide r;
    game::pedalControls& p = r.pedals();
    ASSERT_TRUE(p.startStunt("StuntHoldForOneSecond"));
    EXPECT_TRUE(p.stuntIsOn);
    // The two waits bracket the half second: the flag is still up at 0.44 s and down at 0.54 s.
    r.seconds(0.44f);
    EXPECT_TRUE(p.stuntIsOn);
    r.seconds(0.1f);
    EXPECT_FALSE(p.stuntIsOn);
    ASSERT_TRUE(p.startStunt("StuntTurnLeft180"));
    // Both stunts use the same flag. When the hold's half second is over, it must leave the flag
    // up, because the turn started before it has not finished.
    ASSERT_TRUE(p.startStunt("StuntHoldForOneSecond"));
    r.seconds(0.6f);
    EXPECT_TRUE(p.stuntIsOn) << "the 180 turn is still running";
}

TEST(BicycleRide, AChargedJumpNeedsTheRearWheelOnTheGround) {
    BicycleRide r;
    r.hold(Key::J);
    r.seconds(0.6f);
    auto* bar = r.rt.scene().find("jumpslider")->getComponent<Slider>();
    // After 0.6 s of holding J the bar stands at exactly 100, so the jump below is made with a
    // full charge.
    EXPECT_EQ(bar->value(), 100.0f);
    const double y0 = r.bikeObject()->transform().position().y;
    // Letting go is what starts the jump, so the starting height is read before the key is
    // released.
    r.hold(Key::J, false);
    r.seconds(0.3f);
    EXPECT_EQ(r.bike().hyppasi, 1);
    EXPECT_GT(r.bikeObject()->transform().position().y, y0 + 0.15);
}

TEST(BicycleRide, AHiddenItemIsCountedOnceAndStaysFound) {
    BicycleRide r;
    r.place({0, 0.4f, 38});
    r.hold(Key::W);
    ASSERT_GE(r.until([&] { return r.rt.prefs().getInt("howmanyhiddenfound") > 0; }, 5), 0.0f);
    // The bicycle rides on for half a second after the find. The count must still be 1, so
    // touching the item cannot pay twice.
    r.seconds(0.5f);
    EXPECT_EQ(r.rt.prefs().getInt("howmanyhiddenfound"), 1);
    EXPECT_EQ(r.rt.prefs().getInt("hiddenfound1"), 1);
    EXPECT_EQ(r.rt.scene().find("hiddenitem1"), nullptr);
    bool shown = false;
    // The message is searched for among all the texts on the canvas, by its exact wording with the
    // count in it.
    for (Text* t : r.rt.scene().find("Canvas")->getComponentsInChildren<Text>())
        shown = shown || t->text == "Hidden item!  1/10";
    EXPECT_TRUE(shown);
    // The next ride has no item 1 and the count stays.
    r.load(content::kBicycleScene);
    EXPECT_EQ(r.rt.scene().findAny("hiddenitem1"), nullptr);
    EXPECT_NE(r.rt.scene().find("hiddenitem2"), nullptr);
    EXPECT_EQ(r.rt.prefs().getInt("howmanyhiddenfound"), 1);
}

TEST(BicycleRide, ThePondPutsTheBicycleBackAtTheStart) {
    BicycleRide r;
    r.place({-22, 0.4f, 186});
    r.hold(Key::W);
    // The bicycle starts at z = 186 facing +Z, so pedalling only takes z further up. A z below 50
    // can therefore only mean it was put back.
    ASSERT_GE(r.until([&] { return r.bikeObject()->transform().position().z < 50; }, 6), 0.0f);
    EXPECT_FALSE(r.bike().crashed);
}

TEST(BicycleRide, TheCameraFollowsBehindAndWidensWhilePedalling) {
    BicycleRide r;
    Camera* cam = r.rt.scene().find("Main Camera")->getComponent<Camera>();
    const float fov0 = cam->fieldOfView;
    r.hold(Key::W);
    r.hold(Key::LeftShift);
    r.seconds(3);
    EXPECT_GT(cam->fieldOfView, fov0 + 5);
    EXPECT_LE(cam->fieldOfView, 85.0f);
    const Vector3 bike = r.bikeObject()->transform().position();
    const Vector3 at = cam->transform().position();
    // The ride runs straight along +Z, so being behind the bicycle simply means a smaller z, here
    // by more than 2 units.
    EXPECT_LT(at.z, bike.z - 2);
    EXPECT_NEAR(at.y, bike.y + 1, 0.3f);
    EXPECT_NEAR(cam->transform().eulerAngles().x, 10, 0.5f);
    r.hold(Key::W, false);
    // Shift is still held, so the view must narrow because the pedalling stopped. Four seconds
    // need only bring it under 75, not all the way back.
    r.seconds(4);
    EXPECT_LT(cam->fieldOfView, 75.0f) << "drifts back toward 60";
}

TEST(BicycleRide, TheRiderPutsAFootDownAtAStandstillAndPedalsOnTheMove) {
    BicycleRide r;
    auto* rider = r.rt.scene().find("char_anim")->getComponent<game::biker_logic_mecanim>();
    r.seconds(0.5f);
    // The two weights trade places: at a standstill the foot is down and the right leg's pedal
    // weight is 0, and on the move it is the reverse.
    EXPECT_NEAR(rider->footDownWeight(), 1.0f, 0.05f);
    EXPECT_EQ(rider->IK_rightLegWeight, 0.0f);
    ASSERT_TRUE(r.speedUp(15));
    r.seconds(0.2f);
    EXPECT_EQ(rider->footDownWeight(), 0.0f);
    EXPECT_EQ(rider->IK_rightLegWeight, 1.0f);
    // The cranks turn with the speed.
    const Quaternion q0 = r.rt.scene().find("bicycle_pedals")->transform().localRotation();
    // The interval is kept short because the angle between two rotations never exceeds 180
    // degrees, and a full turn of the cranks would read as none.
    r.seconds(0.1f);
    EXPECT_GT(Quaternion::angle(q0, r.rt.scene().find("bicycle_pedals")->transform().localRotation()), 5.0f);
}

TEST(BicycleRide, TheUprightKeyPutsItBackOnItsWheelsAndTheRiderOnIt) {
    BicycleRide r;
    // The rider is thrown off by a direct call, which marks the bicycle as crashed without needing
    // a collision.
    r.rt.scene().find("char_anim")->getComponent<game::biker_logic_mecanim>()->createRagDoll();
    EXPECT_TRUE(r.bike().crashed);
    // Heading 30 and a lean of 80 lay it almost on its side. Standing it up must remove the lean
    // but keep the heading, which the checks below test separately.
    r.body().setRotation(Quaternion::euler(0, 30, 80));
    r.hold(Key::R);
    r.rt.runFrames(2, 0.02);
    r.hold(Key::R, false);
    r.seconds(0.5f);
    EXPECT_FALSE(r.bike().crashed);
    EXPECT_EQ(r.rt.scene().find("char_ragDoll(Clone)"), nullptr);
    EXPECT_TRUE(r.rt.scene().find("char_anim")->transform().find("root/Hips")->object().activeSelf());
    EXPECT_NEAR(r.bikeObject()->transform().eulerAngles().y, 30, 1);
    EXPECT_LT(std::fabs(math::deltaAngle(0, r.bikeObject()->transform().eulerAngles().z)), 3);
    EXPECT_FALSE(r.hub().restartBike) << "the request is served";
}

TEST(BicycleRide, TheFirstStartGreetsThePlayerOnceAndTheSecondMapRides) {
    BicycleRide r(content::kBicycleScene2);
    EXPECT_EQ(r.rt.prefs().getInt("tuto1"), 1);
    // Counts the greeting and the second hint together, so a result of 1 means exactly one of them
    // is on screen. rfind with position 0 matches only at the start of the text.
    auto hints = [&] {
        int n = 0;
        for (Text* t : r.rt.scene().find("Canvas")->getComponentsInChildren<Text>())
            n += t->text.rfind("Hello new player!", 0) == 0 || t->text.rfind("Hold W to pedal", 0) == 0;
        return n;
    };
    EXPECT_EQ(hints(), 1);
    auto shows = [&](const char* start) {
        for (Text* t : r.rt.scene().find("Canvas")->getComponentsInChildren<Text>())
            if (t->text.rfind(start, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(shows("Hello new player!"));
    // The fixture has already run 0.5 s, so this reaches 5.3 s, just past the change to the second
    // hint.
    r.seconds(4.8f);
    // The keys the player rides with, not the phone's ring and tilt.
    EXPECT_TRUE(shows("Hold W to pedal\nSteer with Left and Right")) << "the second hint five seconds on";
    ASSERT_TRUE(r.speedUp(20));
    // The same runtime loads the map again, so tuto1 is still set from the first start and neither
    // hint may appear.
    r.load(content::kBicycleScene2);
    EXPECT_EQ(hints(), 0);
}

} // namespace
} // namespace bicycletest
