// The bike reset and the pause as a player meets them on the real ride: R puts the bike back
// upright on its road and it rides on; a pause freezes the scene as it stood, still drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "game/progress/EndScreen.hpp"
#include "tests/content/riding/RealRide.hpp"

using namespace engine;
using riding::RealRide;

namespace {

// Frames of a player's machine: 144 Hz with a spread, or the counted 50 Hz.
struct Clock {
    double hz = 50, jitter = 0;
    std::mt19937 rng{11};
    void run(RealRide& r, float seconds) {
        std::uniform_real_distribution<double> spread(-jitter, jitter);
        // Wall-clock seconds: a paused world's own clock stands still.
        for (double t = 0; t < seconds;) {
            const double dt = 1.0 / hz * (1.0 + spread(rng));
            r.rt.frame(dt);
            t += dt;
        }
    }
};

void tap(RealRide& r, Clock& c, Key k) {
    r.hold(k);
    c.run(r, 0.05f);
    r.hold(k, false);
    c.run(r, 0.05f);
}

// How far the body is turned from upright at the heading `yaw`: pitch and roll in degrees.
Vector3 offUpright(RigidBody& body, float yaw) {
    Vector3 e = (Quaternion::inverse(Quaternion::euler(0, yaw, 0)) * body.rotation()).eulerAngles();
    auto signedDeg = [](float a) { return a > 180 ? a - 360 : a; };
    return {signedDeg(e.x), signedDeg(e.y), signedDeg(e.z)};
}

int drawnRenderers(SceneObject& o) {
    int n = 0;
    for (auto* m : o.getComponentsInChildren<MeshRenderer>(true))
        if (m->enabled && m->object().activeInHierarchy()) ++n;
    return n;
}

struct Track {
    int level;
    float yaw;      // the heading the bike rides
    Vector3 along;  // its road's direction
    Vector3 across; // the axis it may not leave
};

} // namespace

// After three seconds of throttle, a reset (or two in a row), then three more: upright, on its
// road, facing along it and riding on, at counted frames and at a player's frame times.
TEST(BikeReset, TheBikeRidesOnUprightAlongItsRoad) {
    for (Track t : {Track{1, 90, {1, 0, 0}, {0, 0, 1}}, Track{1000, 0, {0, 0, 1}, {1, 0, 0}}})
        for (auto [hz, jitter] : {std::pair{50.0, 0.0}, {144.0, 0.6}})
            for (int presses : {1, 2}) {
                SCOPED_TRACE(testing::Message()
                             << "level " << t.level << ", " << hz << " Hz, " << presses << " resets");
                RealRide r(t.level, 0);
                Clock clock{hz, jitter};
                const Vector3 start = r.body().position();
                EXPECT_NEAR(r.bike().drive().rideYaw, t.yaw, 0.01f);
                r.hold(Key::Right);
                clock.run(r, 3);
                for (int i = 0; i < presses; ++i) {
                    tap(r, clock, Key::R);
                    if (i + 1 < presses) clock.run(r, 2.0f); // a second reset only after the rest time
                }
                EXPECT_EQ(r.bike().drive().resets, presses);
                clock.run(r, 3);
                Vector3 off = offUpright(r.body(), t.yaw);
                EXPECT_NEAR(off.x, 0, 3) << "pitch";
                EXPECT_NEAR(off.z, 0, 3) << "roll";
                EXPECT_NEAR(off.y, 0, 1) << "facing along the track";
                Vector3 at = r.body().position();
                EXPECT_NEAR(Vector3::dot(at - start, t.across), 0, 0.05f) << "still on its line across the road";
                EXPECT_NEAR(at.y, start.y, 0.5f) << "on the road";
                EXPECT_GT(Vector3::dot(at - start, t.along), 30) << "rode on along the road";
                EXPECT_GT(r.bike().drive().speed, 15);
                EXPECT_FALSE(r.fell());
            }
}

// A bike knocked off its heading (the way a reset once turned it to face the camera) comes back.
TEST(BikeReset, ABikeTurnedOffItsHeadingIsPutBackOnIt) {
    RealRide r(1, 0);
    Clock clock;
    r.hold(Key::Right);
    clock.run(r, 2);
    r.body().setRotation(Quaternion::euler(0, 0, 30));
    tap(r, clock, Key::R);
    clock.run(r, 3);
    Vector3 off = offUpright(r.body(), 90);
    EXPECT_NEAR(off.y, 0, 1);
    EXPECT_NEAR(off.z, 0, 3);
    EXPECT_GT(r.bike().drive().speed, 15);
    // Once the rider is off there is no bike to put back.
    r.rt.scene().find("Player")->sendMessage("kaatuunytt");
    clock.run(r, 2.1f);
    tap(r, clock, Key::R);
    EXPECT_EQ(r.bike().drive().resets, 1);
}

