/*
 * Checks the level targets against a second copy of the level list, kept as text so that a slip in
 * the table cannot hide in the test. parseList turns the text into a map by level, and the main
 * test compares kind, value and target line with it. meeting then builds ride totals on either
 * side of each target to probe targetMet. A shorter test pins rounding and a few boundaries with
 * literal numbers.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "game/bike/LevelTargets.hpp"

using namespace game;

namespace {

// The level list as the design document writes it, parsed independently of the table.
const char* kLevelList =
    "1 W 50; 2 E 20; 3 D 20; 4 S; 5 C 2; 6 P 500; 7 W 100; 8 WO 100; 9 T Flamingo; 10 E 50; 11 W 150; "
    "12 P 1000; 13 D 200; 14 W 200; 15 E 80; 16 WC 100; 17 D 250; 18 W 300; 19 C 4; 20 T Superman; 21 D 300; "
    "22 E 150; 23 W 450; 24 P 2500; 25 C 5; 26 EO 100; 27 P 3000; 28 W 800; 29 WC 130; 30 C 6; 31 E 300; "
    "32 P 4000; 33 WO 130; 34 W 1000; 35 P 4500; 36 D 400; 37 E 400; 38 EO 120; 39 P 5000; 40 C 7; 41 W 1500; "
    "42 E 500; 43 WO 150; 44 WC 140; 45 EC 100; 46 C 8; 47 W 2000; 48 E 600; 49 EO 150; 50 W 2200; 51 E 700; "
    "52 P 7000; 53 WO 170; 54 W 2500; 55 P 8000; 56 D 600; 57 E 800; 58 EO 160; 59 P 9000; 60 C 10; 61 W 4000; "
    "62 E 820; 63 WO 180; 64 WC 160; 65 EC 150; 66 C 15; 67 W 9000; 68 E 1000; 69 EO 200; 70 W 20000; "
    "71 T Legs open; 72 E 1700; 73 WO 220; 74 WC 190; 75 EC 180; 76 C 20; 77 W 29000; 78 E 4000; 79 EO 230; "
    "80 W 40000; 81 W 50000; 82 E 5000; 83 WO 240; 84 WC 220; 85 EC 200; 86 C 40; 87 W 60000; 88 E 5500; "
    "89 EO 240; 90 W 70000; 91 W 80000; 92 E 6000; 93 WO 250; 94 WC 240; 95 EC 220; 96 C 80; 97 W 90000; "
    "98 E 9000; 99 EO 260; 100 W 100000";

// The argument stays text because it is a number for most kinds, a trick name for T and empty for
// S; it can then be pasted straight into the expected line.
struct Listed {
    std::string kind, arg;
};

std::map<int, Listed> parseList() {
    std::map<int, Listed> out;
    std::stringstream all(kLevelList);
    std::string entry;
    // The last entry needs no closing semicolon, since getline also returns what remains at the
    // end.
    while (std::getline(all, entry, ';')) {
        std::stringstream e(entry);
        int level;
        Listed l;
        e >> level >> l.kind;
        // Takes the rest of the entry, so names with spaces survive: "71 T Legs open" gives 71, T
        // and "Legs open". For "4 S" nothing is left and the argument stays empty.
        std::getline(e >> std::ws, l.arg);
        // A level listed twice would overwrite the earlier entry and leave the map short of 100,
        // which the size check catches.
        out[level] = l;
    }
    return out;
}

// Totals that sit just past the target, and just short of it.
RideTotals meeting(const LevelTarget& t, bool pass) {
    // Fields not set below keep their defaults, so only the condition of this kind can be met.
    RideTotals r;
    float v = static_cast<float>(t.value);
    switch (t.kind) {
    // The distance must exceed the target, so the exact value fails. The 0.01 still counts at the
    // largest target: floats near 100000 lie about 0.008 apart. From 262144 up it would be rounded
    // away.
    case TargetKind::Wheelie: r.roundwheelie = pass ? v + 0.01f : v; break;
    case TargetKind::Endo: r.roundendo = pass ? v + 0.01f : v; break;
    case TargetKind::Drift: r.rounddrifting = pass ? v + 0.01f : v; break;
    case TargetKind::Points: r.roundcoins = pass ? t.value + 1 : t.value; break;
    // Unlike points, a combo is met at the exact number, so the failing case is one below.
    case TargetKind::Combo: r.howmanytrick = pass ? t.value : t.value - 1; break;
    case TargetKind::SimpleTrick: r.howmanytrick = pass ? 1 : 0; break;
    case TargetKind::WheelieOver:
        // The speed is good enough in both cases, half a unit under the printed number, so the
        // Wheelie value alone decides: 31 passes and 30 does not.
        r.speed = v - 0.5f;
        r.Wheelie = pass ? 31 : 30;
        break;
    case TargetKind::WheelieClock:
        // Here the Wheelie value is held and the speed decides. For level 16, with target 100,
        // 99.5 passes and 99 fails.
        r.speed = pass ? v - 0.5f : v - 1;
        r.Wheelie = 91;
        break;
    case TargetKind::EndoOver:
        r.speed = v;
        // Endo counts downwards, so passing means going below -30, and below -60 for the clock
        // kind.
        r.Endo = pass ? -31 : -30;
        break;
    case TargetKind::EndoClock:
        r.speed = v;
        r.Endo = pass ? -61 : -60;
        break;
    case TargetKind::Trick:
        r.randomstunt = t.value;
        r.mytime4 = pass ? 91 : 90;
        break;
    case TargetKind::None: break;
    }
    return r;
}

} // namespace

TEST(LevelTargets, AllHundredLevelsTextAndCondition) {
    const std::map<std::string, TargetKind> kinds{
        {"W", TargetKind::Wheelie},      {"E", TargetKind::Endo},          {"D", TargetKind::Drift},
        {"P", TargetKind::Points},       {"C", TargetKind::Combo},         {"S", TargetKind::SimpleTrick},
        {"WO", TargetKind::WheelieOver}, {"WC", TargetKind::WheelieClock}, {"EO", TargetKind::EndoOver},
        {"EC", TargetKind::EndoClock},   {"T", TargetKind::Trick}};
    auto list = parseList();
    // Fatal on purpose: with entries lost, the loop below would pass without looking at every
    // level.
    ASSERT_EQ(list.size(), 100u);
    for (auto& [level, l] : list) {
        SCOPED_TRACE(level);
        LevelTarget t = levelTarget(level);
        // Also fatal, because the rest of the loop body relies on the kind. An unknown code in the
        // list makes at() throw instead of passing unnoticed.
        ASSERT_EQ(t.kind, kinds.at(l.kind));
        RideTotals none;
        std::string line = targetLine(t, none);
        if (t.kind == TargetKind::Trick) {
            EXPECT_EQ(trickName(t.value), l.arg);
            EXPECT_EQ(line, "Target: " + l.arg + " trick");
        } else if (t.kind != TargetKind::SimpleTrick) {
            EXPECT_EQ(std::to_string(t.value), l.arg);
        }
        // The lines are for a ride with nothing done yet. Distance kinds leave the progress blank,
        // points and combo print 0, and points has five spaces before it where the others have
        // four.
        switch (t.kind) {
        case TargetKind::Wheelie: EXPECT_EQ(line, "Target: Wheelie " + l.arg + "m    /" + l.arg); break;
        case TargetKind::Endo: EXPECT_EQ(line, "Target: Endo " + l.arg + "m    /" + l.arg); break;
        case TargetKind::Drift: EXPECT_EQ(line, "Target: Drift " + l.arg + "m    /" + l.arg); break;
        case TargetKind::Points: EXPECT_EQ(line, "Target: " + l.arg + " points     0/" + l.arg); break;
        case TargetKind::Combo: EXPECT_EQ(line, "Target: " + l.arg + "x combo    0/" + l.arg); break;
        case TargetKind::SimpleTrick: EXPECT_EQ(line, "Target: Simple trick    0/1"); break;
        case TargetKind::WheelieOver: EXPECT_EQ(line, "Target: Wheelie over " + l.arg + "kmh"); break;
        case TargetKind::WheelieClock: EXPECT_EQ(line, "Target: " + l.arg + "kmh 12 o'clock wheelie"); break;
        case TargetKind::EndoOver: EXPECT_EQ(line, "Target: Endo over " + l.arg + "kmh"); break;
        case TargetKind::EndoClock: EXPECT_EQ(line, "Target: " + l.arg + "kmh 12 o'clock endo"); break;
        default: break;
        }
        EXPECT_TRUE(targetMet(t, meeting(t, true)));
        EXPECT_FALSE(targetMet(t, meeting(t, false)));
        // Untouched totals must not win either, or a level would be over as it starts.
        EXPECT_FALSE(targetMet(t, none));
    }
    // 0 and 101 are the nearest numbers outside the list on either side.
    EXPECT_EQ(levelTarget(0).kind, TargetKind::None);
    EXPECT_EQ(levelTarget(101).kind, TargetKind::None);
}

TEST(LevelTargets, ProgressInTheLine) {
    // The same totals are reused throughout; leftovers do no harm because each level reads only
    // the fields of its own kind.
    RideTotals r;
    r.roundwheelie = 12.6f;
    EXPECT_EQ(targetLine(levelTarget(1), r), "Target: Wheelie 50m    13/50");
    r.roundcoins = 501;
    EXPECT_TRUE(targetMet(levelTarget(6), r));
    r.roundcoins = 500;
    EXPECT_FALSE(targetMet(levelTarget(6), r)) << "level 6 is met at 501 points";
    r.howmanytrick = 2;
    EXPECT_TRUE(targetMet(levelTarget(5), r)) << "a combo of exactly 2 meets level 5";
    EXPECT_EQ(targetLine(levelTarget(5), r), "Target: 2x combo    2/2");
    r.speed = 99.5f;
    r.Wheelie = 31;
    EXPECT_TRUE(targetMet(levelTarget(8), r));
    // The printed target is 100, yet the condition is a speed above 99, so exactly 99 is the
    // highest value that fails.
    r.speed = 99.0f;
    EXPECT_FALSE(targetMet(levelTarget(8), r)) << "level 8 needs more than 99 km/h";
}
