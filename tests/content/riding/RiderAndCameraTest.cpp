// The rider's fall and pose and the ride camera's buttons, on the real bikes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeCamera.hpp"
#include "tests/content/riding/RealRide.hpp"

using namespace engine;
using riding::RealRide;

namespace {

// These helpers dereference what they find without a check, so they may only be used on a ride
// whose scene already holds the object and its component.
game::BikeAnimation& rider(RealRide& r) { return *r.rt.scene().findAny("Player")->getComponent<game::BikeAnimation>(); }
game::BikeCamera& camera(RealRide& r) { return *r.rt.scene().find("Main Camera")->getComponent<game::BikeCamera>(); }
SceneObject& menu(RealRide& r) { return *r.rt.scene().find("gamemenu"); }

// True only when every body under the player is free to move: a single kinematic part makes it
// false. Inactive or not, a limp rider is therefore all or nothing here.
bool ragdollOn(game::BikeAnimation& a) {
    auto bodies = a.player->getComponentsInChildren<RigidBody>(true);
    // With no bodies the loop below would run zero times and report a limp rider, so an empty list
    // has to count as off.
    if (bodies.empty()) return false;
    for (auto* b : bodies)
        if (b->isKinematic()) return false;
    return true;
}

} // namespace

// The fall is told twice by calling the handler directly. Between the calls the menu and the crash
// flag are put back by hand, which separates what happens on the first fall only from what happens
// on both.
TEST(Rider, AFallShowsTheMenuOnceAndTheRagdollEachTime) {
    RealRide r(1, 0);
    game::BikeAnimation& a = rider(r);
    EXPECT_FALSE(ragdollOn(a)) << "a seated rider's bones follow the animation";
    EXPECT_NE(a.transform().parent(), nullptr);
    a.kaatuunytt();
    EXPECT_EQ(a.transform().parent(), nullptr) << "the rider comes off the bike";
    EXPECT_TRUE(ragdollOn(a));
    EXPECT_FALSE(a.animator->enabled());
    EXPECT_TRUE(r.bike().live.crash);
    EXPECT_EQ(r.bike().live.ready, 0);
    EXPECT_TRUE(a.crashSound && a.crashSound->isPlaying());
    EXPECT_EQ(menu(r).transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(r.rt.scene().find("sound1")->getComponent<AudioSource>()->mute);

    // An x of 9990 is a marker: if the second fall showed the menu again, it would move back to
    // the origin and the check would see it. Clearing the crash flag does the same job for the
    // flag.
    menu(r).transform().setLocalPosition({9990, 0, 0});
    r.bike().live.crash = false;
    a.kaatuunytt();
    EXPECT_EQ(menu(r).transform().localPosition().x, 9990.0f) << "the menu comes once a ride";
    EXPECT_TRUE(r.bike().live.crash) << "the crash is set again";
    EXPECT_TRUE(ragdollOn(a));

    // After the rest time the bike is pushed upright once and the bones lie still.
    r.seconds(a.RestTime + 0.2f);
    // The second fall left the flag true and the test has not touched it since, so the ride itself
    // must have cleared it during the wait.
    EXPECT_FALSE(r.bike().live.crash);
    EXPECT_FALSE(ragdollOn(a));
}

// A headless ride that nobody watches leaves the rider's bones unposed. It must still end on the
// state of a ride that poses them every frame, as a window does: through a trick, which takes the
// bones over from the animation, and a fall, whose jointed body starts from the animated pose.
TEST(Rider, AnUnposedRideEndsOnTheStateOfOnePosedEveryFrame) {
    struct End {
        std::uint64_t riding, trick, fallen; // state hashes along the way
        Vector3 hand, foot;                  // where the fall has thrown them
        bool posedWhileRiding;
    };
    // Runs one scripted ride from scratch and returns its marks. Both variants get the same keys,
    // times and trick, so the pose option is the only thing that can make their results differ.
    auto ride = [](bool posed, bool trick) {
        RealRide r(1, 0, 1.5f, {.poseUnseen = posed});
        Transform& fore = r.rt.scene().findAny(" L ForeArm")->transform();
        // Taken before the throttle goes on, as the baseline that tells later whether the
        // animation has turned this bone.
        const Quaternion built = fore.localRotation();
        r.hold(Key::D);
        r.seconds(3);
        // Value-initialised, so the trick hash stays 0 in a ride without a trick and compares
        // equal on both sides.
        End end{};
        // Has to be read before the trick and the fall, since both move the bones whether the ride
        // is posed or not.
        end.posedWhileRiding = Quaternion::angle(fore.localRotation(), built) > 1.0f;
        end.riding = r.rt.physics().stateHash();
        if (trick) {
            game::BikeControl& b = r.bike();
            for (const char* button : {"3", "2"}) b.createstuntnew(button); // Hand up
            // Confirms that the two buttons really started a trick; otherwise the trick case would
            // only repeat the plain ride.
            EXPECT_EQ(b.stunts().stunt, 1);
            r.seconds(1);
            end.trick = r.rt.physics().stateHash();
        }
        rider(r).kaatuunytt();
        r.seconds(1.5f);
        end.fallen = r.rt.physics().stateHash();
        end.hand = r.rt.scene().findAny(" L Hand")->transform().position();
        end.foot = r.rt.scene().findAny(" R Foot")->transform().position();
        return end;
    };
    for (bool trick : {false, true}) {
        SCOPED_TRACE(trick ? "a fall in the middle of a trick" : "a fall from the ride");
        const End posed = ride(true, trick), unposed = ride(false, trick);
        // These two checks guard the comparison: if both rides were posed, or neither, the equal
        // hashes below would prove nothing.
        EXPECT_TRUE(posed.posedWhileRiding);
        EXPECT_FALSE(unposed.posedWhileRiding) << "nobody sees the bones: the pose is left undone";
        // Hashes allow no tolerance, so the two simulations have to agree exactly at each mark.
        // Comparing at three moments also shows in which phase they first part.
        EXPECT_EQ(unposed.riding, posed.riding);
        EXPECT_EQ(unposed.trick, posed.trick);
        EXPECT_EQ(unposed.fallen, posed.fallen);
        EXPECT_EQ(unposed.hand, posed.hand);
        EXPECT_EQ(unposed.foot, posed.foot);
    }
}

// Thrown at speed, the rider falls as a jointed body: every part is its own body, the joints
// keep the parts together, the limbs swing against each other, and it comes to lie on the road.
TEST(Rider, AThrownRiderFallsLimpOnJointsAndLiesStillAfterTheRest) {
    RealRide r(1, 0);
    r.hold(Key::D);
    // A negative result stops the test here, because the checks below are about a rider thrown at
    // speed.
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 50; }, 20), 0);
    game::BikeAnimation& a = rider(r);
    auto bodies = a.player->getComponentsInChildren<RigidBody>(true);
    ASSERT_EQ(bodies.size(), 11u) << "pelvis, spine, head, two upper and lower arms and legs";
    struct Link {
        Transform* child;
        Transform* parent;
        // Recorded while seated and used as the fixed point where the joint should keep holding
        // the child.
        Vector3 at; // the child's origin in its parent's space, seated
    };
    std::vector<Link> links;
    // Only a body whose direct parent also carries a body makes a link. The root part has no such
    // parent, so 11 bodies give 10 links. This must run before the fall, while the local positions
    // are still the seated ones.
    for (auto* b : bodies)
        if (Transform* up = b->transform().parent(); up && up->object().getComponent<RigidBody>())
            links.push_back({&b->transform(), up, b->transform().localPosition()});
    ASSERT_EQ(links.size(), 10u);
    Transform* fore = &r.rt.scene().findAny(" L ForeArm")->transform();
    Transform* thigh = &r.rt.scene().findAny(" R Thigh")->transform();
    const Quaternion elbowSeated = fore->localRotation(), hipSeated = thigh->localRotation();

    a.kaatuunytt();
    ASSERT_TRUE(ragdollOn(a));
    // Seated, the legs start about the bike's frame: those parts fall clear before they collide.
    EXPECT_GT(a.partsHeldBack(), 0);
    float elbowMost = 0, hipMost = 0, worstGap = 0, firstStepsGap = 0;
    int clearAfter = -1;
    // 150 steps of 0.02 s follow the first three seconds of the fall.
    for (int i = 0; i < 150; ++i) {
        r.seconds(0.02f);
        for (const Link& l : links) {
            // The parent's present position and rotation carry the seated point to where the child
            // ought to be, so the distance is how far the joint has opened. If that point has
            // moved to x = 5.00 and the child is at 5.02, the gap is 0.02 m, however far both have
            // flown.
            const float gap = (l.child->position() - l.parent->transformPoint(l.at)).magnitude();
            worstGap = std::max(worstGap, gap);
            // The first ten steps, 0.2 s, are kept apart because they have the stricter limit:
            // 0.05 m against 0.08 m for the whole fall.
            if (i < 10) firstStepsGap = std::max(firstStepsGap, gap);
        }
        // Keeps only the first step after which nothing is held back, counted from 1. If that
        // never happens the value stays -1 and fails the lower bound below.
        if (clearAfter < 0 && a.partsHeldBack() == 0) clearAfter = i + 1;
        // The largest angle over the whole fall is kept, since a limb may have swung back by the
        // last step.
        elbowMost = std::max(elbowMost, Quaternion::angle(fore->localRotation(), elbowSeated));
        hipMost = std::max(hipMost, Quaternion::angle(thigh->localRotation(), hipSeated));
    }
    // A leg pushed out of the frame at once tore its joints 0.14 m apart; loose parts would be
    // metres apart.
    EXPECT_LT(firstStepsGap, 0.05f) << "the parts leave the seat on their joints";
    EXPECT_LT(worstGap, 0.08f) << "the joints hold the parts together";
    EXPECT_GE(clearAfter, 1);
    EXPECT_LE(clearAfter, game::Ragdoll::kClearSteps) << "every part collides again within half a second";
    EXPECT_GT(elbowMost, 5.0f) << "the arm swings at the elbow";
    EXPECT_GT(hipMost, 5.0f) << "the leg swings at the hip";
    EXPECT_LE(elbowMost, 95.0f) << "within the elbow's 70 degrees, give or take the limit's give";
    // On the road, not through it: the pelvis lies within a metre above it.
    Vector3 pelvis = r.rt.scene().findAny(" Pelvis")->transform().position();
    RaycastHit hit;
    // The ray starts 3 m above the pelvis and is 10 m long, so it finds a road down to 7 m below
    // it, and still finds one that the pelvis has sunk a little into.
    ASSERT_TRUE(r.rt.physics().raycast(pelvis + Vector3{0, 3, 0}, Vector3::down(), hit, 10.0f,
                                       {&r.rt.scene().findAny("Player")->transform()}));
    EXPECT_LT(pelvis.y - hit.point.y, 1.0f);
    EXPECT_GT(pelvis.y - hit.point.y, -0.05f);
    // After the rest the parts are kinematic again, where they lie.
    r.seconds(a.RestTime);
    EXPECT_FALSE(ragdollOn(a));
    Vector3 lying = r.rt.scene().findAny(" Pelvis")->transform().position();
    r.seconds(1);
    EXPECT_LT((r.rt.scene().findAny(" Pelvis")->transform().position() - lying).magnitude(), 1e-3f);
}

