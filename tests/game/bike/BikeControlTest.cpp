/*
 * Checks the bike controller inside a running engine world on the fixture's flat street, from the
 * colliders made at creation to gears, wheelies, endos, crashes, drifts and the HUD. A test builds
 * a Ride, feeds it through the bike's input and the tilt reader, and advances it in steps of 0.02
 * s, so 50 steps are one second. Results are read from the bike's drive, stunt and lookup state
 * and from the counters of the fake rider and sound player. Where riding into a state would take
 * long or be inexact, writableDrive sets it directly. Tests that need the rider first run past the
 * start-up routine, which takes about a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BikeControlFixture.hpp"
#include "engine/core/Math.hpp"
#include "game/progress/BikeBuild.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

using namespace bikefixture;
using engine::BodyLocks;

// -- creation and start -----------------------------------------------------------------------------

TEST(BikeControlTest, CreationBuildsBothWheelCollidersOnTheCentrePlane) {
    // The test takes no step of its own, so the checks below see the bike as creation left it,
    // before any riding.
    Ride ride;
    game::BikeControl& b = ride.bike();
    EXPECT_FALSE(b.drive().NeutralGear);
    EXPECT_NEAR(b.drive().keulakulma, 336.0f, 0.01f); // -24 read back in 0..360
    ASSERT_NE(b.body().wheels[0].collider, nullptr);
    ASSERT_NE(b.body().wheels[1].collider, nullptr);
    EXPECT_EQ(b.body().wheels[0].collider->object().name, "WheelFrontWheelCollider");
    EXPECT_EQ(b.body().wheels[1].collider->object().name, "WheelBackWheelCollider");
    EXPECT_FALSE(b.body().wheels[0].drive);
    EXPECT_TRUE(b.body().wheels[1].drive);
    EXPECT_EQ(b.body().wheels[0].maxSteer, 35);
    EXPECT_EQ(b.body().wheels[1].maxSteer, 0);
    EXPECT_FLOAT_EQ(b.bikeSetting.stiffness, 1.2f);
    for (const game::WheelComponent& w : b.body().wheels) {
        const engine::WheelCollider& c = *w.collider;
        EXPECT_EQ(&c.transform().parent()->object(), &b.object());
        // The colliders hang directly under the bike at x = 0, so neither wheel has a sideways
        // lever arm, while their height still matches the visible wheel.
        EXPECT_FLOAT_EQ(c.transform().localPosition().x, 0.0f);
        EXPECT_NEAR(c.transform().position().y, w.wheel->position().y, 1e-4f);
        EXPECT_FLOAT_EQ(c.suspensionDistance, 0.5f);
        EXPECT_FLOAT_EQ(c.suspensionSpring.spring, 350000);
        EXPECT_FLOAT_EQ(c.suspensionSpring.damper, 45000);
        EXPECT_FLOAT_EQ(c.suspensionSpring.targetPosition, 0.9f);
        EXPECT_FLOAT_EQ(c.radius, 0.3f);
        EXPECT_FLOAT_EQ(c.mass, 1000);
        EXPECT_FLOAT_EQ(c.forwardFriction.asymptoteValue, 0.5f);
        EXPECT_FLOAT_EQ(c.forwardFriction.extremumSlip, 0.4f);
        EXPECT_FLOAT_EQ(c.forwardFriction.asymptoteSlip, 0.8f);
        EXPECT_FLOAT_EQ(c.sidewaysFriction.asymptoteValue, 0.75f);
        EXPECT_FLOAT_EQ(c.sidewaysFriction.extremumSlip, 0.2f);
        EXPECT_FLOAT_EQ(c.sidewaysFriction.asymptoteSlip, 0.5f);
        EXPECT_FLOAT_EQ(c.sidewaysFriction.stiffness, 1.2f);
        // The fixture places both axles 0.3 below the bike's origin, with the wheels at the axle
        // centres.
        EXPECT_NEAR(w.startPos.y, -0.3f, 1e-5f);
    }
}

TEST(BikeControlTest, StartReadsThePerformanceValuesFromTheStore) {
    Ride ride;
    // Start runs within this first step; until then the values from the store are not on the bike.
    ride.steps(1);
    game::BikeControl& b = ride.bike();
    EXPECT_EQ(b.performance.acc, 60);
    EXPECT_EQ(b.performance.speedarvo, 100);
    EXPECT_EQ(b.performance.maxspeed, 100);
    EXPECT_FLOAT_EQ(b.bikeSetting.LimitForwardSpeed, 100);
    EXPECT_FLOAT_EQ(b.bikeSetting.speedWheelie, 50);
    EXPECT_FLOAT_EQ(b.bikeSetting.speedWheelie2, 50);
    // One stored value, arvoacc = 60, feeds both the power and the shift power, and the reload
    // below must change the two together.
    EXPECT_FLOAT_EQ(b.bikeSetting.bikePower, 60);
    EXPECT_FLOAT_EQ(b.bikeSetting.shiftPower, 60);
    EXPECT_EQ(b.performance.grip, 100);
    EXPECT_EQ(b.level.maa, 1);
    EXPECT_EQ(b.level.mopo, 1);
    EXPECT_EQ(ride.harness.prefs().getInt("playedthegame"), 1);

    // laskearvoo is reachable by name and takes changed values.
    ride.harness.prefs().setInt("arvoacc", 75);
    ride.harness.prefs().setInt("arvogrip", 20);
    b.object().sendMessage("laskearvoo");
    EXPECT_FLOAT_EQ(b.bikeSetting.bikePower, 75);
    EXPECT_FLOAT_EQ(b.bikeSetting.shiftPower, 75);
    EXPECT_EQ(b.performance.grip, 20);
}

// The stored values are the bike's base; its parts, tuning and upgrades are ridden on top, and
// a bike past the garage's own (the test drive's) rides what was stored.
TEST(BikeControlTest, StartRidesTheBikeAsBuilt) {
    for (int bike : {1, 17}) {
        Ride ride;
        engine::Store& p = ride.harness.prefs();
        // These writes must come before the first step, because that is when start reads the
        // store. Bike 1 and bike 17 get the same rows, so only the bike number makes the
        // difference.
        p.setInt("mopo", bike);
        for (const char* row : {"motor", "rpm", "turbo"}) p.setInt("mopo" + std::to_string(bike) + row, 10);
        p.setFloat(std::to_string(bike) + "airamount", 1.2f);
        ride.steps(1);
        game::BikeControl& b = ride.bike();
        const game::bikebuild::RideValues v = game::bikebuild::rideValues(p, bike);
        EXPECT_EQ(b.performance.speedarvo, v.speed);
        EXPECT_FLOAT_EQ(b.bikeSetting.LimitForwardSpeed, static_cast<float>(v.speed));
        EXPECT_EQ(b.performance.acc, v.acc);
        EXPECT_FLOAT_EQ(b.bikeSetting.bikePower, static_cast<float>(v.acc));
        EXPECT_EQ(b.performance.grip, v.grip);
        // Bike 17 keeps the plain stored 100, 60 and 100 although its rows are filled in as well.
        if (bike == 17) {
            EXPECT_EQ(b.performance.speedarvo, 100);
            EXPECT_EQ(b.performance.acc, 60);
            EXPECT_EQ(b.performance.grip, 100);
        } else {
            EXPECT_GT(b.performance.speedarvo, 100);
            EXPECT_GT(b.performance.acc, 60);
            EXPECT_LT(b.performance.grip, 100) << "soft tyres grip less";
        }
    }
}

TEST(BikeControlTest, MissingMultipliersCountAsOne) {
    struct Case {
        bool stored;
        int value;
        int expected;
    };
    // A missing key and a stored 0 both have to become 1, since a multiplier of 0 would wipe out
    // every payout. The value 2 shows that a real multiplier passes through unchanged.
    for (Case c : {Case{false, 0, 1}, Case{true, 0, 1}, Case{true, 1, 1}, Case{true, 2, 2}}) {
        Options o;
        o.storeMultipliers = c.stored;
        o.coinskerroin = c.value;
        Ride ride(o);
        ride.steps(1);
        EXPECT_EQ(ride.bike().level.coinskerroin, c.expected) << "stored " << c.stored << " value " << c.value;
        EXPECT_EQ(ride.bike().level.expkerroin, c.expected) << "stored " << c.stored << " value " << c.value;
    }
}

TEST(BikeControlTest, StartUpRoutineFindsRiderAndBikePointsAfterOneSecond) {
    Ride ride;
    // 40 steps are 0.8 s, still short of the one-second wait; the 15 after them bring the total to
    // 1.1 s.
    ride.steps(40);
    game::BikeControl& b = ride.bike();
    EXPECT_EQ(b.live.ready, 0);
    EXPECT_FALSE(b.found().playerr);
    ride.steps(15);
    EXPECT_EQ(b.live.ready, 1);
    ASSERT_TRUE(b.found().playerr);
    EXPECT_EQ(b.found().playerr->name, "Player");
    ASSERT_TRUE(b.found().stuntosa1);
    EXPECT_EQ(b.found().stuntosa1->name, " R Thigh");
    ASSERT_TRUE(b.found().stuntosa8);
    EXPECT_EQ(b.found().stuntosa8->name, " Pelvis");
    EXPECT_TRUE(b.found().lefthandle && b.found().righthandle && b.found().takajalkatappi1 &&
                b.found().takajalkatappi2 && b.found().takapenkkipaikka);
    EXPECT_TRUE(b.found().tuli);
    ASSERT_TRUE(b.found().wheelbackkipaikka);
    EXPECT_EQ(b.found().wheelbackkipaikka->name, "WheelBackWheelCollider");
    // Once live, the rear wheel mesh rides on its collider object.
    ride.steps(1);
    EXPECT_EQ(b.found().wheelbackkii->transform().parent(), &b.found().wheelbackkipaikka->transform());
}

TEST(BikeControlTest, AMissingSceneLeavesEveryLookupWithoutEffect) {
    Options o;
    o.withSceneObjects = false;
    // The limit is raised so that the wheelie of 110 set further down is not clamped away before
    // it can scrape.
    o.maxWheelie = 130;
    Ride ride(o);
    game::BikeControl& b = ride.bike();
    b.input.accelFwd = 1;
    ride.steps(200);
    EXPECT_EQ(b.live.ready, 1);
    EXPECT_FALSE(b.found().playerr);
    EXPECT_FALSE(b.found().cameraa);
    EXPECT_FALSE(b.found().sound1);
    EXPECT_GT(b.drive().speed, 10);
    // A tail scrape and an overturn with nobody to fall: the bike goes on.
    b.level.keulii = 1;
    writableDrive(b).Wheelie = 110;
    writableDrive(b).Endo = -95;
    // More than the thirty scraping steps that throw a rider off when there is one.
    ride.steps(40);
    EXPECT_FALSE(b.live.crash);
    // A shift with no flame holder and no sound player still changes gear.
    writableDrive(b).shiftDelay = 0;
    writableDrive(b).currentGear = 2;
    b.ShiftDown();
    EXPECT_EQ(b.drive().currentGear, 1);
    EXPECT_FLOAT_EQ(b.drive().shiftTime, 1.0f);
}

// -- constraints by level ---------------------------------------------------------------------------

TEST(BikeControlTest, LevelsRunAlongXAndLevelThousandAlongZ) {
    // Level 1 locks Z and leaves X free to ride along; level 1000 does the opposite. Both leave
    // rotation about X unlocked, and both lock the other two axes.
    struct Case {
        int maa;
        BodyLocks constraints;
        bool alongZ;
    };
    using C = BodyLocks;
    for (Case c : {Case{1, C::FreezePositionZ | C::FreezeRotationY | C::FreezeRotationZ, false},
                   Case{1000, C::FreezePositionX | C::FreezeRotationY | C::FreezeRotationZ, true}}) {
        Options o;
        o.maa = c.maa;
        Ride ride(o);
        ride.steps(1);
        EXPECT_EQ(ride.body().constraints(), c.constraints) << "level " << c.maa;
        // The fixture builds the bike turned by 90 degrees to face X. On this level start has to
        // turn it back to no rotation, so that forward is Z.
        if (c.alongZ) {
            EXPECT_NEAR(engine::Quaternion::angle(ride.bike().transform().localRotation(), {}), 0.0f, 0.01f);
        }
        Vector3 from = ride.bike().transform().position();
        ride.bike().input.accelFwd = 1;
        // Five seconds at full throttle. Movement along the locked axis must stay within a
        // millimetre.
        ride.steps(250);
        Vector3 d = ride.bike().transform().position() - from;
        if (c.alongZ) {
            EXPECT_GT(d.z, 20) << "level " << c.maa;
            EXPECT_NEAR(d.x, 0, 1e-3f) << "level " << c.maa;
        } else {
            EXPECT_GT(d.x, 20) << "level " << c.maa;
            EXPECT_NEAR(d.z, 0, 1e-3f) << "level " << c.maa;
        }
    }
}

// -- engine and gears -------------------------------------------------------------------------------

TEST(BikeControlTest, FullThrottleFromStandstillShiftsUpThroughTheGears) {
    Ride ride;
    game::BikeControl& b = ride.bike();
    b.input.accelFwd = 1;
    int gear = b.drive().currentGear;
    int highest = gear;
    float topSpeed = 0;
    // 2000 steps are 40 seconds, long enough to work through the gears and reach top speed.
    for (int i = 0; i < 50 * 40; ++i) {
        ride.steps(1);
        ASSERT_LE(b.drive().motorRPM, 5500.0f);
        // One gear at a time, never down while the throttle is held on the flat.
        ASSERT_TRUE(b.drive().currentGear == gear || b.drive().currentGear == gear + 1) << "step " << i;
        gear = b.drive().currentGear;
        highest = std::max(highest, gear);
        topSpeed = std::max(topSpeed, b.drive().speed);
        ASSERT_FALSE(b.drive().brake);
        // The default grip of 100 is too high for a throttle drift, so this must stay 0 from
        // standstill to top speed.
        ASSERT_EQ(b.drive().suttaa, 0);
    }
    EXPECT_GE(highest, 3);
    EXPECT_GT(topSpeed, 80);
    // The stored speed limit is 100; the margin allows a small overshoot but not a limit that is
    // ignored.
    EXPECT_LT(topSpeed, 110);
    EXPECT_EQ(ride.rider()->falls, 0);
}

TEST(BikeControlTest, EngineSpeedAboveTheLimitFallsBackTo5200) {
    Ride ride;
    ride.steps(5);
    // 6000 is above the 5500 ceiling and must drop to exactly 5200 in one step. 5400 is below it,
    // so it only eases down and no fixed value is expected.
    writableDrive(ride.bike()).motorRPM = 6000;
    ride.steps(1);
    EXPECT_FLOAT_EQ(ride.bike().drive().motorRPM, 5200);
    writableDrive(ride.bike()).motorRPM = 5400;
    ride.steps(1);
    EXPECT_LT(ride.bike().drive().motorRPM, 5400);
    EXPECT_GT(ride.bike().drive().motorRPM, 5000);
}

TEST(BikeControlTest, ManualGearsStopAtTheEndsOfTheTable) {
    Options o;
    o.automaticGear = false;
    Ride ride(o);
    game::BikeControl& b = ride.bike();
    ride.steps(1);
    EXPECT_TRUE(b.drive().NeutralGear);
    for (int i = 0; i < 8; ++i) {
        b.object().sendMessage("ShiftUp");
        // 30 steps are 0.6 s, longer than the half second in which a further change is refused, so
        // each request has its chance. Eight requests are more than the table has gears, and the
        // last ones must leave the index at 5.
        ride.steps(30);
    }
    EXPECT_EQ(b.drive().currentGear, 5);

    // Within half a second of a change the next one is refused. (The engine sound runs the
    // shift window down step by step, so it is read right after the change.)
    writableDrive(b).currentGear = 2;
    b.ShiftUp();
    EXPECT_FLOAT_EQ(b.drive().shiftTime, 0.5f);
    b.ShiftUp();
    EXPECT_EQ(b.drive().currentGear, 3);

    // Lets the window of the last change run out before shifting down.
    ride.steps(30);
    int bangs = ride.sound()->pauke;
    for (int i = 0; i < 8; ++i) {
        b.object().sendMessage("ShiftDown");
        ride.steps(10);
    }
    EXPECT_EQ(b.drive().currentGear, 0);
    // From gear 3 there are three real changes, to 2, 1 and 0, with one bang each. The remaining
    // requests arrive in gear 0 and must stay silent.
    EXPECT_EQ(ride.sound()->pauke - bangs, 3);
    writableDrive(b).currentGear = 1;
    b.ShiftDown();
    // A shift down opens a window of a full second, twice that of a shift up.
    EXPECT_FLOAT_EQ(b.drive().shiftTime, 1.0f);
    // The fixture builds the flame switched off, so finding it active shows that a shift lit it.
    EXPECT_TRUE(b.found().tuli->transform().getChild(0)->object().activeSelf());
}

TEST(BikeControlTest, ThrottleAndBrakeTogetherBrakeTheRearWheelOnly) {
    Ride ride;
    game::BikeControl& b = ride.bike();
    ASSERT_TRUE(ride.rideUpTo(40));
    // Both values are taken before the brake goes on, as the checks after the step compare against
    // them. The throttle is still held, because rideUpTo leaves accelFwd at 1.
    float frontBrake = ride.frontWheel().brakeTorque;
    float slipBefore = b.drive().slip;
    b.input.accelBack = -1;
    ride.steps(1);
    EXPECT_TRUE(b.drive().brake);
    EXPECT_FLOAT_EQ(ride.rearWheel().brakeTorque, b.bikeSetting.brakePower);
    EXPECT_FLOAT_EQ(ride.rearWheel().motorTorque, 0);
    EXPECT_FLOAT_EQ(ride.frontWheel().brakeTorque, frontBrake);
    // Slip moves 0.2 percent of the way to 1 in each step: from 0.5 it would reach 0.501.
    EXPECT_NEAR(b.drive().slip, engine::math::lerp(slipBefore, 1, 0.002f), 1e-6f);
    EXPECT_FLOAT_EQ(b.drive().wantedRPM, 0);
    float speedBefore = b.drive().speed;
    // Half a second of braking must cost more than 5 km/h, and the held throttle must not bring
    // the motor torque back.
    ride.steps(25);
    EXPECT_LT(b.drive().speed, speedBefore - 5);
    EXPECT_FLOAT_EQ(ride.rearWheel().motorTorque, 0);
    EXPECT_TRUE(b.drive().brake);
}

// -- wheelie, endo and crashes ----------------------------------------------------------------------

TEST(BikeControlTest, TiltingBackRaisesTheWheelieAndReleasingDropsIt) {
    Ride ride;
    game::BikeControl& b = ride.bike();
    ASSERT_TRUE(ride.rideUpTo(40));
    EXPECT_EQ(b.drive().Wheelie, 0);
    ride.tilt(0.5f);
    ride.steps(3);
    EXPECT_TRUE(b.input.shift);
    EXPECT_TRUE(b.drive().shifting);
    ride.steps(20);
    EXPECT_GT(b.drive().Wheelie, 20);
    // The clamp comes before this frame's rise, so the body shows at most one frame above it.
    EXPECT_LE(b.drive().Wheelie, b.bikeSetting.maxWheelie + 6);
    // The angle to the identity rotation is the body's whole pitch, so the visible body has to
    // show the same number of degrees as Wheelie.
    float pitch = engine::Quaternion::angle(b.bikeSetting.MainBody->localRotation(), {});
    EXPECT_NEAR(pitch, b.drive().Wheelie, 0.1f);
    EXPECT_FALSE(b.input.shift2);

    ride.tilt(0);
    ride.steps(2);
    EXPECT_FALSE(b.input.shift);
    // Measured two steps after the release, once the input has cleared, so the next five steps can
    // only lower it.
    float lifted = b.drive().Wheelie;
    ride.steps(5);
    EXPECT_LT(b.drive().Wheelie, lifted);
    // The wheel has to land on exactly 0 and stay there, and coming down must not count as a fall.
    ride.steps(40);
    EXPECT_FLOAT_EQ(b.drive().Wheelie, 0);
    EXPECT_EQ(ride.rider()->falls, 0);
}

TEST(BikeControlTest, TailScrapeOfMoreThanThirtyStepsCrashes) {
    Options o;
    // Above the 110 written below, so the clamp leaves the scrape angle alone.
    o.maxWheelie = 130;
    Ride ride(o);
    game::BikeControl& b = ride.bike();
    // Runs past the start-up routine; before it has finished the bike has no rider to send the
    // fall to.
    ride.steps(60);
    b.level.keulii = 1; // keeps the wheel up without input, so only the counter decides
    writableDrive(b).Wheelie = 110;
    // The counter goes up by one a step and the fall needs more than 30: step 30 still rides on
    // and step 31 crashes.
    ride.steps(30);
    EXPECT_EQ(b.stunts().mykillertimer, 30);
    EXPECT_EQ(b.stunts().tailsoi, 1);
    EXPECT_EQ(ride.rider()->falls, 0);
    EXPECT_GT(ride.sound()->licence2, 0);
    ride.steps(1);
    EXPECT_EQ(ride.rider()->falls, 1);
    EXPECT_TRUE(b.live.crash);
    // After the fall the wheels let go and the body is free.
    ride.steps(1);
    EXPECT_FALSE(ride.rearWheel().enabled());
    // The fixture builds the wheels' sphere colliders disabled. After a crash they take over from
    // the wheel colliders, so the loose bike still has something to land on.
    EXPECT_TRUE(b.body().wheels[1].meshCollider->enabled());
    EXPECT_EQ(ride.body().constraints(), BodyLocks::None);
    EXPECT_EQ(b.drive().Wheelie, 0);
}

TEST(BikeControlTest, AShortScrapeOrAResumedPauseDoesNotCrash) {
    Options o;
    o.maxWheelie = 130;
    Ride ride(o);
    game::BikeControl& b = ride.bike();
    ride.steps(60);
    b.level.keulii = 1;
    writableDrive(b).Wheelie = 110;
    ride.steps(20);
    // 100 is no longer a scrape. A single step must clear both the flag and the count, so that
    // short scrapes do not add up to a crash.
    writableDrive(b).Wheelie = 100;
    ride.steps(1);
    EXPECT_EQ(b.stunts().tailsoi, 0);
    EXPECT_EQ(b.stunts().mykillertimer, 0);
    EXPECT_EQ(ride.sound()->tailStops, 1);

    // With this flag set the count stays at 0, even through 100 steps at an angle that would
    // otherwise crash after 31.
    b.live.olipaussil = 1;
    writableDrive(b).Wheelie = 110;
    ride.steps(100);
    EXPECT_EQ(ride.rider()->falls, 0);
    EXPECT_EQ(b.stunts().mykillertimer, 0);
}

TEST(BikeControlTest, TiltingBackInARideScrapesTheTailUntilTheRiderFalls) {
    Options o;
    // Nothing is written into the drive state here. The limit only has to let the tilt alone carry
    // the bike to the scraping angle.
    o.maxWheelie = 120;
    Ride ride(o);
    ASSERT_TRUE(ride.rideUpTo(30));
    ride.tilt(1);
    // Stops at the first fall, with 12 seconds as the upper bound so that a bike that never falls
    // fails the check and does not hang the test.
    for (int i = 0; i < 600 && ride.rider()->falls == 0; ++i) ride.steps(1);
    EXPECT_EQ(ride.rider()->falls, 1);
}

TEST(BikeControlTest, EndoBeyondMinusNinetyCrashes) {
    Ride ride;
    game::BikeControl& b = ride.bike();
    ride.steps(60);
    writableDrive(b).Endo = -89;
    ride.steps(1);
    EXPECT_EQ(ride.rider()->falls, 0);
    // The step first lets a deep endo recover by a degree, then checks it.
    writableDrive(b).Endo = -91;
    ride.steps(1);
    EXPECT_EQ(ride.rider()->falls, 0);
    // -95 recovers to -94, still beyond -90, and crashes; the -91 before it came back to -90,
    // which is not beyond the limit.
    writableDrive(b).Endo = -95;
    ride.steps(1);
    EXPECT_EQ(ride.rider()->falls, 1);
}

TEST(BikeControlTest, BrakeAndForwardTiltDeepenTheEndo) {
    Ride ride;
    game::BikeControl& b = ride.bike();
    ASSERT_TRUE(ride.rideUpTo(70));
    // rideUpTo leaves the throttle on, and throttle with brake would brake the rear wheel only, so
    // it is released first.
    b.input.accelFwd = 0;
    b.input.accelBack = -1;
    ride.tilt(-0.6f);
    float deepest = 0;
    for (int i = 0; i < 60; ++i) {
        ride.steps(1);
        // Endo is negative while the rear wheel is up, so the smallest value is the deepest.
        deepest = std::min(deepest, b.drive().Endo);
    }
    EXPECT_LT(deepest, -30);
    EXPECT_TRUE(b.input.shift2);
    // Letting go of everything brings the rear wheel back down.
    b.input.accelBack = 0;
    ride.tilt(0);
    ride.steps(200);
    EXPECT_GT(b.drive().Endo, -1);
}

// -- drift ------------------------------------------------------------------------------------------

TEST(BikeControlTest, GripDecidesWhereAThrottleDriftStarts) {
    struct Case {
        int grip;
        float kmh;
        bool starts;
    };
    // The pairs bracket the limits: grip 60 does not drift at 15 km/h but 59 does, and 59 no
    // longer does at 25. Lower grip moves the limit up, so 30 still drifts at 35 but not at 45,
    // and 10 drifts even at 70.
    for (Case c : {Case{100, 15, false}, Case{60, 15, false}, Case{59, 15, true}, Case{59, 25, false},
                   Case{30, 35, true}, Case{30, 45, false}, Case{10, 70, true}}) {
        Options o;
        o.grip = c.grip;
        Ride ride(o);
        game::BikeControl& b = ride.bike();
        // Gives start the time to read the grip from the store and the bike the time to settle on
        // the street before the speed is set.
        ride.steps(10);
        // The bike's speed figure is taken as three times its velocity, so 15 km/h is set as 5.
        ride.body().setVelocity(b.transform().forward() * (c.kmh / 3));
        b.input.accelFwd = 1;
        ride.steps(1);
        EXPECT_EQ(b.drive().suttaa == 1, c.starts) << "grip " << c.grip << " at " << c.kmh << " km/h";
    }
}

TEST(BikeControlTest, GripSixtyNeverDriftsFromStandstillAndThirtyDoesBelowForty) {
    for (int grip : {60, 30}) {
        Options o;
        o.grip = grip;
        Ride ride(o);
        game::BikeControl& b = ride.bike();
        b.input.accelFwd = 1;
        bool drifted = false;
        float fastestStart = 0;
        int previous = 0;
        for (int i = 0; i < 500; ++i) {
            ride.steps(1);
            // Only the step in which a drift begins counts. A drift may carry on at a higher
            // speed, and that must not be measured against the starting limit.
            if (b.drive().suttaa == 1 && previous == 0) fastestStart = std::max(fastestStart, b.drive().speed);
            drifted |= b.drive().suttaa == 1;
            previous = b.drive().suttaa;
        }
        if (grip == 60) {
            EXPECT_FALSE(drifted);
        } else {
            EXPECT_TRUE(drifted);
            EXPECT_LT(fastestStart, 40);
            // The rider is told of the drift by message, so this also covers the call by name.
            EXPECT_GT(ride.rider()->driftPoses, 0);
        }
    }
}

TEST(BikeControlTest, ReleasedThrottleEndsADriftAfterFortyOneStepsUnlessBraking) {
    Options o;
    o.grip = 30;
    Ride ride(o);
    game::BikeControl& b = ride.bike();
    ride.steps(10);
    // 30 km/h is below the 40 at which grip 30 stops drifting, so the throttle starts a drift in
    // the next step.
    ride.body().setVelocity(b.transform().forward() * (30.0f / 3));
    b.input.accelFwd = 1;
    ride.steps(1);
    ASSERT_EQ(b.drive().suttaa, 1);
    // Keep the speed up so that only the counter can end it.
    auto hold = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ride.body().setVelocity(b.transform().forward() * (30.0f / 3));
            ride.steps(1);
        }
    };
    b.input.accelFwd = 0;
    b.input.accelBack = -1;
    // Holding the brake keeps the counter at 0, so 60 steps pass without ending the drift although
    // the throttle is released.
    hold(60);
    EXPECT_EQ(b.drive().suttaa, 1);
    EXPECT_EQ(b.stunts().suttauslopetuslaskuri, 0);
    b.input.accelBack = 0;
    // With both inputs released the counter runs: 40 steps leave the drift on, and the 41st ends
    // it and clears the drift counters for the next one.
    hold(40);
    EXPECT_EQ(b.drive().suttaa, 1);
    EXPECT_EQ(b.stunts().suttauslopetuslaskuri, 40);
    hold(1);
    EXPECT_EQ(b.drive().suttaa, 0);
    EXPECT_EQ(b.stunts().suttauslopetuslaskuri, 0);
    EXPECT_EQ(b.stunts().suttas, 0);
    EXPECT_EQ(b.stunts().suttauslaskuri2, 0);
}

TEST(BikeControlTest, DustIsCreatedOncePerWheelOnGroundContact) {
    Options o;
    o.withDust = true;
    Ride ride(o);
    game::BikeControl& b = ride.bike();
    b.input.accelFwd = 1;
    ride.steps(100);
    ASSERT_NE(b.body().Particle[0], nullptr);
    ASSERT_NE(b.body().Particle[1], nullptr);
    EXPECT_EQ(b.body().Particle[0]->name, "WheelParticle");
    EXPECT_EQ(&b.body().Particle[1]->transform().parent()->object(), &b.object());
    // The fixture's dust template holds only a particle system, so the audio source has to be
    // added when the bike sets the dust up.
    EXPECT_NE(b.body().Particle[1]->getComponent<engine::AudioSource>(), nullptr);
    // Two wheels fill two slots. After 100 steps on the ground a third entry would mean that
    // contact keeps creating dust.
    EXPECT_EQ(b.body().Particle[2], nullptr);
}

TEST(BikeControlTest, AutomaticGearsNeverShiftBelowReverse) {
    Ride ride;
    game::BikeControl& b = ride.bike();
    // The bike gets no throttle here, so it is live and still at rest when the brake is used to
    // select reverse below.
    ride.steps(60);
    writableDrive(b).currentGear = 0;
    int bangs = ride.sound()->pauke;
    b.object().sendMessage("ShiftDown");
    EXPECT_EQ(b.drive().currentGear, 0);
    EXPECT_EQ(ride.sound()->pauke, bangs);
    // Reverse from standstill with the brake input, and back to first with the throttle.
    writableDrive(b).currentGear = 1;
    b.input.accelBack = -1;
    ride.steps(1);
    EXPECT_EQ(b.drive().currentGear, 0);
    b.input.accelBack = 0;
    b.input.accelFwd = 1;
    // The change to reverse needs a moment before another is accepted, so the way back to first
    // gets 0.6 s and not a single step.
    ride.steps(30);
    EXPECT_EQ(b.drive().currentGear, 1);
}

TEST(BikeControlTest, TheRearWheelFollowsTheEndoBody) {
    Ride ride;
    game::BikeControl& b = ride.bike();
    ride.steps(60);
    ASSERT_EQ(b.live.ready, 1);
    engine::Transform& rear = b.found().wheelbackkii->transform();
    EXPECT_EQ(rear.parent(), &b.found().wheelbackkipaikka->transform());
    // During an endo the rear wheel has to rise with the body, so it moves from its collider to
    // the body's transform.
    writableDrive(b).Endo = -20;
    ride.steps(1);
    EXPECT_EQ(rear.parent(), &b.found().mymain2->transform());
    // The angle between rotations has no sign, so it is compared with the negated Endo, read after
    // the step because the step itself changes it.
    EXPECT_NEAR(engine::Quaternion::angle(b.bikeSetting.MainBody2->localRotation(), {}), -b.drive().Endo, 0.1f);
    writableDrive(b).Endo = 0;
    ride.steps(1);
    EXPECT_EQ(rear.parent(), &b.found().wheelbackkipaikka->transform());
    // Changing the parent back is not enough: the wheel must also sit on the collider again,
    // without an offset kept from the lifted pose.
    EXPECT_NEAR(Vector3::distance(rear.position(), b.found().wheelbackkipaikka->transform().position()), 0, 1e-4f);
}

TEST(BikeControlTest, StartFillsTheHudItFinds) {
    Ride ride;
    ride.steps(1);
    game::BikeControl& b = ride.bike();
    // 1234 is the amount the fixture puts in the store; the label below must show the same number.
    EXPECT_EQ(b.score.coins, 1234);
    ASSERT_TRUE(b.found().cointext);
    EXPECT_EQ(b.found().cointext->text, "1234");
    ASSERT_TRUE(b.found().speedslider);
    EXPECT_FLOAT_EQ(b.found().speedslider->maxValue, 100);
    ASSERT_TRUE(b.found().angleslidervalue);
    EXPECT_FLOAT_EQ(b.found().angleslidervalue->maxValue, 110);
    ASSERT_TRUE(b.found().anglesliderchildcolor);
    // The coloured image sits two levels below the slider, under "Fill Area", next to a
    // "Background" that must not be picked.
    EXPECT_EQ(b.found().anglesliderchildcolor->object().name, "Fill");
    EXPECT_TRUE(b.found().cameraa);
    EXPECT_TRUE(b.found().currentwheelie);
    EXPECT_FALSE(b.found().combotext); // "timetogold3" is not in this scene
}

TEST(BikeControlTest, TiltingBackNearTopSpeedSaysTooMuchSpeed) {
    Ride ride;
    game::BikeControl& b = ride.bike();
    ride.steps(1);
    // Set after the first step, because start writes the stored limit of 100 over whatever was
    // there before.
    b.bikeSetting.LimitForwardSpeed = 30;
    ASSERT_TRUE(ride.rideUpTo(26));
    // The same tilt lifts the wheel past 20 degrees in the wheelie test at 40 km/h with a limit of
    // 100. At 26 with a limit of 30 it must bring up the message and leave the wheel down.
    ride.tilt(0.5f);
    ride.steps(3);
    EXPECT_EQ(b.found().currentwheelie->text, "Too much speed to wheelie");
    EXPECT_LT(b.drive().Wheelie, 1);
}
