// Trick sequences on the five buttons, the poses and their pay, the combo, and the backfire.
#include <gtest/gtest.h>

#include <string>

#include "BikeControlFixture.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

using namespace bikefixture;
using engine::Color;
using engine::Quaternion;

namespace {

// The tests expect kIdle on the button images after a paid trick or a dropped sequence, and
// kFailed after a sequence that matched no trick.
const Color kIdle{0, 255, 255, 0.5f};
const Color kFailed{50, 0, 0, 0.5f};

// The ride HUD must be on here, because the helpers below look up the stunt buttons by name and
// use the result without a null check.
Options hud() {
    Options o;
    o.withRideHud = true;
    return o;
}

// A live bike standing on its rear wheel with the front held up: a pose is not landed out of.
void holdWheelie(Ride& ride, float angle = 35) {
    // The bike has to be live before the values are written. The single step afterwards lets it
    // react to them, and callers rely on the buttons being shown once this returns.
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    b.level.keulii = 1;
    writableDrive(b).Wheelie = angle;
    ride.steps(1);
}

// Sends one message per character, in order and with no step in between, so "32" arrives as button
// 3 and then button 2 within the same frame.
void press(Ride& ride, const std::string& buttons) {
    for (char c : buttons) ride.bike().object().sendMessage("createstuntnew", std::string(1, c));
}

engine::Color buttonColour(Ride& ride, int i) {
    return ride.harness.find(("stunt" + std::to_string(i)).c_str())->getComponent<engine::UiImage>()->color;
}

// True only when all five buttons are active. A false result therefore means that at least one is
// hidden, not that all are.
bool buttonsShown(Ride& ride) {
    for (int i = 0; i < 5; ++i)
        if (!ride.harness.find(("stunt" + std::to_string(i)).c_str())->activeSelf()) return false;
    return true;
}

} // namespace

TEST(BikeTricksTest, ThreeHandUpsInOneWheeliePayFortyFortyFiveFiftyAndMakeAComboRecord) {
    Ride ride(hud());
    holdWheelie(ride);
    game::BikeControl& b = ride.bike();
    FakeSpawn& spawn = *ride.spawn();
    ASSERT_TRUE(buttonsShown(ride));
    // The running balance starts from the 1234 coins the ride begins with and goes to 1274, 1319
    // and 1369.
    int balance = 1234;
    // Hand up pays 40, plus 5 for each trick already in the combo: 40 + 0, 40 + 5, 40 + 10. The
    // wheelie is held throughout, so the combo count survives from one pass to the next.
    for (int amount : {40, 45, 50}) {
        SCOPED_TRACE(amount);
        press(ride, "32");
        // Button 2 closes the sequence and the pose starts at once, before any step has run. The
        // rest of the pass makes no sense without a pose, hence the assert.
        ASSERT_EQ(b.stunts().stunt, 1);
        EXPECT_EQ(b.stunts().randomstunt, 1);
        EXPECT_FALSE(buttonsShown(ride));
        EXPECT_FALSE(ride.riderAnimator()->enabled());
        ride.steps(100);
        EXPECT_EQ(b.stunts().stunt, 1) << "the pose is held for 100 steps";
        // Taken just before the 101st step, so the check below proves that the payment appears in
        // that very step and appears once.
        const int texts = spawn.floatingTexts;
        ride.steps(1);
        EXPECT_EQ(b.stunts().stunt, 0);
        ASSERT_EQ(spawn.floatingTexts, texts + 1);
        EXPECT_FLOAT_EQ(spawn.lastAmount, static_cast<float>(amount));
        balance += amount;
        EXPECT_EQ(ride.harness.prefs().getInt("coins"), balance);
        EXPECT_EQ(ride.text("coins"), std::to_string(balance));
        EXPECT_TRUE(ride.riderAnimator()->enabled());
        EXPECT_EQ(buttonColour(ride, 0), kIdle);
        EXPECT_TRUE(b.stunts().temppustring.empty());
        ride.steps(1); // the wheelie shows the buttons again
        EXPECT_TRUE(buttonsShown(ride));
        // The combo text starts with the second trick; a single trick leaves it empty.
        if (amount == 45) { EXPECT_EQ(ride.text("timetogold3"), "2X"); }
    }
    EXPECT_EQ(b.score.howmanytrick, 3);
    EXPECT_EQ(b.stunts().roundtrick, 3);
    EXPECT_EQ(b.stunts().roundcoins, 135);
    EXPECT_EQ(ride.text("timetogold3"), "3X");
    EXPECT_EQ(b.stunts().comborecord, 3);
    EXPECT_EQ(ride.harness.prefs().getInt("combo"), 3);
    EXPECT_EQ(spawn.driftRecords, 3); // one marker per new combo record

    // The wheelie ends: the combo with it.
    b.level.keulii = 0;
    // holdWheelie set both the flag and the angle, so both are cleared to end the wheelie.
    writableDrive(b).Wheelie = 0;
    ride.steps(1);
    EXPECT_EQ(b.score.howmanytrick, 0);
    EXPECT_EQ(ride.text("timetogold3"), "");
    EXPECT_FALSE(buttonsShown(ride));
}

