#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/EngineSound.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

namespace {

// The engine sound only reads and writes fields, so a bare controller and three bare sources
// stand in for the bike; no scene is needed.
struct EngineRig {
    game::BikeControl bike;
    engine::AudioSource idle, low, high;

    explicit EngineRig(int mopo, float rpm = 700) {
        bike.level.mopo = mopo;
        writableDrive(bike).motorRPM = rpm;
        bike.bikeSetting.idleRPM = 700;
        bike.bikeSetting.shiftUpRPM = 4000;
        bike.bikeSounds.IdleEngine = &idle;
        bike.bikeSounds.LowEngine = &low;
        bike.bikeSounds.HighEngine = &high;
        idle.volume = low.volume = high.volume = 0;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) game::updateEngineSound(bike);
    }
};

} // namespace

TEST(EngineSound, PitchOfBikeFourAtShiftUpRevs) {
    EngineRig r(4, 4000);
    r.steps(1);
    // (4000 - 700) / (4000 - 700) + 1.2 = 2.2, times bike 4's 1.7
    EXPECT_NEAR(r.bike.drive().Pitch, 3.74f, 1e-5f);
    EXPECT_NEAR(r.high.pitch, 3.74f, 1e-5f);
    EXPECT_NEAR(r.low.pitch, 3.74f, 1e-5f);
    EXPECT_FLOAT_EQ(r.bike.drive().PitchDelay, r.bike.drive().Pitch);
}

