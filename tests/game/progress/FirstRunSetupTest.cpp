#include <gtest/gtest.h>

#include <set>

#include "engine/store/Store.hpp"
#include "game/progress/FirstRunSetup.hpp"
#include "game/progress/ProgressKeys.hpp"

using namespace game;

TEST(FirstRunSetup, WritesTheNewPlayersDefaults) {
    auto p = engine::makeMemoryStore();
    // Before the set-up the ride still counts absent multipliers as 1.
    EXPECT_EQ(multiplier(p->getInt("coinskerroin")), 1);
    EXPECT_EQ(multiplier(p->getInt("expkerroin")), 1);

    std::string name;
    ASSERT_TRUE(runFirstRunSetup(*p, &name, [] { return 4711; }));
    // A sample of every kind of default: bike 0's red paint, bikes 1 to 19 grey with stock tuning
    // and parts, and the player-wide values.
    struct Default {
        const char* key;
        bool isInt;
        float value;
    };
    const Default defaults[] = {
        {"varit", true, 1},
        {"0chassiscolor1", false, 1.0f},
        {"0chassiscolor3", false, 0.3683f},
        {"0rim2color3", false, 0.3683f},
        {"0bodycolor2", false, 0.1f},
        {"1chassiscolor1", false, 0.1f},
        {"1airamount", false, 1.0f},
        {"1nitropaid", true, 1},
        {"10chassiscolor1", false, 0.1f},
        {"10airamount", false, 1.0f},
        {"10nitropaid", true, 1},
        {"19chassiscolor1", false, 0.1f},
        {"19airamount", false, 1.0f},
        {"19nitropaid", true, 1},
        {"reaction", false, 1.0f},
        {"besttime1", false, 666.0f},
        {"besttime4manual", false, 666.0f},
        {"coinskerroin", true, 1},
        {"expkerroin", true, 1},
        {"helmet", true, 0},
    };
    for (const Default& d : defaults) {
        ASSERT_TRUE(p->hasKey(d.key)) << d.key;
        if (d.isInt) EXPECT_EQ(p->getInt(d.key), static_cast<int>(d.value)) << d.key;
        else EXPECT_FLOAT_EQ(p->getFloat(d.key), d.value) << d.key;
    }
    // Bike 0 gets no per-bike tuning, and there is no bike 20.
    for (const char* key : {"0nitroamount", "0rim", "20rim"}) EXPECT_FALSE(p->hasKey(key)) << key;
    EXPECT_EQ(name, "Zodirevode4711");
    EXPECT_EQ(p->getString("myname"), name);
}

TEST(FirstRunSetup, EachFreshProfileGetsItsOwnName) {
    // The number comes from the OS, not from the world's fixed seed, so fresh profiles differ.
    std::set<std::string> names;
    for (int i = 0; i < 4; ++i) {
        auto p = engine::makeMemoryStore();
        std::string name;
        ASSERT_TRUE(runFirstRunSetup(*p, &name));
        ASSERT_EQ(name.rfind("Zodirevode", 0), 0u) << name;
        const int suffix = std::stoi(name.substr(10));
        EXPECT_GE(suffix, 0);
        EXPECT_LE(suffix, 99998);
        names.insert(name);
    }
    // Four draws from 99999 numbers all alike would be a one-in-10^15 fluke, not luck.
    EXPECT_GT(names.size(), 1u);
}

TEST(FirstRunSetup, RunsOnceUntilEverythingIsDeleted) {
    auto p = engine::makeMemoryStore();
    ASSERT_TRUE(runFirstRunSetup(*p));
    p->setString("myname", "Kalle");
    p->setFloat("0chassiscolor1", 0.25f);
    EXPECT_FALSE(runFirstRunSetup(*p));
    EXPECT_EQ(p->getString("myname"), "Kalle");
    EXPECT_FLOAT_EQ(p->getFloat("0chassiscolor1"), 0.25f);
    p->deleteAll();
    EXPECT_TRUE(runFirstRunSetup(*p));
    EXPECT_NE(p->getString("myname"), "Kalle");
}

// The parts are joined without a separator. That is how "paintmoporim1" with 1 and "paintmoporim"
// with 11 both become "paintmoporim11".
TEST(ProgressKeys, CompositeKeysAndTheRearRim) {
    EXPECT_EQ(keys::bike(3, "parts", 12), "3parts12");
    EXPECT_EQ(keys::partPaid(3, 12, 4), "3partspaid124");
    EXPECT_EQ(keys::upgrade(7, "turbopaid"), "mopo7turbopaid");
    EXPECT_EQ(keys::suffixed("achidone", 54), "achidone54");
    // The old rear-rim pattern collides with another bike's front rim; ours does not.
    EXPECT_EQ(keys::suffixed("paintmoporim1", 1), keys::suffixed("paintmoporim", 11));
    // Tries all 676 pairs of 0 to 25, so one-digit and two-digit numbers meet in both orders.
    for (int a = 0; a <= 25; ++a)
        for (int b = 0; b <= 25; ++b) EXPECT_NE(keys::rearRimPaint(a), keys::suffixed("paintmoporim", b));
    EXPECT_NE(keys::rearRimPaint(1), keys::rearRimPaint(11));
}
