// The bike's effects on a real ride: quiet while it rides straight, a flame when it backfires.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.hpp"
#include "game/bike/BikeEffects.hpp"
#include "game/bike/SkidMarks.hpp"
#include "tests/content/riding/RealRide.hpp"

using namespace engine;
using riding::RealRide;

// Runs in two phases on one ride: 200 samples of straight riding that must emit nothing, then a
// backfire triggered by hand, so the flame counted later can only come from it.
TEST(RideEffects, RidingStraightShowsNothingAndABackfireLightsTheFlame) {
    RealRide r(1, 8);
    auto* fx = r.rt.scene().find("mopo")->getComponent<game::BikeEffects>();
    ASSERT_NE(fx, nullptr) << "the ride's bike carries its effects";
    EXPECT_FALSE(fx->enabled()) << "nobody watches a headless ride";
    // The effects start disabled here, so the test builds and enables them itself; the pointers
    // checked below are read only after build.
    fx->build();
    fx->setEnabled(true);
    ASSERT_TRUE(fx->smoke && fx->dust && fx->sparks && fx->flame && fx->skidMarks);
    EXPECT_NE(fx->flame->transform().parent()->object().name, "mopo") << "the flame sits at the exhaust";

    r.hold(Key::D);
    int smoke = 0, other = 0;
    for (int i = 0; i < 200; ++i) {
        r.seconds(0.02f);
        // Emissions are summed after each 0.02 s, so even a single puff during the 4 s shows up in
        // the totals.
        smoke += fx->lastEmit.smoke;
        other += fx->lastEmit.dust + fx->lastEmit.sparks + fx->lastEmit.flame;
    }
    ASSERT_GT(r.bike().drive().speed, 40.0f);
    EXPECT_EQ(smoke, 0) << "the tyres grip on a straight road";
    EXPECT_EQ(other, 0);
    EXPECT_EQ(fx->skidMarks->liveSegments(), 0);
    EXPECT_EQ(fx->flame->particleCount(), 0);

    r.bike().call("paukkuu");
    ASSERT_EQ(r.bike().stunts().paukkui, 1) << "the backfire went off";
    r.seconds(0.04f);
    EXPECT_GT(fx->flame->particleCount(), 0) << "with its flame";
    // The first check comes 0.04 s after the backfire, while particles still live; one more second
    // must leave none.
    r.seconds(1.0f);
    EXPECT_EQ(fx->flame->particleCount(), 0) << "a burst, not a torch";
}

TEST(RideEffects, ComingDownOnTheDirtThrowsDust) {
    RealRide r(3, 8);
    auto* fx = r.rt.scene().find("mopo")->getComponent<game::BikeEffects>();
    ASSERT_NE(fx, nullptr);
    fx->build();
    fx->setEnabled(true);
    r.hold(Key::D);
    int dust = 0, steps = 0;
    // Over the dirt table and down off it.
    for (; steps < 900 && dust == 0; ++steps) {
        r.seconds(0.02f);
        dust += fx->lastEmit.dust;
    }
    EXPECT_GT(dust, 0) << "no landing on the dirt in " << steps << " steps";
    EXPECT_GT(fx->dust->particleCount(), 0);
}
