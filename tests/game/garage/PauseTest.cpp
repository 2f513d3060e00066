/*
 * Pauses and resumes a moving bike through the pause button's messages and checks what is frozen
 * and what comes back. Pausing brings the menu in, stops the clock, the body and the controller,
 * silences the sound and saves the wheelie; resuming undoes each of these. A second ride without a
 * bike shows that the menu then moves alone.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/garage/showoptions2.hpp"
#include "tests/game/bike/BikeControlFixture.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

using namespace engine;

TEST(Pause, FreezesTheRideAndResumeGivesTheWheelieBack) {
    bikefixture::Ride r;
    Scene& s = r.harness.scene();
    SceneObject* menu = s.createObject("gamemenu");
    menu->transform().setLocalPosition({9990, 0, 0});
    auto* pause = s.createObject("pausebutton")->addComponent<game::showoptions2>();
    pause->shownumber = 11;
    auto* sound = r.harness.find("sound1")->addComponent<AudioSource>();
    r.steps(70); // the bike is live after its one-second look-up
    ASSERT_EQ(r.bike().live.ready, 1);
    // The bike must be moving, or the check that its position stays the same under pause would
    // prove nothing.
    ASSERT_TRUE(r.rideUpTo(40));
    // An arbitrary mark: pausing copies it to wheelieoli, and resuming writes it back.
    writableDrive(r.bike()).Wheelie = 33;

    pause->object().sendMessage("showopti");
    EXPECT_EQ(menu->transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(r.harness.time().timeScale, 0.0f);
    EXPECT_EQ(r.bike().live.ready, 0);
    EXPECT_EQ(r.bike().live.olipaussil, 1);
    EXPECT_FLOAT_EQ(r.bike().input.accelFwd, 0.0f);
    EXPECT_FLOAT_EQ(r.bike().live.wheelieoli, 33.0f);
    EXPECT_FALSE(r.bike().enabled());
    EXPECT_TRUE(r.body().isKinematic());
    EXPECT_FLOAT_EQ(sound->volume, 0.0f);
    Vector3 frozen = r.body().position();
    r.steps(50);
    EXPECT_EQ(r.body().position(), frozen) << "nothing moves while paused";

    // Cleared so that the 33 expected after resuming can only come from the saved copy.
    writableDrive(r.bike()).Wheelie = 0; // whatever happened to it meanwhile
    pause->object().sendMessage("hideoptions");
    EXPECT_EQ(menu->transform().localPosition().x, 9990.0f);
    EXPECT_FLOAT_EQ(r.harness.time().timeScale, 1.0f);
    EXPECT_TRUE(r.bike().enabled());
    EXPECT_FALSE(r.body().isKinematic());
    EXPECT_EQ(r.bike().live.ready, 1);
    EXPECT_FLOAT_EQ(r.bike().drive().Wheelie, 33.0f);
    EXPECT_FLOAT_EQ(sound->volume, 1.0f);
}

TEST(Pause, WithoutABikeOnlyTheMenuMoves) {
    bikefixture::Ride r;
    Scene& s = r.harness.scene();
    s.destroy(r.harness.find("mopo"));
    // Lets the removal take effect before the button looks for a bike.
    r.steps(1);
    SceneObject* menu = s.createObject("gamemenu");
    auto* pause = s.createObject("pausebutton")->addComponent<game::showoptions2>();
    pause->shownumber = 11;
    pause->showopti();
    EXPECT_EQ(menu->transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(r.harness.time().timeScale, 1.0f) << "the clock only stops for a bike it could freeze";
}
