// The level time table: an entry for every level number that reaches the bike, each enough for
// the level's target at a pace a rider can keep.
#include <gtest/gtest.h>

#include "content/ride/Ride.hpp"
#include "game/bike/LevelTargets.hpp"

TEST(TimeTable, CoversEveryLevelNumberWithAtLeastAMinute) {
    std::vector<int> t = content::haasterataajat();
    ASSERT_EQ(t.size(), 999u);
    for (int maa = 1; maa <= 999; ++maa) {
        EXPECT_GE(t[maa - 1], 60) << maa;
        EXPECT_EQ(t[maa - 1] % 10, 0) << maa;
    }
    for (int maa = 101; maa <= 999; ++maa) EXPECT_EQ(t[maa - 1], content::kOtherModeSeconds) << maa;
}

TEST(TimeTable, DistanceTargetsNeedOnlyAPaceARiderCanHold) {
    // HUD metres grow by a quarter of the shown speed a second: a wheelie at 100 on the speedo
    // gives 25 m/s, an endo or drift at 60 gives 15 m/s. No level may ask for more.
    std::vector<int> t = content::haasterataajat();
    struct Case {
        game::TargetKind kind;
        float fastestPace;
    };
    for (Case c : {Case{game::TargetKind::Wheelie, 25}, {game::TargetKind::Endo, 15}, {game::TargetKind::Drift, 15}}) {
        int seen = 0;
        for (int maa = 1; maa <= 100; ++maa) {
            game::LevelTarget target = game::levelTarget(maa);
            if (target.kind != c.kind) continue;
            ++seen;
            EXPECT_LE(target.value / static_cast<float>(t[maa - 1]), c.fastestPace) << "level " << maa;
        }
        EXPECT_GT(seen, 0);
    }
    // Harder levels of one kind never get less time than easier ones.
    EXPECT_GT(t[100 - 1], t[50 - 1]); // W 100000 against W 2200
    EXPECT_GT(t[96 - 1], t[5 - 1]);   // C 80 against C 2
}
