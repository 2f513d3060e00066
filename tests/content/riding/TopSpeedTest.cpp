// Every bike at full throttle on the speedway's long opening straight reaches its rated top speed,
// within 3 %, and does not run on far past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "content/bikemodels/Bikes.hpp"
#include "content/ride/Track.hpp"
#include "tests/content/riding/RealRide.hpp"

using namespace engine;
using riding::RealRide;

namespace {
constexpr int kSpeedway = 2;         // the level that rides the straight
constexpr float kStraight = 2150.0f; // metres of flat at the speedway's start
} // namespace

TEST(TopSpeed, EveryBikeReachesItsRatingOnTheLongFlat) {
    std::printf("bike  rated  reached  after(s)  at(m)\n");
    for (int bike = 0; bike < content::kBikeCount; ++bike) {
        RealRide r(kSpeedway, bike);
        const float rated = static_cast<float>(content::bikeStats(bike).speed);
        const float startX = r.body().position().x;
        r.hold(Key::D);
        float best = 0, reachedAt = -1, reachedX = 0;
        for (int i = 0; i < 100 * 50 && r.body().position().x - content::ride::kTrackOrigin.x < kStraight; ++i) {
            // The Turbo Busa lifts by itself under throttle: the rider keeps its front down.
            r.hold(Key::S, r.bike().drive().Wheelie > 20);
            r.seconds(0.02f);
            r.bike().level.haastetimer = 600; // the level's clock is not what is measured
            ASSERT_FALSE(r.fell()) << "bike " << bike;
            best = std::max(best, r.bike().drive().speed);
            if (reachedAt < 0 && r.bike().drive().speed >= rated * 0.97f) {
                reachedAt = i * 0.02f;
                reachedX = r.body().position().x - startX;
            }
        }
        std::printf("%4d  %5.0f  %7.1f  %8.1f  %5.0f\n", bike, rated, best, reachedAt, reachedX);
        EXPECT_GE(reachedAt, 0) << "bike " << bike << " got to " << best << " of " << rated << " km/h";
        EXPECT_LE(best, rated * 1.03f) << "bike " << bike;
    }
}