TEST(Rider, AFinishPlaysTheFanfareAndKeepsTheSoundPlayerOn) {
    RealRide r(1, 0);
    game::BikeAnimation& a = rider(r);
    auto* sound = r.rt.scene().find("sound1")->getComponent<AudioSource>();
    // The finish is told directly, without riding there. Unlike a fall, it must leave the shared
    // sound player unmuted, or the fanfare would play unheard.
    a.maaliin1();
    EXPECT_EQ(a.isgoal, 1);
    EXPECT_FALSE(sound->mute);
    EXPECT_TRUE(sound->isPlaying()) << "one of the record fanfares";
    EXPECT_FALSE(a.crashSound->isPlaying());
}

TEST(Rider, TheLeftFootIsPinnedToItsPegOnlyAboveThirtyKmh) {
    RealRide r(1, 8);
    game::BikeAnimation& a = rider(r);
    Transform* foot = a.player->transform().findInDescendants(" L Foot");
    Transform* peg = r.rt.scene().find("mopo")->transform().findInDescendants("Leftfootback");
    ASSERT_TRUE(foot && peg);
    // Has to be measured before the throttle is held, while the bike still stands.
    float slow = Vector3::distance(foot->position(), peg->position());
    r.hold(Key::D);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 45; }, 15), 0);
    r.seconds(0.1f);
    float fast = Vector3::distance(foot->position(), peg->position());
    EXPECT_LT(fast, 0.03f) << "on the peg";
    // The two distances are compared with each other: with the foot 0.02 m from the peg at speed,
    // it must have been more than 0.07 m away at rest. A foot that is always pinned fails this.
    EXPECT_GT(slow, fast + 0.05f) << "at a standstill the animation puts the foot down";
}

