// The endless run with traffic on every tile, ridden by the autopilot: vehicles the bike leaves
// behind are parked with the generator, still and far off the road, and driven again instead of
// new ones being made; every one on the road drives; nothing of the road is made after its start.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "apps/wheelie/Autopilot.hpp"
#include "content/Content.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/endless/Endless.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/modes/endlesscar2.hpp"
#include "game/world/onScreenConrols.hpp"
#include "game/world/roadGenerate.hpp"

namespace wheelie {
namespace {

using namespace engine;

TEST(EndlessTraffic, VehiclesLeftBehindAreParkedAndDrivenAgainInsteadOfMadeAnew) {
    RuntimeOptions o;
    o.echoLog = false;
    Runtime rt(std::move(o));
    content::registerContent(rt);
    rt.prefs().setInt("maa", 999);
    rt.prefs().setInt("mopo", 8);
    content::storeBaseValues(rt.prefs(), 8);
    rt.scenes().loadNow(content::endless::kEndlessScene);
    rt.scene().createObject("autopilot")->addComponent<Autopilot>()->plan = Plan::Auto;
    auto* g = rt.scene().find("roadGenerator")->getComponent<game::roadGenerate>();
    // The live slider panel sets the generator's share each frame.
    rt.scene().find("roadGenerator")->getComponent<game::onScreenConrols>()->traffic = 100;
    rt.runFrames(10 * 50, 0.02);
    // The road's tiles, hills and props, and three vehicles of each of the four kinds, are all
    // made when it starts; from then on they are only moved and reshaped.
    const int madeAtStart = g->objectsBuilt();
    EXPECT_EQ(g->vehiclesBuilt(), 12);
    rt.runFrames(140 * 50, 0.02);
    EXPECT_EQ(g->objectsBuilt(), madeAtStart);

    ASSERT_GT(g->vehiclesPlaced(), 60) << "bike at " << rt.scene().find("mopo")->transform().position().x << ", time "
                                       << rt.time().time() << ", built " << g->vehiclesBuilt() << ", tiles "
                                       << g->tilesPlaced();
    EXPECT_LT(g->vehiclesBuilt(), g->vehiclesPlaced() / 2) << "placed " << g->vehiclesPlaced();
    int parked = 0, driving = 0;
    const float bikeX = rt.scene().find("mopo")->transform().position().x;
    for (auto* car : rt.scene().findAll<game::endlesscar2>()) {
        ASSERT_NE(car->mybody, nullptr);
        const Vector3 at = car->transform().position();
        if (at.x < -100000) {
            ++parked;
            EXPECT_EQ(car->ready, 0);
            EXPECT_TRUE(car->mybody->isSleeping()); // it costs the step nothing
            EXPECT_LT(at.y, -90000.0f);             // it has not fallen away or moved off
        } else {
            ++driving;
            EXPECT_TRUE(car->mybody->useGravity());
            EXPECT_FALSE(car->mybody->isSleeping());
            EXPECT_LT(std::fabs(at.x - bikeX), 2100.0f);
        }
    }
    EXPECT_EQ(parked, g->parkedVehicleCount());
    // Parked ones wait where they were put: no push, no fall.
    std::vector<std::pair<game::endlesscar2*, Vector3>> waiting;
    for (auto* car : rt.scene().findAll<game::endlesscar2>())
        if (car->transform().position().x < -100000) waiting.emplace_back(car, car->transform().position());
    rt.runFrames(50, 0.02);
    for (auto& [car, at] : waiting) {
        if (car->transform().position().x < -100000) {
            EXPECT_LT(Vector3::distance(car->transform().position(), at), 0.5f);
        }
    }
    EXPECT_GT(driving, 0);
    EXPECT_EQ(parked + driving, g->vehiclesBuilt());
}

} // namespace
} // namespace wheelie
