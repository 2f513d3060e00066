// The real ride scene with the real bikes, driven through the keys a player would press.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Content.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/ride/Track.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/progress/restart.hpp"
#include "tests/content/riding/RealRide.hpp"

using namespace engine;
using riding::RealRide;

// Samples the gear every 0.02 s for 1500 rounds, about 30 s of held throttle, so that each shift
// is seen on its own and the bike has time to near its top speed.
TEST(RealRide, FullThrottleShiftsUpThroughTheGearsTowardsTopSpeed) {
    RealRide r(1, 8);
    ASSERT_EQ(r.bike().live.ready, 1);
    EXPECT_EQ(r.bike().drive().currentGear, 0);
    r.hold(Key::D);
    int gear = 0;
    bool onePerShift = true;
    for (int i = 0; i < 1500; ++i) {
        r.seconds(0.02f);
        int g = r.bike().drive().currentGear;
        // Once false, this stays false, so one bad shift anywhere fails the test. From gear 2 the
        // next sample may be 2 or 3; 4 would be a skipped gear and 1 a downshift.
        onePerShift = onePerShift && g - gear <= 1 && g >= gear;
        gear = g;
    }
    EXPECT_TRUE(onePerShift) << "gears come one at a time, never down under full throttle";
    EXPECT_GE(gear, 4);
    // The speed is bounded on both sides by the bike's own stats: above 60 % of the listed speed,
    // and no more than 10 over it.
    EXPECT_GT(r.bike().drive().speed, 0.6f * content::bikeStats(8).speed);
    EXPECT_LT(r.bike().drive().speed, content::bikeStats(8).speed + 10);
    EXPECT_FALSE(r.fell());
}

// Bike 5 grips well (85): a low-grip bike would slide into a drift from standstill instead.
TEST(RealRide, LeaningBackLiftsAWheelieAndLettingGoBringsItDown) {
    RealRide r(1, 5);
    r.hold(Key::D);
    // A negative result from until means the condition was not met within the limit, here 15 s.
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 30; }, 15), 0);
    r.hold(Key::W);
    EXPECT_GE(r.until([&] { return r.bike().drive().Wheelie > 20; }, 3), 0) << "W leans back";
    // The throttle stays held, so letting go of W is the only input change that can bring the
    // front down.
    r.hold(Key::W, false);
    EXPECT_GE(r.until([&] { return r.bike().drive().Wheelie < 1; }, 5), 0);
    EXPECT_FALSE(r.fell());
}

TEST(RealRide, AHeldTailScrapeThrowsTheRiderOff) {
    RealRide r(1, 5);
    r.hold(Key::D);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 25; }, 15), 0);
    // The stick is analogue, with no balance help: held right back it climbs onto the tail.
    r.rt.input().setGamepadAxis(GamepadAxis::LeftY, -1);
    ASSERT_GE(r.until([&] { return r.bike().drive().Wheelie > 105; }, 10), 0) << "the wheelie climbs onto the tail";
    // Timed from the moment the angle passed 105 degrees. Thirty steps of 0.02 s make 0.6 s, and
    // the 0.001 absorbs float rounding; a ride that never crashes gives a negative time and fails
    // too.
    float t = r.until([&] { return r.bike().live.crash; }, 5);
    ASSERT_GE(t, 0.6f - 0.001f) << "a scrape of 30 steps is survived";
    EXPECT_EQ(r.rt.scene().find("Player")->transform().parent(), nullptr) << "the rider came off";
    EXPECT_EQ(r.rt.scene().find("gamemenu")->transform().localPosition(), (Vector3{0, 0, 0}));
}

TEST(RealRide, AnEndoPastNinetyDegreesThrowsTheRiderOff) {
    RealRide r(1, 5);
    r.hold(Key::D);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 60; }, 20), 0);
    r.hold(Key::D, false);
    r.hold(Key::A);
    r.rt.input().setGamepadAxis(GamepadAxis::LeftY, 1);
    EXPECT_GE(r.until([&] { return r.bike().drive().Endo < -30; }, 5), 0) << "brake and the stick forward";
    float deepest = 0;
    EXPECT_GE(r.until(
                  [&] {
                      // The angle is recorded before the crash is checked, on every call, because
                      // the fall sets Endo back to 0 and the depth could not be read afterwards.
                      deepest = std::min(deepest, r.bike().drive().Endo);
                      return r.bike().live.crash;
                  },
                  10),
              0);
    EXPECT_LT(deepest, -89.0f) << "the fall came from going over the bars";
    EXPECT_EQ(r.bike().drive().Endo, 0.0f) << "after a fall the bodies are straightened";
}

TEST(RealRide, ThrottleAndBrakeTogetherCountAsBrake) {
    RealRide r(1, 0);
    r.hold(Key::D);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 30; }, 15), 0);
    r.hold(Key::A);
    // D is still down here, so both keys are held while the brake takes effect.
    r.seconds(0.1f);
    EXPECT_TRUE(r.bike().drive().brake);
    EXPECT_EQ(r.bike().body().wheels[1].collider->motorTorque, 0.0f);
    EXPECT_EQ(r.bike().body().wheels[1].collider->brakeTorque, r.bike().bikeSetting.brakePower);
    EXPECT_GE(r.until([&] { return r.bike().drive().speed < 5; }, 10), 0);
}

TEST(RealRide, LowGripDriftsFromStandstillHighGripDoesNot) {
    struct Case {
        int bike;
        bool drifts;
    } cases[] = {{4, true}, {0, false}}; // grips 40 and 80
    for (auto& c : cases) {
        RealRide r(1, c.bike);
        // Ties the table to the bike's stats: grip 40 is within the limit of 59 and must drift, 80
        // is above it and must not. If the stats change, the test stops here.
        ASSERT_EQ(content::bikeStats(c.bike).grip <= 59, c.drifts);
        r.hold(Key::D);
        // For the high-grip bike a timeout is the expected result, so it rides the full 6 s.
        float t = r.until([&] { return r.bike().drive().suttaa == 1; }, 6);
        EXPECT_EQ(t >= 0, c.drifts) << c.bike;
        if (c.drifts) { EXPECT_LT(r.bike().drive().speed, 40); }
    }
}

TEST(RealRide, LevelThousandRunsAlongZOnItsRoad) {
    RealRide r(1000, 0);
    ASSERT_NE(r.rt.scene().find("endless"), nullptr) << "a road to ride on";
    Vector3 start = r.body().position();
    Vector3 e = r.rt.scene().find("mopo")->transform().eulerAngles();
    EXPECT_NEAR(e.y, 0, 1e-2f) << "turned to run along Z";
    // It stands on the road, and rides along it at full throttle.
    r.seconds(1);
    EXPECT_NEAR(r.body().position().y, start.y, 0.3f) << "on the road, not falling";
    r.hold(Key::D);
    r.seconds(15);
    // The sideways tolerance is a millimetre-scale 0.001, while the forward distance must exceed
    // 150 in 15 s, an average of over 10 per second.
    EXPECT_NEAR(r.body().position().x, start.x, 1e-3f) << "frozen along world X";
    EXPECT_GT(r.body().position().z - start.z, 150.0f);
    EXPECT_GT(r.body().position().y, content::ride::kTrackOrigin.y - 1.0f) << "still above the road";
    EXPECT_FALSE(r.fell());
}
