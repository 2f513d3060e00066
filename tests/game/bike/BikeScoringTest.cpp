// Wheelies, endos and drifts: what they pay, what the floating text says, which records are kept,
// and the HUD bars and texts around them.
#include <gtest/gtest.h>

#include <cmath>

#include "BikeControlFixture.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

using namespace bikefixture;

namespace {

// A coinskerroin of 0 leaves the multiplier options at their defaults, and the payouts below then
// come out as with a multiplier of 1.
Options hud(int coinskerroin = 0) {
    Options o;
    o.withRideHud = true;
    if (coinskerroin != 0) {
        o.storeMultipliers = true;
        o.coinskerroin = coinskerroin;
    }
    return o;
}

// A wheelie of `metres` that ends on the next step: the bike stands on both wheels.
void endWheelie(Ride& ride, float metres) {
    // The flag says a wheelie is running while the pitch says the front wheel is down. The next
    // step sees the two disagree and closes the wheelie, paying for the metres held in mytime.
    game::BikeControl& b = ride.bike();
    writableDrive(b).Wheelie = 0;
    writableStunts(b).eturengasoliylhaal = 1;
    writableStunts(b).mytime = metres;
    ride.steps(1);
}

} // namespace

// The pay is 3.9 a metre: 10.26 * 3.9 = 40.014, rounded to 40, then 80 with a multiplier of 2.
TEST(BikeScoringTest, AWheelieOfTenPointTwoSixMetresPaysFortyTimesTheMultiplier) {
    struct Case {
        int multiplier;
        int paid;
        const char* shown;
    };
    for (Case c : {Case{1, 40, "40"}, Case{2, 80, "80"}}) {
        Ride ride(hud(c.multiplier));
        ride.untilReady();
        game::BikeControl& b = ride.bike();
        // Coins granted elsewhere during the ride stay in the balance.
        ride.harness.prefs().setInt("coins", 2000);
        endWheelie(ride, 10.26f);

        SCOPED_TRACE(c.multiplier);
        // The balance is kept in the score, the store and the HUD text, and a payout has to bring
        // all three to the same number.
        EXPECT_EQ(b.score.coins, 2000 + c.paid);
        EXPECT_EQ(ride.harness.prefs().getInt("coins"), 2000 + c.paid);
        EXPECT_EQ(ride.text("coins"), std::to_string(2000 + c.paid));
        EXPECT_EQ(b.stunts().roundcoins, c.paid);
        EXPECT_FLOAT_EQ(b.stunts().roundwheelie, 10.26f);
        // The running total is kept in thousandths of the metres ridden: 10.26 becomes 0.01026.
        EXPECT_FLOAT_EQ(b.stunts().totalwheelies, 0.01026f);
        EXPECT_FLOAT_EQ(ride.harness.prefs().getFloat("totalwheelies"), 0.01026f);
        ASSERT_EQ(ride.spawn()->floatingTexts, 1);
        EXPECT_EQ(engine::formatNumber(ride.spawn()->lastAmount, "#"), c.shown);
        // Flag and metres are cleared together with the payout, otherwise the next step would pay
        // for the same wheelie again.
        EXPECT_EQ(b.stunts().eturengasoliylhaal, 0);
        EXPECT_EQ(b.stunts().mytime, 0);
        EXPECT_EQ(ride.sound()->rengas, 1);
    }
}

