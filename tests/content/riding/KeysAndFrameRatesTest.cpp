// What a new player does first, by keys, and the same ride at the frame rates players' machines
// run: the bike must not care how often it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/content/riding/RealRide.hpp"

using namespace engine;
using riding::RealRide;

namespace {

// The longest run of frames (in seconds) in which the wheelie stayed inside [lo, hi].
struct Band {
    float lo, hi;
    float run = 0, longest = 0;
    void add(float angle, float dt) {
        run = angle >= lo && angle <= hi ? run + dt : 0;
        longest = std::max(longest, run);
    }
};

} // namespace

TEST(KeyRiding, HoldingUpFromFortyBalancesAWheelieOnTheFirstBike) {
    RealRide r(1, 0);
    r.hold(Key::Right);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 40; }, 15), 0);
    r.hold(Key::Up);
    Band band{30, 80};
    float highest = 0;
    for (int i = 0; i < 300 && !r.fell(); ++i) {
        r.seconds(0.02f);
        band.add(r.bike().drive().Wheelie, 0.02f);
        highest = std::max(highest, r.bike().drive().Wheelie);
    }
    EXPECT_FALSE(r.fell());
    EXPECT_GE(band.longest, 3.0f) << "held between 30 and 80 degrees";
    EXPECT_LT(highest, 80.0f) << "a held key never loops the bike";

    // Letting go brings it down; a tap is a short pull, not a wheelie.
    r.hold(Key::Up, false);
    ASSERT_GE(r.until([&] { return r.bike().drive().Wheelie < 1; }, 5), 0);
    // Back to 40 km/h, well under the bike's wheelie limit, with the throttle open again.
    r.hold(Key::Right, false);
    r.hold(Key::Left);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed < 40; }, 10), 0);
    r.hold(Key::Left, false);
    r.hold(Key::Right);
    r.seconds(0.1f);
    r.rt.input().setKey(Key::Up, true);
    r.rt.input().setKey(Key::Up, false); // pressed and let go between two frames
    float tapped = 0;
    for (int i = 0; i < 25; ++i) {
        r.seconds(0.02f);
        tapped = std::max(tapped, r.bike().drive().Wheelie);
    }
    EXPECT_GT(tapped, 0.0f) << "the tap counted";
    EXPECT_LT(tapped, 30.0f);
}

TEST(KeyRiding, ShiftWithUpAimsAtTwelveOClock) {
    RealRide r(1, 8);
    r.hold(Key::Right);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 60; }, 15), 0);
    r.hold(Key::LeftShift);
    r.hold(Key::Up);
    float highest = 0;
    for (int i = 0; i < 250 && !r.fell(); ++i) {
        r.seconds(0.02f);
        highest = std::max(highest, r.bike().drive().Wheelie);
    }
    EXPECT_FALSE(r.fell());
    EXPECT_GT(highest, 80.0f);
    EXPECT_LT(highest, 100.0f) << "short of the tail scrape";
}

TEST(KeyRiding, BrakeAndDownPitchOntoTheFrontWheelAndHoldIt) {
    RealRide r(1, 0);
    r.hold(Key::Right);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 55; }, 20), 0);
    r.hold(Key::Right, false);
    r.hold(Key::Left);
    r.hold(Key::Down);
    float deepest = 0;
    for (int i = 0; i < 100 && !r.fell(); ++i) {
        r.seconds(0.02f);
        deepest = std::min(deepest, r.bike().drive().Endo);
    }
    EXPECT_FALSE(r.fell());
    EXPECT_LT(deepest, -20.0f) << "the rear came up";
    EXPECT_GT(deepest, -80.0f) << "held short of going over the bars";
}

// The same 30 s of level 1 at a player's frame rates: the bike stays on the road and covers the
// same ground at the same top speed as at one step a frame.
TEST(FrameRates, TheRideIsTheSameAtAnyFrameRate) {
    struct Ride {
        float top = 0, distance = 0, lowest = 1e9f;
        bool fell = false;
    };
    auto ride = [](double hz, double jitter, bool throttle) {
        RealRide r(1, 0, 0);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> spread(-jitter, jitter);
        if (throttle) r.hold(Key::Right);
        // The bike is spawned in the first frame, which may run no physics step at all.
        r.rt.frame(1.0 / hz * (1.0 + spread(rng)));
        float startX = r.body().position().x;
        Ride out;
        while (r.rt.time().time() < 31.5) {
            r.rt.frame(1.0 / hz * (1.0 + spread(rng)));
            out.top = std::max(out.top, r.bike().drive().speed);
            out.lowest = std::min(out.lowest, r.body().position().y);
        }
        out.distance = r.body().position().x - startX;
        out.fell = r.fell();
        return out;
    };
    for (bool throttle : {true, false}) {
        Ride base = ride(50, 0, throttle);
        ASSERT_FALSE(base.fell);
        for (auto [hz, jitter] :
             {std::pair{30.0, 0.0}, {60.0, 0.0}, {144.0, 0.0}, {240.0, 0.0}, {60.0, 0.5}, {144.0, 0.7}}) {
            SCOPED_TRACE(testing::Message()
                         << hz << " Hz, jitter " << jitter << (throttle ? ", throttle" : ", no input"));
            Ride got = ride(hz, jitter, throttle);
            EXPECT_FALSE(got.fell);
            EXPECT_GT(got.lowest, base.lowest - 0.5f) << "the bike stayed on the road";
            EXPECT_NEAR(got.top, base.top, 0.05f * base.top + 0.5f);
            EXPECT_NEAR(got.distance, base.distance, 0.05f * std::fabs(base.distance) + 0.5f);
        }
    }
}

TEST(KeyRiding, ATenMillisecondTapOfPPausesAndResumingKeepsTheSpeed) {
    RealRide r(1, 0);
    r.hold(Key::Right);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 40; }, 15), 0);
    Vector3 before = r.body().velocity();
    r.rt.input().setKey(Key::P, true);
    r.rt.input().setKey(Key::P, false);
    r.rt.frame(0.016);
    r.rt.frame(0.016);
    ASSERT_EQ(r.rt.time().timeScale, 0.0f) << "paused";
    EXPECT_EQ(r.rt.scene().find("gamemenu")->transform().localPosition(), (Vector3{0, 0, 0}));
    r.rt.input().setKey(Key::Space, true);
    r.rt.frame(0.016);
    r.rt.input().setKey(Key::Space, false);
    r.rt.frame(0.016);
    ASSERT_EQ(r.rt.time().timeScale, 1.0f) << "resumed";
    r.seconds(0.02f);
    EXPECT_NEAR(r.body().velocity().x, before.x, 0.1f * std::fabs(before.x)) << "the bike rolls on at its speed";
    EXPECT_FALSE(r.fell());
}

// The trick buttons answer the gamepad's d-pad as they answer the keys 1 to 5.
TEST(KeyRiding, TheDpadPressesTheTrickButtons) {
    RealRide r(1, 0);
    r.hold(Key::Right);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 40; }, 15), 0);
    r.hold(Key::Up);
    ASSERT_GE(
        r.until([&] { return r.rt.scene().findAny("stunt4") && r.rt.scene().findAny("stunt4")->activeInHierarchy(); },
                5),
        0)
        << "the trick buttons show in the wheelie";
    r.rt.input().setGamepadButton(GamepadButton::DpadDown, true);
    r.seconds(0.04f);
    r.rt.input().setGamepadButton(GamepadButton::DpadDown, false);
    r.seconds(0.02f);
    EXPECT_EQ(r.bike().stunts().temppustring.substr(0, 1), "3") << "d-pad down is the fourth button";
}
