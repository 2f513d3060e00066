// Every level's target with the auto plan, on the cheapest bike that meets it. Long: it runs
// only with WHEELIE_ALL_LEVELS=1 (`WHEELIE_ALL_LEVELS=1 ctest -L long`), in five shards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/wheelie/Autopilot.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/LevelTargets.hpp"
#include "tests/content/riding/RealRide.hpp"

namespace wheelie {
namespace {

using riding::RealRide;

// By the shop's prices; bikes whose rated top speed is not 10 km/h over a speed target are not
// tried. Each bike rides stock and untuned (parts, upgrades and tuning only add to what it can
// do), so the cheapest stock bike that wins is the answer. A level no bike wins fails, naming
// the level and the bikes tried.
class AllLevels : public ::testing::TestWithParam<int> {};

bool speedTarget(game::TargetKind k) {
    using K = game::TargetKind;
    return k == K::WheelieOver || k == K::WheelieClock || k == K::EndoOver || k == K::EndoClock;
}

// Every upgrade row at its top level.
void allUpgrades(engine::Store& p, int bike) {
    for (const char* row : {"motor", "rpm", "suspension", "turbo"}) {
        p.setInt("mopo" + std::to_string(bike) + row, 10);
        p.setInt("mopo" + std::to_string(bike) + row + "paid", 10);
    }
}

// True when the ride wins the level before its clock runs out.
bool wins(int level, int bike, bool upgraded = false) {
    RealRide r(level, bike, 1.5f, {}, [&](engine::Store& p) {
        if (upgraded) allUpgrades(p, bike);
    });
    const float limit = r.bike().level.haastetimer + 5;
    const int expBefore = r.rt.prefs().getInt("exp");
    auto* pilot = r.rt.scene().createObject("autopilot")->addComponent<Autopilot>();
    pilot->plan = Plan::Auto;
    for (int i = 0; i < static_cast<int>(limit * 50); ++i) {
        r.seconds(0.02f);
        if (r.rt.prefs().getInt("exp") > expBefore) return true;
        if (pilot->crashed) return false;
    }
    return false;
}

TEST_P(AllLevels, TheAutoPlanWinsOnTheCheapestBikeThatCan) {
    if (const char* all = std::getenv("WHEELIE_ALL_LEVELS"); !all || *all != '1')
        GTEST_SKIP() << "long: WHEELIE_ALL_LEVELS=1 rides it";
    const int level = GetParam();
    const game::LevelTarget t = game::levelTarget(level);
    std::vector<int> byPrice;
    for (int b = 0; b < content::kBikeCount; ++b) byPrice.push_back(b);
    std::stable_sort(byPrice.begin(), byPrice.end(),
                     [](int a, int b) { return content::bikeStats(a).prize < content::bikeStats(b).prize; });
    int winner = -1;
    std::string tried;
    for (int b : byPrice) {
        if (speedTarget(t.kind) && content::bikeStats(b).speed < t.value + 10) continue;
        tried += std::string(tried.empty() ? "" : ", ") + content::bikeStats(b).name;
        if (wins(level, b)) {
            winner = b;
            break;
        }
    }
    std::printf("level %d (%s): %s\n", level, game::targetLine(t, {}).c_str(),
                winner >= 0     ? content::bikeStats(winner).name
                : tried.empty() ? "no bike is fast enough"
                                : "no bike wins");
    EXPECT_FALSE(tried.empty()) << "level " << level << " (" << game::targetLine(t, {})
                                << "): no bike's rated top speed reaches it";
    EXPECT_TRUE(tried.empty() || winner >= 0)
        << "level " << level << " (" << game::targetLine(t, {}) << "): no bike wins it; tried " << tried;
    // Buying upgrades never costs a player a level the bike won before.
    if (winner >= 0) {
        EXPECT_TRUE(wins(level, winner, true))
            << "level " << level << " (" << game::targetLine(t, {}) << "): " << content::bikeStats(winner).name
            << " wins it stock but not with every upgrade at 10";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, AllLevels, ::testing::Range(1, 101),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

} // namespace
} // namespace wheelie