TEST(BikeTricksTest, AComboBelowTheRecordStoresNothing) {
    Ride ride(hud());
    // Stored before the ride gets ready, since the bike picks its record up from the store on the
    // way there. The assert below confirms that the 5 has arrived.
    ride.harness.prefs().setInt("combo", 5);
    holdWheelie(ride);
    game::BikeControl& b = ride.bike();
    ASSERT_EQ(b.stunts().comborecord, 5);
    press(ride, "32");
    // 100 steps of holding the pose and one more that ends and pays it.
    ride.steps(101);
    EXPECT_EQ(b.score.howmanytrick, 1);
    EXPECT_EQ(ride.text("timetogold3"), ""); // one trick is no combo yet
    EXPECT_EQ(ride.harness.prefs().getInt("combo"), 5);
    EXPECT_EQ(ride.spawn()->driftRecords, 0);
}

TEST(BikeTricksTest, SequencesChooseTheirTrickWhereTheEndoAllows) {
    struct Case {
        const char* buttons;
        float endo;
        // Trick 0 is a real trick, so failure needs a negative mark. This is the test's own
        // convention, and the bike is not expected to hold -1.
        int stunt; // -1: the sequence failed
    };
    // Each sequence here ends in button 2, which makes the bike judge what was pressed, so "2"
    // alone fails at once. Hand up (1) and tricks 0 and 3 are accepted with an endo of -20. Tricks
    // 6 and 8 are refused there, and for "02" an endo of -1 is already enough to refuse.
    for (Case c : {Case{"32", 0, 1}, Case{"32", -20, 1}, Case{"1032", -20, 0}, Case{"3012", -20, 3}, Case{"02", 0, 6},
                   Case{"02", -1, -1}, Case{"02", -20, -1}, Case{"12", 0, 7}, Case{"132", 0, 8}, Case{"132", -20, -1},
                   Case{"43012", 0, 2}, Case{"412", 0, 4}, Case{"342", 0, 5}, Case{"2", 0, -1}, Case{"4302", 0, -1}}) {
        SCOPED_TRACE(std::string(c.buttons) + " at " + std::to_string(c.endo));
        Ride ride(hud());
        ride.untilReady();
        game::BikeControl& b = ride.bike();
        writableDrive(b).Endo = c.endo;
        press(ride, c.buttons);
        // The step count is started and the rider's animator switched off whether the sequence
        // matched or failed, so these checks stand outside the branch.
        EXPECT_EQ(b.stunts().laskeetemppua, 1);
        EXPECT_EQ(b.stunts().mytime4, 0);
        EXPECT_FALSE(ride.riderAnimator()->enabled());
        if (c.stunt >= 0) {
            EXPECT_EQ(b.stunts().stunt, 1);
            EXPECT_EQ(b.stunts().randomstunt, c.stunt);
            // The pressed buttons stay stored while the pose runs; a failed sequence is emptied
            // immediately.
            EXPECT_EQ(b.stunts().temppustring, c.buttons);
        } else {
            EXPECT_EQ(b.stunts().stunt, 0);
            EXPECT_TRUE(b.stunts().temppustring.empty());
            // A failure colours all five buttons, including those that were not pressed.
            for (int i = 0; i < 5; ++i) EXPECT_EQ(buttonColour(ride, i), kFailed) << i;
        }
    }
}