TEST(BikeCamera, SpeedTextTruncatesAndTheCameraFramesTheBikeAheadAtSpeed) {
    RealRide r(1, 8);
    game::BikeCamera& cam = camera(r);
    Camera* lens = cam.object().getComponent<Camera>();
    ASSERT_NE(lens, nullptr);
    Renderer* screen = cam.context().renderer;
    ASSERT_NE(screen, nullptr);
    // Looks up the bike and projects it anew on each call, because both it and the camera move.
    // The result is in pixels; dividing x by the screen width gives the share of the width used
    // below.
    auto bikeOnScreen = [&] {
        Vector3 bike = r.rt.scene().find("mopo")->transform().position();
        return lens->worldToScreenPoint(bike, screen->width(), screen->height());
    };
    float restX = bikeOnScreen().x / static_cast<float>(screen->width());
    EXPECT_GT(restX, 0.38f) << "standing, the bike is left of the middle";
    EXPECT_LT(restX, 0.45f);
    EXPECT_NEAR(lens->fieldOfView, 50.0f, 1.0f);
    r.hold(Key::D);
    for (int i = 0; i < 12; ++i) {
        r.seconds(0.5f);
        Text* t = cam.bikeUI.speedText.get();
        ASSERT_NE(t, nullptr);
        // The cast drops the fraction instead of rounding: at 87.9 the text must read 87.
        EXPECT_EQ(t->text, std::to_string(static_cast<int>(r.bike().drive().speed)));
        Vector3 bike = r.rt.scene().find("mopo")->transform().position();
        Vector3 c = cam.transform().position();
        // The sideways distance is held to a millimetre at every speed; the framing may only shift
        // along the road, in height and in the lens.
        EXPECT_NEAR(c.z - bike.z, -cam.framing.side, 1e-3f) << "beside the line of travel";
        Vector3 s = bikeOnScreen();
        EXPECT_GT(s.x, 0) << "on screen";
        EXPECT_LT(s.x, static_cast<float>(screen->width()));
        EXPECT_GT(s.y, 0);
        EXPECT_LT(s.y, static_cast<float>(screen->height()));
    }
    // Without full speed and a nearly complete speed share, the numbers below would describe a
    // framing still on its way.
    ASSERT_GT(r.bike().drive().speed, cam.framing.fullSpeed) << "the bike got up to speed";
    ASSERT_GT(cam.speedShare, 0.9f) << "and the framing with it";
    float fastX = bikeOnScreen().x / static_cast<float>(screen->width());
    EXPECT_GE(fastX, 0.35f);
    EXPECT_LE(fastX, 0.40f) << "at speed the camera looks ahead";
    // The allowed ranges at rest and at speed overlap between 0.38 and 0.40, so this check is what
    // proves that the bike really moved left on the screen.
    EXPECT_LT(fastX, restX - 0.02f);
    EXPECT_GT(lens->fieldOfView, 53.0f) << "and widens";
}