// A drift pays its points rounded, and halves go to the even neighbour: 2.5 points pay 2 coins,
// 3.5 points pay 4.
TEST(BikeScoringTest, PayoutsRoundHalvesToTheEvenNeighbour) {
    Ride ride(hud());
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    // An open suttas beside a suttaa of 0 is a drift that has just ended, so one step settles it.
    // suttauslaskuri holds the points that are paid, suttauslaskuri2 the metres.
    writableStunts(b).suttas = 1;
    writableDrive(b).suttaa = 0;
    writableStunts(b).suttauslaskuri = 2.5f;
    writableStunts(b).suttauslaskuri2 = 10;
    ride.steps(1);
    EXPECT_EQ(b.stunts().roundcoins, 2);
    // Settling the first drift closed it, so the second has to be opened again by hand. suttaa
    // needs no second write.
    writableStunts(b).suttas = 1;
    writableStunts(b).suttauslaskuri = 3.5f;
    writableStunts(b).suttauslaskuri2 = 10;
    ride.steps(1);
    // roundcoins adds up over the ride, so the second payout of 4 lands on top of the first 2.
    // Rounding halves upward would have given 3 + 4.
    EXPECT_EQ(b.stunts().roundcoins, 2 + 4);
}

TEST(BikeScoringTest, ARealWheeliePaysItsMetresAndShowsThemWhileItRuns) {
    Ride ride(hud());
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    ASSERT_TRUE(ride.rideUpTo(40));
    ride.tilt(0.5f);
    float metres = 0;
    bool buttonsShown = false;
    // The step limit keeps a bike that never rises from hanging the test; the assertion after the
    // loop then reports it.
    for (int i = 0; i < 400 && b.drive().Wheelie <= 30; ++i) ride.steps(1);
    ASSERT_GT(b.drive().Wheelie, 30);
    ride.steps(1);
    buttonsShown = ride.harness.find("stunt0")->activeSelf();
    metres = b.stunts().mytime;
    EXPECT_GT(metres, 0.5f);
    EXPECT_EQ(ride.text("current wheelie"), engine::formatNumber(metres, "#") + " M");
    // Level tilt and a closed throttle let the front wheel come down, which ends the wheelie.
    ride.tilt(0);
    b.input.accelFwd = 0;
    for (int i = 0; i < 400 && b.stunts().eturengasoliylhaal == 1; ++i) {
        // The metres are read before each step because the step that ends the wheelie sets mytime
        // back to zero.
        metres = b.stunts().mytime;
        ride.steps(1);
    }
    ASSERT_EQ(b.stunts().eturengasoliylhaal, 0);
    EXPECT_TRUE(buttonsShown);
    EXPECT_FALSE(ride.harness.find("stunt0")->activeSelf());
    // The last counted step added its metres before the one that ended the wheelie.
    EXPECT_NEAR(b.stunts().roundwheelie, metres, 0.5f);
    // The pay is worked out from the distance the ride itself recorded, not from the copy above,
    // which may be a step behind.
    EXPECT_EQ(b.stunts().roundcoins, engine::math::roundToInt(b.stunts().roundwheelie * 3.9f));
    // The store starts without a record, so this first wheelie beats it, and the float is saved
    // unrounded.
    EXPECT_EQ(ride.harness.prefs().getFloat("myrecord"), b.stunts().roundwheelie);
    EXPECT_EQ(ride.spawn()->wheelieRecords, 1);
}

