/*
 * Checks the garage's arithmetic by calling its functions with plain values, with no scene or
 * store involved. Prices, sale offers and bike totals are compared with worked figures, including
 * how they round. The rest covers limits: coin sums that would leave the int range, stored values
 * out of range, and which options can be clicked after a purchase.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/garage/GarageRules.hpp"

using namespace game::garagerules;

TEST(GarageRules, UpgradePricesOfEveryClassAndStep) {
    // A price is the class base times 1.3 + 0.3 * level: for base 3000, level 1 costs 3000 * 1.6 =
    // 4800 and level 9 costs 3000 * 4 = 12000.
    const int table[4][9] = {
        {4800, 5700, 6600, 7500, 8400, 9300, 10200, 11100, 12000},
        {9600, 11400, 13200, 15000, 16800, 18600, 20400, 22200, 24000},
        {16000, 19000, 22000, 25000, 28000, 31000, 34000, 37000, 40000},
        {48000, 57000, 66000, 75000, 84000, 93000, 102000, 111000, 120000},
    };
    const int bikes[4] = {4, 7, 13, 20};
    const int bases[4] = {3000, 6000, 10000, 30000};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(upgradeBase(bikes[c]), bases[c]);
        for (int level = 1; level <= 9; ++level)
            EXPECT_EQ(upgradePrice(bases[c], level), table[c][level - 1]) << bases[c] << " at " << level;
    }
    // 0, 5 and 10 are the first bikes of their classes, where an off-by-one in the bounds would
    // show.
    EXPECT_EQ(upgradeBase(0), 3000);
    EXPECT_EQ(upgradeBase(5), 6000);
    EXPECT_EQ(upgradeBase(10), 10000);
}

TEST(GarageRules, SaleOffers) {
    std::array<int, 20> stock{};
    // 100000 / 1.7 rounds to 58824, and a fixed 1000 goes on top. Stored zeros add nothing, as
    // they count as level 1.
    EXPECT_EQ(saleWorth(100000, 3, stock), 59824);
    std::array<int, 20> one = stock;
    one[11] = 5;
    // Level 5 is 4 above stock, each worth 200 times the bike number: 4 * 200 * 3 = 2400 more.
    EXPECT_EQ(saleWorth(100000, 3, one), 62224);
    // Only categories 1 to 18 count; 19 (entry 18) is left out.
    std::array<int, 20> handlebars = stock;
    handlebars[18] = 5;
    EXPECT_EQ(saleWorth(100000, 3, handlebars), 59824);
    EXPECT_EQ(saleWorth(INT_MAX, 13, std::array<int, 20>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}),
              roundEven(static_cast<float>(INT_MAX) / 1.7f) + 13 * 4 * 200 * 18 + 1000);
}

TEST(GarageRules, TotalsOfStockPartsAndTheTuningExample) {
    BaseValues b; // 60, 50, 50, 50, 100, 30, 80, 30
    std::array<int, 20> stock{};
    Totals plain = totals(b, stock, {1, 1, 1, 1});
    EXPECT_EQ(plain.speed, 60);
    EXPECT_EQ(plain.acc, 50);
    EXPECT_EQ(plain.wheelie, 50);
    EXPECT_EQ(plain.grip, 100);
    EXPECT_EQ(plain.turning, 80);
    EXPECT_EQ(plain.stability, 30);
    EXPECT_EQ(plain.braking, 30);
    // Gearing 1.2 takes the top speed up by as much and the acceleration down by 1.68.
    Totals tuned = totals(b, stock, {1, 1, 1.2f, 1});
    EXPECT_EQ(tuned.speed, 72);
    // 50 / 1.68 = 29.76, rounded to 30.
    EXPECT_EQ(tuned.acc, 30);
    // Stored zeros count as 1, as an untuned bike reads.
    Totals zeros = totals(b, stock, {0, 0, 0, 0});
    EXPECT_EQ(zeros.speed, plain.speed);
    EXPECT_EQ(zeros.grip, plain.grip);
    std::array<int, 20> engine = stock;
    engine[6] = 5; // the engine kit: 4 up from stock
    Totals kit = totals(b, engine, {1, 1, 1, 1});
    EXPECT_EQ(kit.acc, 50 + 60);
    EXPECT_EQ(kit.grip, 100 - 60);
}

TEST(GarageRules, CoinsSaturateAndStoredValuesComeInRange) {
    // The sum is held between 0 and INT_MAX; a plain int addition would overflow here.
    EXPECT_EQ(addCoins(INT_MAX - 5, 100), INT_MAX);
    EXPECT_EQ(addCoins(10, -100), 0);
    EXPECT_EQ(addCoins(100, -100), 0);
    EXPECT_EQ(addCoins(0, 9600), 9600);
    for (auto [stored, option] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{3, 3}, std::pair{9, 5}})
        EXPECT_EQ(validOption(stored), option) << stored;
    for (auto [stored, level] : {std::pair{0, 1}, std::pair{-1, 1}, std::pair{7, 7}, std::pair{12, 10}})
        EXPECT_EQ(validLevel(stored), level) << stored;
}

TEST(GarageRules, BuyingAnOptionOpensTheNext) {
    using O = std::array<bool, 5>;
    // The first option is open in every case, and the highest one bought opens all below it and
    // the next above. With none bought, the second argument decides whether option two is open.
    EXPECT_EQ(clickableOptions(O{}, true), (O{true, true, false, false, false}));
    EXPECT_EQ(clickableOptions(O{}, false), (O{true, false, false, false, false}));
    EXPECT_EQ(clickableOptions(O{false, true, false, false, false}, false), (O{true, true, true, false, false}));
    EXPECT_EQ(clickableOptions(O{false, true, true, false, false}, false), (O{true, true, true, true, false}));
    EXPECT_EQ(clickableOptions(O{false, false, false, true, false}, false), (O{true, true, true, true, true}));
    EXPECT_EQ(clickableOptions(O{false, false, false, false, true}, false), (O{true, true, true, true, true}));
}