TEST(BikeTricksTest, AnUnfinishedSequenceIsDroppedAfterFiftyOneSteps) {
    Ride ride(hud());
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    press(ride, "2"); // a failed press first, so the drop's colour shows
    ASSERT_EQ(buttonColour(ride, 3), kFailed);
    press(ride, "103");
    // The sequence survives 50 steps after its last press, and the 51st drops it.
    ride.steps(50);
    EXPECT_EQ(b.stunts().temppustring, "103");
    EXPECT_EQ(b.stunts().laskeetemppua, 1);
    // New presses do not clear the failed colour. It stays until the drop resets all the buttons.
    EXPECT_EQ(buttonColour(ride, 3), kFailed);
    ride.steps(1);
    EXPECT_TRUE(b.stunts().temppustring.empty());
    EXPECT_EQ(b.stunts().laskeetemppua, 0);
    EXPECT_EQ(b.stunts().temppukeskenlaskuri, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(buttonColour(ride, i), kIdle) << i;
}

TEST(BikeTricksTest, EachPressRestartsTheTimeout) {
    Ride ride(hud());
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    press(ride, "1");
    // 40 steps is below the limit of 51, but the two waits together make 80. If the time ran from
    // the first press, the sequence would be gone by the final check.
    ride.steps(40);
    press(ride, "0");
    ride.steps(40);
    EXPECT_EQ(b.stunts().temppustring, "10");
}

TEST(BikeTricksTest, ASixthPressWithoutAMatchEmptiesTheSequence) {
    Ride ride(hud());
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    // None of these buttons is 2, so nothing is judged on the way and the length alone decides:
    // five presses are kept, and the sixth empties the string.
    press(ride, "10341");
    EXPECT_EQ(b.stunts().temppustring, "10341");
    press(ride, "3");
    EXPECT_TRUE(b.stunts().temppustring.empty());
    EXPECT_EQ(b.stunts().stunt, 0);
}

TEST(BikeTricksTest, LandingOnBothWheelsCancelsThePoseWithoutCoins) {
    Ride ride(hud());
    holdWheelie(ride);
    game::BikeControl& b = ride.bike();
    press(ride, "32");
    ride.steps(20);
    ASSERT_EQ(b.stunts().stunt, 1);
    b.level.keulii = 0;
    writableDrive(b).Wheelie = 0;
    // With the ridden length cleared, the wheelie that ends here has no metres to pay, so the coin
    // balance must stay exactly where it was.
    writableStunts(b).mytime = 0;
    const int texts = ride.spawn()->floatingTexts;
    // The step at which the wheels touch down depends on the physics, so the loop waits for it. At
    // most 40 steps have passed since the press, well short of the 101 that would end the pose by
    // time.
    for (int i = 0; i < 20 && b.stunts().stunt == 1; ++i) ride.steps(1);
    // Confirms that the pose ended with both wheels down, which is the cause this test is about.
    ASSERT_TRUE(b.body().wheels[0].collider->isGrounded() && b.body().wheels[1].collider->isGrounded());
    EXPECT_EQ(b.stunts().stunt, 0);
    EXPECT_FALSE(buttonsShown(ride));
    // Longer than a whole pose, so a payment that was merely delayed would still show up in the
    // checks below.
    ride.steps(120);
    // The only floating text is the wheelie's own (of no metres here); no trick was paid.
    EXPECT_LE(ride.spawn()->floatingTexts, texts + 1);
    EXPECT_EQ(b.stunts().roundtrick, 0);
    EXPECT_EQ(b.score.howmanytrick, 0);
    EXPECT_EQ(ride.harness.prefs().getInt("coins"), 1234);
    EXPECT_TRUE(ride.riderAnimator()->enabled());
}

TEST(BikeTricksTest, PosesTurnTheBonesToTheirTargetsAndHandsToTheGrips) {
    {
        Ride ride(hud());
        holdWheelie(ride);
        press(ride, "32"); // hand up
        ride.steps(100);
        // The angles are the trick rig's, turned onto our bones (the rider's own test checks the
        // looks); here: the arm has arrived and holds still.
        engine::Transform& arm = ride.harness.find(" L UpperArm")->transform();
        const Quaternion held = arm.localRotation();
        // The default quaternion serves as the rest rotation, so this proves the arm really moved
        // before the next check asks whether it holds still.
        EXPECT_GT(Quaternion::angle(held, {}), 30.0f);
        ride.steps(1);
        EXPECT_LT(Quaternion::angle(arm.localRotation(), held), 0.5f);
        // The other arm is not part of this pose.
        EXPECT_LT(Quaternion::angle(ride.harness.find(" R UpperArm")->transform().localRotation(), {}), 1e-3f);
    }
    {
        Ride ride(hud());
        holdWheelie(ride);
        press(ride, "12"); // passenger stand
        // The baseline is taken one step into the pose, so whatever the pelvis rises in that step
        // is not counted.
        ride.steps(1);
        engine::Transform& pelvis = ride.harness.find(" Pelvis")->transform();
        const Vector3 seated = pelvis.localPosition();
        ride.steps(100);
        // The rider stands up: the pelvis rises by most of the 0.7 the pose asks.
        EXPECT_GT(pelvis.localPosition().y - seated.y, 0.6f);
        // The hand's target lies 0.05 above the handle's own position, measured along the world's
        // up axis.
        const Vector3 grip = ride.harness.find("Lefthandle")->transform().position() + Vector3{0, 0.05f, 0};
        EXPECT_LT(Vector3::distance(ride.harness.find(" L Hand")->transform().position(), grip), 0.02f);
        const Vector3 seat = ride.harness.find("backseatgizmo")->transform().position();
        // Both feet are drawn to the same point on the back seat.
        EXPECT_LT(Vector3::distance(ride.harness.find(" R Foot")->transform().position(), seat), 0.02f);
        EXPECT_LT(Vector3::distance(ride.harness.find(" L Foot")->transform().position(), seat), 0.02f);
    }
}

TEST(BikeTricksTest, CreatestuntShowsTheButtonsAndEmptiesTheSequence) {
    Ride ride(hud());
    ride.untilReady();
    press(ride, "10");
    ASSERT_FALSE(buttonsShown(ride));
    // No wheelie is held and no step follows, so the message by itself has to show the buttons.
    ride.bike().object().sendMessage("createstunt");
    EXPECT_TRUE(buttonsShown(ride));
    EXPECT_TRUE(ride.bike().stunts().temppustring.empty());
}

TEST(BikeTricksTest, TekiuuenstuntinIsReachableByName) {
    Ride ride(hud());
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    // Trick 2 pays 90, and the four tricks already counted add 4 x 5, which makes 110. This trick
    // is the fifth, hence "5X". No pose is ridden, so the payment is tested apart from its timing.
    writableStunts(b).randomstunt = 2;
    b.score.howmanytrick = 4;
    b.object().sendMessage("tekiuuenstuntin");
    EXPECT_EQ(b.stunts().roundcoins, 4 * 5 + 90);
    EXPECT_EQ(ride.text("timetogold3"), "5X");
}

TEST(BikeTricksTest, BackfireNeedsSpeedRevsAndNoBackfireShowing) {
    struct Case {
        float speed, rpm;
        int paukkui;
        bool fires;
    };
    // The first row meets all the conditions, and each other row breaks exactly one. A speed of 20
    // and revs of 3000 are still too low.
    for (Case c :
         {Case{25, 3500, 0, true}, Case{20, 3500, 0, false}, Case{25, 3000, 0, false}, Case{25, 3500, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.rpm) + " " + std::to_string(c.paukkui));
        Ride ride(hud());
        ride.untilReady();
        game::BikeControl& b = ride.bike();
        engine::SceneObject* flame = ride.harness.find("flame");
        ASSERT_FALSE(flame->activeSelf());
        writableDrive(b).speed = c.speed;
        writableDrive(b).motorRPM = c.rpm;
        writableStunts(b).paukkui = c.paukkui;
        b.object().sendMessage("paukkuu");
        // A backfire that was already showing keeps its flag at 1 although the call fires nothing
        // new.
        EXPECT_EQ(b.stunts().paukkui, c.fires || c.paukkui == 1 ? 1 : 0);
        EXPECT_EQ(flame->activeSelf(), c.fires);
        EXPECT_EQ(ride.sound()->pauke, c.fires ? 1 : 0);
    }
}

TEST(BikeTricksTest, TheBackfireCoolsDownAfterThreeHundredSteps) {
    Ride ride(hud());
    ride.untilReady();
    game::BikeControl& b = ride.bike();
    b.object().sendMessage("paukkuuturbo");
    EXPECT_EQ(b.stunts().paukkui, 1);
    EXPECT_TRUE(ride.harness.find("flame")->activeSelf());
    EXPECT_EQ(ride.sound()->pauke, 0); // the turbo makes its own sound
    ride.steps(300);
    EXPECT_EQ(b.stunts().paukkui, 1);
    writableDrive(b).speed = 25;
    writableDrive(b).motorRPM = 3500;
    // Speed and revs would allow a backfire, so only the flag that is still set can refuse it. The
    // direct call comes before another step can change the written values.
    b.paukkuu();
    EXPECT_EQ(ride.sound()->pauke, 0);
    // Step 301 after the backfire clears the flag.
    ride.steps(1);
    EXPECT_EQ(b.stunts().paukkui, 0);
}