// Each stunt is tried once level with its record and once above it: equalling a record stores
// nothing and announces nothing.
TEST(BikeScoringTest, RecordsAreStoredOnlyWhenBeaten) {
    struct Case {
        const char* stunt;
        float record;
        float done;
        bool stored;
    };
    // In the last drift row 20.4 beats 20 by its fraction, though the record is kept as a whole
    // number and is stored as 20 again.
    for (Case c :
         {Case{"wheelie", 10.26f, 10.26f, false}, Case{"wheelie", 10.25f, 10.26f, true}, Case{"endo", 5, 5, false},
          Case{"endo", 4.9f, 5, true}, Case{"drift", 20, 20, false}, Case{"drift", 20, 20.4f, true}}) {
        SCOPED_TRACE(std::string(c.stunt) + " " + std::to_string(c.done));
        Ride ride(hud());
        ride.untilReady();
        game::BikeControl& b = ride.bike();
        engine::Store& store = ride.harness.prefs();
        FakeSpawn& spawn = *ride.spawn();
        const std::string stunt = c.stunt;
        if (stunt == "wheelie") {
            // The old record is written to the ride's state and not to the store, so a value other
            // than 0 in the store can only come from the step under test.
            writableStunts(b).myrecord = c.record;
            endWheelie(ride, c.done);
            // The ride made the key at its start with 0 (a fresh store): a record is its value.
            EXPECT_EQ(store.getFloat("myrecord") != 0, c.stored);
            EXPECT_FLOAT_EQ(b.stunts().myrecord, c.stored ? c.done : c.record);
            EXPECT_EQ(spawn.wheelieRecords, c.stored ? 1 : 0);
        } else if (stunt == "endo") {
            writableStunts(b).myrecord2 = c.record;
            // The bike stands level, so an endo marked as running is closed by the next step.
            writableStunts(b).takaengasoliylhaal = 1;
            writableStunts(b).mytime2 = c.done;
            ride.steps(1);
            EXPECT_EQ(store.getFloat("myrecord2") != 0, c.stored);
            EXPECT_FLOAT_EQ(b.stunts().myrecord2, c.stored ? c.done : c.record);
            EXPECT_EQ(spawn.endoRecords, c.stored ? 1 : 0);
        } else {
            writableStunts(b).driftausmeterrecord = static_cast<int>(c.record);
            writableStunts(b).suttas = 1;
            writableStunts(b).suttauslaskuri2 = c.done;
            ride.steps(1);
            EXPECT_EQ(store.getInt("driftmeter") != 0, c.stored);
            EXPECT_EQ(spawn.driftRecords, c.stored ? 1 : 0);
        }
        // Rows that beat nothing are finished here; the rest also check the value that was saved.
        if (!c.stored) continue;
        if (stunt == "wheelie") {
            EXPECT_FLOAT_EQ(store.getFloat("myrecord"), c.done);
        } else if (stunt == "endo") {
            EXPECT_FLOAT_EQ(store.getFloat("myrecord2"), c.done);
        } else {
            EXPECT_EQ(store.getInt("driftmeter"), 20);
        }
    }
}

// 5.1 metres at 4.9 make 24.99, rounded to 25 and then doubled to 50 coins. With a pose running,
// the endo still closes but pays nothing.
TEST(BikeScoringTest, AnEndoPaysFourPointNineAMetreUnlessItEndsInAPose) {
    for (bool posing : {false, true}) {
        SCOPED_TRACE(posing ? "posing" : "no pose");
        Ride ride(hud(2));
        ride.untilReady();
        game::BikeControl& b = ride.bike();
        b.level.keulii = 1;
        writableDrive(b).Wheelie = 35; // a pose needs the front wheel up, or the landing ends it
        writableStunts(b).takaengasoliylhaal = 1;
        writableStunts(b).mytime2 = 5.1f;
        if (posing) {
            writableStunts(b).stunt = 1;
            writableStunts(b).randomstunt = 1;
        }
        // The button and the text are switched on by hand, so the checks below prove that the
        // closing step cleared them, in both cases.
        ride.harness.find("stunt0")->setActive(true);
        ride.harness.component<engine::Text>("current wheelie")->text = "5 M";
        ride.steps(1);

        EXPECT_EQ(b.stunts().takaengasoliylhaal, 0);
        EXPECT_FALSE(ride.harness.find("stunt0")->activeSelf());
        EXPECT_EQ(ride.text("current wheelie"), "");
        if (posing) {
            EXPECT_EQ(b.stunts().roundcoins, 0);
            // The metres survive an endo that ends in a pose, whereas a paid one sets them to
            // zero.
            EXPECT_FLOAT_EQ(b.stunts().mytime2, 5.1f);
            EXPECT_EQ(b.stunts().roundendo, 0);
            EXPECT_EQ(ride.spawn()->floatingTexts, 0);
            // 1234 is the balance the ride starts with, so an unchanged number means nothing was
            // paid.
            EXPECT_EQ(ride.harness.prefs().getInt("coins"), 1234);
        } else {
            EXPECT_EQ(b.stunts().roundcoins, 25 * 2); // nearest(24.99)
            EXPECT_EQ(ride.harness.prefs().getInt("coins"), 1234 + 50);
            EXPECT_FLOAT_EQ(ride.spawn()->lastAmount, 50);
            EXPECT_FLOAT_EQ(b.stunts().roundendo, 5.1f);
            EXPECT_EQ(b.stunts().mytime2, 0);
        }
    }
}

