// The controller's own rules: each one broken on its own is named, and a sound bike breaks none.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "BikeControlFixture.hpp"
#include "BikeControlTestAccess.hpp"
#include "game/bike/BikeControlState.hpp"

namespace {

using game::BikeCheck;
using game::BikeDrive;

TEST(BikeRules, EachRuleBrokenAloneIsNamed) {
    struct Case {
        BikeCheck when;
        void (*breakIt)(BikeDrive&, float& spin);
        std::string_view rule;
    };
    const Case cases[] = {
        {BikeCheck::AfterStep, [](BikeDrive& d, float&) { d.currentGear = 6; }, "the gear is not one the box has"},
        {BikeCheck::AfterStep, [](BikeDrive& d, float&) { d.currentGear = -1; }, "the gear is not one the box has"},
        {BikeCheck::AfterStep, [](BikeDrive& d, float&) { d.motorRPM = 5500.5f; }, "the revs are past the limiter"},
        {BikeCheck::AfterStep, [](BikeDrive& d, float&) { d.suttaa = 2; }, "the drift is neither on nor off"},
        {BikeCheck::AfterReset, [](BikeDrive& d, float&) { d.Wheelie = 3; }, "a reset leaves the bike pitched"},
        {BikeCheck::AfterReset, [](BikeDrive& d, float&) { d.Endo = -3; }, "a reset leaves the bike pitched"},
        {BikeCheck::AfterReset, [](BikeDrive& d, float&) { d.flipRotate = 180; }, "a reset leaves the bike pitched"},
        {BikeCheck::AfterReset, [](BikeDrive&, float& spin) { spin = 0.5f; }, "a reset leaves the bike spinning"},
    };
    const game::BikeSetting setting; // six gears, reverse first
    for (const Case& c : cases) {
        BikeDrive sound;
        sound.currentGear = 5;
        sound.motorRPM = 5500;
        sound.suttaa = 1;
        float spin = 0;
        EXPECT_EQ(game::brokenBikeRule(c.when, sound, setting, spin), "") << c.rule;
        c.breakIt(sound, spin);
        EXPECT_EQ(game::brokenBikeRule(c.when, sound, setting, spin), c.rule);
    }
    // A step leaves pitch and spin to the ride: only a reset has to clear them.
    BikeDrive riding;
    riding.Wheelie = 40;
    riding.flipRotate = 180;
    EXPECT_EQ(game::brokenBikeRule(BikeCheck::AfterStep, riding, setting, 2.0f), "");
}

TEST(BikeRules, ARideAndItsResetsKeepThemAndABrokenOneIsLoggedOnce) {
    bikefixture::Ride ride;
    ride.harness.log().setCapture(true);
    ride.untilReady();
    ASSERT_TRUE(ride.rideUpTo(60));
    ride.tilt(0.5f);
    ride.steps(40);
    ASSERT_TRUE(ride.bike().resetUpright());
    EXPECT_EQ(ride.bike().drive().Wheelie, 0.0f);
    ride.steps(100);
    EXPECT_FALSE(ride.harness.log().contains("broke its own rule"));

    // A gear the box does not have: the step says so, once, however long it lasts.
    writableDrive(ride.bike()).currentGear = 40;
    ride.steps(20);
    EXPECT_TRUE(ride.harness.log().contains("The bike broke its own rule: the gear is not one the box has"));
    int said = 0;
    for (const engine::LogEntry& e : ride.harness.log().entries())
        if (e.text.find("broke its own rule") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
}

} // namespace