TEST(BikeCamera, AHardLandingShakesShortlyAndNoMoreThanTheCap) {
    RealRide r(1, 0);
    game::BikeCamera& cam = camera(r);
    const float cap = cam.framing.shakeCap;
    EXPECT_EQ(game::BikeCamera::shakeFor(3.0f, cap), 0.0f) << "a bump in the road is no landing";
    EXPECT_GT(game::BikeCamera::shakeFor(7.0f, cap), game::BikeCamera::shakeFor(5.0f, cap)) << "scaled by impact";
    EXPECT_EQ(game::BikeCamera::shakeFor(60.0f, cap), cap);

    r.seconds(0.5f);
    // The camera is measured relative to the bike, so that movement they share does not count as
    // shake.
    Vector3 still = cam.transform().position() - r.rt.scene().find("mopo")->transform().position();
    cam.kick(10.0f);
    // Read before any time passes, while the shake still has the strength the kick gave it.
    EXPECT_EQ(cam.shake, cap) << "capped";
    float most = 0;
    for (int i = 0; i < 10; ++i) {
        r.seconds(0.02f);
        Vector3 now = cam.transform().position() - r.rt.scene().find("mopo")->transform().position();
        // The shake swings about the resting view, so the largest distance over 0.2 s is taken
        // instead of a single sample.
        most = std::max(most, (now - still).magnitude());
        EXPECT_LE(cam.shakeOffset().magnitude(), cap + 1e-5f);
    }
    EXPECT_GT(most, 0.01f) << "the view jolts";
    r.seconds(cam.framing.shakeTime + 0.05f);
    EXPECT_EQ(cam.shake, 0.0f) << "and settles";
    EXPECT_EQ(cam.shakeOffset(), (Vector3{}));
}