TEST(BikeScoringTest, AnEndoCountsItsMetresFrameByFrameAndShowsTheButtons) {
    Ride ride(hud());
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    ASSERT_TRUE(ride.rideUpTo(40));
    // Throttle off, the back input at its limit and a forward tilt together lift the rear wheel
    // from speed.
    b.input.accelFwd = 0;
    b.input.accelBack = -1;
    ride.tilt(-0.5f);
    for (int i = 0; i < 300 && b.stunts().takaengasoliylhaal == 0; ++i) ride.steps(1);
    ASSERT_EQ(b.stunts().takaengasoliylhaal, 1);
    // A few more steps give the metres time to grow after the flag first goes up.
    ride.steps(5);
    EXPECT_GT(b.stunts().mytime2, 0);
    EXPECT_TRUE(ride.harness.find("stunt4")->activeSelf());
    EXPECT_EQ(ride.text("current wheelie"), engine::formatNumber(b.stunts().mytime2, "#") + " M");
}

// Points pay and metres set the record. 13.3 points round to 13 before the multiplier, giving 26;
// multiplying first would give 26.6 and pay 27.
TEST(BikeScoringTest, ADriftPaysItsPointsAndTheFloatingTextShowsWhatWasPaid) {
    Ride ride(hud(2));
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    writableStunts(b).suttas = 1;
    writableStunts(b).suttauslaskuri = 13.3f;
    writableStunts(b).suttauslaskuri2 = 33.4f;
    ride.harness.component<engine::Text>("current wheelie")->text = "33 M";
    ride.steps(1);
    EXPECT_EQ(b.stunts().roundcoins, 13 * 2);
    EXPECT_EQ(ride.harness.prefs().getInt("coins"), 1234 + 26);
    EXPECT_FLOAT_EQ(ride.spawn()->lastAmount, 26);
    EXPECT_FLOAT_EQ(b.stunts().rounddrifting, 33.4f);
    // The record keeps whole metres, so 33.4 is stored as 33, while the ride's own rounddrifting
    // keeps the fraction.
    EXPECT_EQ(b.stunts().driftausmeterrecord, 33);
    EXPECT_EQ(ride.harness.prefs().getInt("driftmeter"), 33);
    EXPECT_EQ(ride.spawn()->driftRecords, 1);
    EXPECT_EQ(ride.text("current wheelie"), "");
    EXPECT_EQ(b.stunts().suttauslaskuri, 0);
    EXPECT_EQ(b.stunts().suttauslaskuri2, 0);
}

TEST(BikeScoringTest, ClosingADriftTakesTheRiderOutOfHisDriftPose) {
    Ride ride(hud());
    ride.untilReady();
    auto* rider = ride.harness.find("Player")->addComponent<game::BikeAnimation>();
    // The pose is set by hand because this drift never went through its real start; the 0 below
    // must therefore come from the closing step.
    rider->drifting = 1;
    writableStunts(ride.bike()).suttas = 1;
    ride.steps(1);
    EXPECT_EQ(rider->drifting, 0);
}

