#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/store/Store.hpp"
#include "game/progress/FirstRunSetup.hpp"
#include "game/progress/ProgressKeys.hpp"

using namespace game;

TEST(FirstRunSetup, WritesTheNewPlayersDefaults) {
    auto p = engine::makeMemoryStore();
    engine::Random r(1);
    // Before the set-up the ride still counts absent multipliers as 1.
    EXPECT_EQ(multiplier(p->getInt("coinskerroin")), 1);
    EXPECT_EQ(multiplier(p->getInt("expkerroin")), 1);

    std::string name;
    ASSERT_TRUE(runFirstRunSetup(*p, r, &name));
    EXPECT_EQ(p->getInt("varit"), 1);
    EXPECT_FLOAT_EQ(p->getFloat("0chassiscolor1"), 1.0f);
    EXPECT_FLOAT_EQ(p->getFloat("0chassiscolor3"), 0.3683f);
    EXPECT_FLOAT_EQ(p->getFloat("0rim2color3"), 0.3683f);
    EXPECT_FLOAT_EQ(p->getFloat("0bodycolor2"), 0.1f);
    EXPECT_FALSE(p->hasKey("0nitroamount")) << "bike 0 gets no per-bike tuning";
    EXPECT_FALSE(p->hasKey("0rim"));
    for (int n : {1, 10, 19}) {
        EXPECT_FLOAT_EQ(p->getFloat(keys::bike(n, "chassiscolor1")), 0.1f);
        EXPECT_FLOAT_EQ(p->getFloat(keys::bike(n, "airamount")), 1.0f);
        EXPECT_EQ(p->getInt(keys::bike(n, "nitropaid")), 1);
    }
    EXPECT_FALSE(p->hasKey("20rim"));
    EXPECT_FLOAT_EQ(p->getFloat("reaction"), 1.0f);
    EXPECT_FLOAT_EQ(p->getFloat("besttime1"), 666.0f);
    EXPECT_FLOAT_EQ(p->getFloat("besttime4manual"), 666.0f);
    EXPECT_EQ(p->getInt("coinskerroin"), 1);
    EXPECT_EQ(p->getInt("expkerroin"), 1);
    EXPECT_TRUE(p->hasKey("helmet"));
    ASSERT_EQ(name.rfind("Zodirevode", 0), 0u);
    int suffix = std::stoi(name.substr(10));
    EXPECT_GE(suffix, 0);
    EXPECT_LE(suffix, 99998);
    EXPECT_EQ(p->getString("myname"), name);
}

TEST(FirstRunSetup, RunsOnceUntilEverythingIsDeleted) {
    auto p = engine::makeMemoryStore();
    engine::Random r(2);
    ASSERT_TRUE(runFirstRunSetup(*p, r));
    p->setString("myname", "Kalle");
    p->setFloat("0chassiscolor1", 0.25f);
    EXPECT_FALSE(runFirstRunSetup(*p, r));
    EXPECT_EQ(p->getString("myname"), "Kalle");
    EXPECT_FLOAT_EQ(p->getFloat("0chassiscolor1"), 0.25f);
    p->deleteAll();
    EXPECT_TRUE(runFirstRunSetup(*p, r));
    EXPECT_NE(p->getString("myname"), "Kalle");
}

TEST(ProgressKeys, CompositeKeysAndTheRearRim) {
    EXPECT_EQ(keys::bike(3, "parts", 12), "3parts12");
    EXPECT_EQ(keys::partPaid(3, 12, 4), "3partspaid124");
    EXPECT_EQ(keys::upgrade(7, "turbopaid"), "mopo7turbopaid");
    EXPECT_EQ(keys::suffixed("achidone", 54), "achidone54");
    // The old rear-rim pattern collides with another bike's front rim; ours does not.
    EXPECT_EQ(keys::suffixed("paintmoporim1", 1), keys::suffixed("paintmoporim", 11));
    for (int a = 0; a <= 25; ++a)
        for (int b = 0; b <= 25; ++b) EXPECT_NE(keys::rearRimPaint(a), keys::suffixed("paintmoporim", b));
    EXPECT_NE(keys::rearRimPaint(1), keys::rearRimPaint(11));
}