TEST(BikeCamera, AFallIsFollowedAndTheRiderStaysInView) {
    RealRide r(1, 8);
    game::BikeCamera& cam = camera(r);
    Camera* lens = cam.object().getComponent<Camera>();
    Renderer* screen = cam.context().renderer;
    r.hold(Key::D);
    r.seconds(3.0f);
    rider(r).kaatuunytt();
    r.hold(Key::D, false);
    SceneObject* player = r.rt.scene().findAny("Player");
    ASSERT_NE(player, nullptr);
    Vector3 last = cam.transform().position();
    float biggestStep = 0;
    // Ends when the crash flag is cleared, or after 100 steps, which is 2 s. The camera's return
    // to the upright bike is not covered.
    for (int i = 0; i < 100 && r.bike().live.crash; ++i) {
        r.seconds(0.02f);
        Vector3 now = cam.transform().position();
        // A metre in a step of 0.02 s is 50 m/s, so following the fall stays under the limit while
        // a sudden jump goes over it.
        biggestStep = std::max(biggestStep, (now - last).magnitude());
        last = now;
        Vector3 s = lens->worldToScreenPoint(player->transform().position(), screen->width(), screen->height());
        // Depth is checked as well, because a point behind the camera can still project to an x
        // inside the screen.
        EXPECT_GT(s.z, 0) << "in front of the camera, step " << i;
        EXPECT_GT(s.x, 0) << "step " << i;
        EXPECT_LT(s.x, static_cast<float>(screen->width())) << "step " << i;
    }
    EXPECT_LT(biggestStep, 1.0f) << "no jump cuts";
}

TEST(BikeCamera, ABikeResetIsTakenOnceInTwoSeconds) {
    RealRide r(1, 0);
    game::BikeCamera& cam = camera(r);
    cam.RestBike();
    EXPECT_FLOAT_EQ(cam.restTime, 2.0f);
    r.seconds(0.1f);
    EXPECT_GT(r.body().velocity().y, 1.0f) << "pushed up";
    r.seconds(1.0f);
    // About 0.9 s should be left after 1.1 s of the two. The second call must not change that;
    // another 1.2 s uses it up, and the third call starts again at 2.
    float left = cam.restTime;
    cam.RestBike();
    EXPECT_FLOAT_EQ(cam.restTime, left) << "too soon: ignored";
    r.seconds(1.2f);
    cam.RestBike();
    EXPECT_FLOAT_EQ(cam.restTime, 2.0f);
}

TEST(BikeCamera, ATrickButtonBeforeTheBikeExistsLooksForItAgain) {
    // The short third argument lets the test in before the camera has found its bike, which the
    // next check confirms.
    RealRide r(1, 0, 0.1f);
    game::BikeCamera& cam = camera(r);
    EXPECT_FALSE(cam.target);
    r.seconds(0.5f);
    // Counted just before the calls, so that each of the two presses accounts for exactly one new
    // routine.
    int before = r.rt.scene().routines().running();
    cam.BikeStuntnew("3"); // no bike known yet: the look-up starts over instead of failing
    cam.BikeStunt();
    EXPECT_EQ(r.rt.scene().routines().running(), before + 2);
    r.seconds(1.5f);
    EXPECT_TRUE(cam.target);
    EXPECT_TRUE(cam.bikeScript);
}

// When the level's clock runs out the fall is told again every frame while the bike rolls on:
// the rider is pushed off once, lands on the road and, lying still, rests on his joints.
TEST(Rider, OutOfTimeTheRiderIsThrownOnceAndComesToRestOnTheRoad) {
    RealRide r(1, 0);
    r.hold(Key::D);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 50; }, 20), 0);
    r.hold(Key::D, false);
    // Only the clock is set to zero; the test never calls the fall itself, so the ride has to
    // notice and throw the rider.
    r.bike().level.haastetimer = 0;
    game::BikeAnimation& a = rider(r);
    auto bodies = a.player->getComponentsInChildren<RigidBody>(true);
    ASSERT_FALSE(bodies.empty());
    float fastest = 0;
    for (int i = 0; i < 600; ++i) {
        r.seconds(0.02f);
        for (auto* b : bodies) fastest = std::max(fastest, b->velocity().magnitude());
    }
    EXPECT_TRUE(ragdollOn(a)) << "out of time, the rider stays down";
    // 50 km/h is about 14 m/s, so one push stays well under 40, while a push repeated through
    // these 12 s would add up.
    EXPECT_LT(fastest, 40.0f) << "thrown once, not pushed on every frame";
    // The bike's height stands in for the road's, hence the wide margin of 3 m for each part.
    const float road = r.body().position().y;
    for (auto* b : bodies) {
        EXPECT_TRUE(b->isResting()) << b->object().name;
        EXPECT_NEAR(b->position().y, road, 3.0f) << b->object().name << " lies on the road";
    }
}