TEST(BikeScoringTest, ARealDriftShowsItsMetresOnTheRearWheel) {
    Options o = hud();
    // With the grip at 30, throttle alone is enough to break the rear wheel loose, with no
    // steering or tilt.
    o.grip = 30;
    Ride ride(o);
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    b.input.accelFwd = 1;
    for (int i = 0; i < 300 && b.stunts().suttas == 0; ++i) ride.steps(1);
    ASSERT_EQ(b.stunts().suttas, 1);
    ride.steps(60);
    // The drift must still be running here, since closing it empties the text compared below.
    ASSERT_EQ(b.drive().suttaa, 1);
    EXPECT_EQ(ride.text("current wheelie"), engine::formatNumber(b.stunts().suttauslaskuri2, "#") + " M");
}

TEST(BikeScoringTest, TheBarsFollowSpeedAndPitch) {
    Ride ride(hud());
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    // The fill image is reached by position, the first child of the slider's second child, so
    // reordering the slider's children breaks this lookup.
    auto* speedFill = ride.harness.scene()
                          .find("speedslider")
                          ->transform()
                          .getChild(1)
                          ->getChild(0)
                          ->object()
                          .getComponent<engine::UiImage>();
    auto* angleFill = b.found().anglesliderchildcolor.get();
    ASSERT_TRUE(speedFill && angleFill);
    ride.steps(1);
    EXPECT_FLOAT_EQ(b.found().speedslider->value(), b.drive().speed);
    EXPECT_EQ(speedFill->color, engine::Color::green());
    // A low maxspeed brings the fill to red within eighty steps. The comparison is capped because
    // the bar stops at its maxValue even if the bike goes faster.
    b.performance.maxspeed = 10;
    b.input.accelFwd = 1;
    ride.steps(80);
    ASSERT_GT(b.drive().speed, 0);
    EXPECT_FLOAT_EQ(b.found().speedslider->value(), std::fmin(b.drive().speed, b.found().speedslider->maxValue));
    EXPECT_EQ(speedFill->color, engine::Color::red()); // within 20 of the bar's top

    // Tilting forward: the endo bar, red past 60 degrees.
    struct Case {
        float tilt, endo, wheelie;
        float max, value;
        engine::Color fill;
    };
    // An endo is a negative pitch but is shown as a positive length: -61 fills 61 of 90 and is
    // just past the red limit, -30 stays green. A backward tilt switches the same bar to wheelies,
    // with a top of 110.
    for (Case c :
         {Case{-0.5f, -61, 0, 90, 61, engine::Color::red()}, Case{-0.5f, -30, 0, 90, 30, engine::Color::green()},
          Case{0.5f, 0, 20, 110, 20, engine::Color::green()}}) {
        b.input.accelFwd = 0;
        b.level.keulii = 1;
        ride.tilt(c.tilt);
        ride.steps(1); // the tilt reader takes it in the frame
        // The pitch is written after the frame and fixedUpdate is called directly, so the rest of
        // a frame cannot change it before the bar is set.
        writableDrive(b).Endo = c.endo;
        writableDrive(b).Wheelie = c.wheelie;
        b.fixedUpdate();
        EXPECT_FLOAT_EQ(b.found().angleslidervalue->maxValue, c.max) << c.tilt << " " << c.endo;
        EXPECT_NEAR(b.found().angleslidervalue->value(), c.value, 1e-3f) << c.tilt << " " << c.endo;
        EXPECT_EQ(angleFill->color, c.fill) << c.tilt << " " << c.endo;
    }
}

TEST(BikeScoringTest, CleartextEmptiesTheLandingTextASecondLater) {
    Ride ride(hud());
    auto* landing = ride.harness.scene().createObject("landing")->addComponent<engine::Text>();
    landing->text = "Nice landing";
    writableFound(ride.bike()).landingtext.reset(landing);
    // The call goes by name through the object, so renaming cleartext on one side alone would
    // break it.
    ride.bike().object().sendMessage("cleartext");
    // The 45 steps stop short of the second and the ten after them go past it, which pins the
    // delay from both sides.
    ride.steps(45);
    EXPECT_EQ(landing->text, "Nice landing");
    ride.steps(10);
    EXPECT_EQ(landing->text, "");
}