TEST(Pause, APausedRideIsDrawnAsItStoodAndRidesOnAtItsSpeed) {
    RealRide r(1, 0);
    Clock clock{144, 0.5};
    r.hold(Key::Right);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 35; }, 15), 0);
    SceneObject& bike = *r.rt.scene().find("mopo");
    SceneObject& rider = *r.rt.scene().find("Player");
    const int bikeDrawn = drawnRenderers(bike), riderDrawn = drawnRenderers(rider);
    ASSERT_GT(riderDrawn, 3);
    const Vector3 v = r.body().velocity();
    tap(r, clock, Key::P);
    ASSERT_EQ(r.rt.time().timeScale, 0.0f);
    const Vector3 at = r.body().position();
    clock.run(r, 1);
    EXPECT_EQ(drawnRenderers(bike), bikeDrawn) << "the bike and rider stay drawn";
    EXPECT_EQ(drawnRenderers(rider), riderDrawn);
    EXPECT_LT((r.body().position() - at).magnitude(), 1e-3f) << "frozen";
    EXPECT_EQ(game::endScreenTitle(r.rt.scene()), "") << "a pause is not an end window";
    // The pause key again resumes, as Space does; the bike rolls on at its speed.
    tap(r, clock, Key::P);
    ASSERT_EQ(r.rt.time().timeScale, 1.0f);
    EXPECT_NEAR(r.body().velocity().x, v.x, 0.15f * std::fabs(v.x));
    tap(r, clock, Key::Escape);
    EXPECT_EQ(r.rt.time().timeScale, 0.0f) << "Escape pauses too";
    tap(r, clock, Key::Space);
    EXPECT_EQ(r.rt.time().timeScale, 1.0f);
    EXPECT_FALSE(r.fell());
}

// On the end window the pause key freezes nothing: P leaves it as it is, Escape does what its
// Garage button does.
TEST(Pause, TheEndWindowIsNeverTurnedIntoAPauseWithoutAMenu) {
    RealRide r(1, 0);
    Clock clock;
    r.bike().voittiradan();
    ASSERT_EQ(game::endScreenTitle(r.rt.scene()), "Level complete!");
    tap(r, clock, Key::P);
    EXPECT_EQ(r.rt.time().timeScale, 1.0f);
    EXPECT_EQ(game::endScreenTitle(r.rt.scene()), "Level complete!");
    r.hold(Key::Escape);
    r.rt.frame(0.02);
    r.hold(Key::Escape, false);
    r.rt.frame(0.02);
    r.rt.frame(0.02);
    EXPECT_EQ(r.rt.scenes().activeIndex(), 0) << "back in the garage";
}

// The window's shortcut keys belong to the window in view: Enter restarts from the end window,
// and does nothing to a ride under way, where "Restart" waits off screen.
TEST(EndWindow, EnterRestartsFromTheEndWindowOnlyNeverMidRide) {
    RealRide r(1, 0);
    Clock clock;
    r.hold(Key::Right);
    ASSERT_GE(r.until([&] { return r.bike().drive().speed > 20; }, 15), 0);
    SceneObject* bike = r.rt.scene().find("mopo");
    tap(r, clock, Key::Return);
    clock.run(r, 0.5);
    EXPECT_EQ(r.rt.scene().find("mopo"), bike) << "Enter restarted a ride under way";
    EXPECT_GT(r.bike().drive().speed, 20);
    tap(r, clock, Key::Space);
    EXPECT_EQ(r.rt.time().timeScale, 1.0f) << "Space is the pause window's Resume, not the ride's";

    r.hold(Key::Right, false);
    r.bike().voittiradan();
    ASSERT_EQ(game::endScreenTitle(r.rt.scene()), "Level complete!");
    tap(r, clock, Key::Return);
    clock.run(r, 0.5);
    EXPECT_EQ(game::endScreenTitle(r.rt.scene()), "") << "Enter on the end window rides again";
}
