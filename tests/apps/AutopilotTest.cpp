// The autopilot's plans riding the real scene on the real bikes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/wheelie/Autopilot.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/LevelTargets.hpp"
#include "tests/content/riding/RealRide.hpp"

namespace wheelie {
namespace {

using riding::RealRide;

// Level 2 opens with two kilometres of flat road and asks for an endo, which the wheelie plan
// never makes, so the ride does not end in a win.
constexpr int kFlatLevel = 2;

TEST(Autopilot, TheWheeliePlanHoldsAWheelieForThreeSecondsOnEveryBike) {
    for (int bike = 0; bike < content::kBikeCount; ++bike) {
        RealRide r(kFlatLevel, bike);
        auto* pilot = r.rt.scene().createObject("autopilot")->addComponent<Autopilot>();
        pilot->plan = Plan::Wheelie;
        float held = 0, longest = 0, top = 0;
        for (int i = 0; i < 30 * 50 && longest < 3.0f; ++i) {
            r.seconds(0.02f);
            r.bike().level.haastetimer = 600;
            ASSERT_FALSE(r.fell()) << "bike " << bike << " at " << i * 0.02f << " s";
            held = r.bike().drive().Wheelie > 20 ? held + 0.02f : 0.0f;
            longest = std::max(longest, held);
            top = std::max(top, r.bike().drive().Wheelie);
        }
        EXPECT_GE(longest, 3.0f) << "bike " << bike << ": the highest was " << top << " degrees";
    }
}

} // namespace
} // namespace wheelie