TEST(EngineSound, BikeFactorsAtShiftUpRevs) {
    struct Case {
        int mopo;
        float factor;
    } cases[] = {{0, 1.0f}, {1, 1.6f}, {2, 1.6f},  {3, 1.0f},  {4, 1.7f},  {5, 1.0f},  {6, 1.0f},  {7, 0.8f},
                 {8, 1.4f}, {9, 1.4f}, {10, 1.0f}, {11, 0.8f}, {12, 0.8f}, {13, 1.0f}, {14, 1.0f}, {-1, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(game::enginePitchFactor(c.mopo), c.factor) << "bike " << c.mopo;
        EngineRig r(c.mopo, 4000);
        r.steps(1);
        EXPECT_NEAR(r.bike.drive().Pitch, 2.2f * c.factor, 1e-5f) << "bike " << c.mopo;
    }
}

TEST(EngineSound, BasePitchIsClampedToOneAndTen) {
    struct Case {
        float rpm, pitch;
    } cases[] = {
        {0, 1.0f},      // below idle: (0 - 700) / 3300 + 1.2 = 0.99 -> 1
        {700, 1.2f},    // idle
        {2350, 1.7f},   // half way
        {40000, 10.0f}, // far past shift-up
    };
    for (const Case& c : cases) {
        EngineRig r(0, c.rpm);
        r.steps(1);
        EXPECT_NEAR(r.bike.drive().Pitch, c.pitch, 1e-5f) << "rpm " << c.rpm;
    }
}

TEST(EngineSound, DegenerateRevRangeGivesTheIdleNote) {
    EngineRig r(0, 3000);
    r.bike.bikeSetting.shiftUpRPM = r.bike.bikeSetting.idleRPM;
    r.steps(1);
    EXPECT_FLOAT_EQ(r.bike.drive().Pitch, 1.2f);
}

TEST(EngineSound, VolumesEaseTowardTheirTargets) {
    EngineRig r(0, 700);
    writableDrive(r.bike).accel = 1;
    r.steps(1);
    // Pulling at idle revs: idle toward 1.8 - 1.2 = 0.6 by a tenth, high toward 0.5 by a fifth.
    EXPECT_NEAR(r.idle.volume, 0.06f, 1e-6f);
    EXPECT_NEAR(r.high.volume, 0.1f, 1e-6f);
    EXPECT_NEAR(r.low.volume, 0.0f, 1e-6f);
    r.steps(1);
    EXPECT_NEAR(r.idle.volume, 0.06f + 0.054f, 1e-6f);
    EXPECT_NEAR(r.high.volume, 0.18f, 1e-6f);
    r.steps(200);
    EXPECT_NEAR(r.idle.volume, 0.6f, 1e-4f);
    EXPECT_NEAR(r.high.volume, 0.5f, 1e-4f);
    EXPECT_NEAR(r.low.volume, 0.0f, 1e-4f);
}

TEST(EngineSound, IdleLayerFadesOutAtHighRevsAndComesBackAtOnce) {
    EngineRig r(0, 4000);
    r.idle.volume = 0.6f;
    r.steps(200);
    // Its target 1.8 - 2.2 is below silence; a source's volume stops at 0 there.
    EXPECT_FLOAT_EQ(r.idle.volume, 0.0f);
    writableDrive(r.bike).motorRPM = 700;
    r.steps(1);
    EXPECT_NEAR(r.idle.volume, 0.06f, 1e-6f);
}

TEST(EngineSound, GearChangeSwitchesToTheLowLayerForItsWindow) {
    struct Case {
        float shiftTime;
        int lowSteps; // steps that still aim at the low layer
    } cases[] = {
        // 0.1 has no exact binary form: five steps down from 0.5 leave a sliver above zero and
        // the sixth clears it, while from 1 the ninth step lands close enough to snap to zero.
        {0.5f, 5},
        {1.0f, 9},
    };
    for (const Case& c : cases) {
        EngineRig r(0, 3000);
        writableDrive(r.bike).accel = 1;
        r.steps(100);
        ASSERT_NEAR(r.high.volume, 0.5f, 1e-4f);
        writableDrive(r.bike).shiftTime = c.shiftTime;
        int lowSteps = 0;
        for (int i = 0; i < 20; ++i) {
            float before = r.low.volume;
            r.steps(1);
            if (r.low.volume > before) ++lowSteps;
        }
        EXPECT_EQ(lowSteps, c.lowSteps) << "shiftTime " << c.shiftTime;
        EXPECT_FLOAT_EQ(r.bike.drive().shiftTime, 0.0f);
        // Back on the high layer once the window has closed.
        EXPECT_LT(r.low.volume, 0.05f);
        EXPECT_GT(r.high.volume, 0.45f);
    }
}

TEST(EngineSound, FallingRevsOffThrottleUseTheLowLayer) {
    EngineRig r(0, 3000);
    r.steps(1); // rising from nothing: the high layer
    EXPECT_NEAR(r.high.volume, 0.1f, 1e-6f);
    writableDrive(r.bike).motorRPM = 2500;
    r.steps(1);
    EXPECT_NEAR(r.low.volume, 0.1f, 1e-6f);
    EXPECT_NEAR(r.high.volume, 0.08f, 1e-6f);
    // Rising revs pull the high layer in even without the throttle.
    writableDrive(r.bike).motorRPM = 3500;
    r.steps(1);
    EXPECT_NEAR(r.high.volume, 0.164f, 1e-6f);
    EXPECT_NEAR(r.low.volume, 0.08f, 1e-6f);
}

TEST(EngineSound, MissingLayersAreSkipped) {
    game::BikeControl bike;
    writableDrive(bike).motorRPM = 4000;
    bike.level.mopo = 4;
    game::updateEngineSound(bike);
    EXPECT_NEAR(bike.drive().Pitch, 3.74f, 1e-5f);
}

TEST(EngineSound, LayersCrossfadeToTheirHighRevTakeAsTheRevsClimb) {
    struct Case {
        float rpm, share;
    } cases[] = {{0, 0.0f}, {700, 0.0f}, {1525, 0.25f}, {2350, 0.5f}, {4000, 1.0f}, {9000, 1.0f}};
    for (const Case& c : cases) {
        EngineRig r(4, c.rpm);
        r.steps(1);
        EXPECT_NEAR(r.high.crossfade, c.share, 1e-5f) << "rpm " << c.rpm;
        EXPECT_NEAR(r.low.crossfade, c.share, 1e-5f) << "rpm " << c.rpm;
    }
    // Following the revs down as well as up, whichever layer is heard.
    EngineRig r(0, 4000);
    writableDrive(r.bike).accel = 1;
    r.steps(10);
    writableDrive(r.bike).accel = 0;
    writableDrive(r.bike).motorRPM = 1000;
    r.steps(1);
    EXPECT_NEAR(r.low.crossfade, 300.0f / 3300.0f, 1e-5f);
    EXPECT_GT(r.low.volume, 0.0f);
}
