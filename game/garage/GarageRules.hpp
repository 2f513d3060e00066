#pragma once
// The garage's arithmetic: prices, the sale worth, the stat totals and the part unlock rule.
// The behaviours keep their state in scene objects and the store; these are the numbers they
// agree on, kept here so the shop, the upgrades and the stats cannot drift apart.
#include <array>

#include "game/progress/BikeBuild.hpp"

namespace game::garagerules {

using bikebuild::kCategories;
using bikebuild::kMaxUpgrade;
using bikebuild::kOptions;

// The name of part category 1 to 19 as the parts menu lists it; "" for any other number.
const char* partName(int category);

// Coins never wrap: a payout past the largest integer stays at the largest, a charge never
// goes below 0.
int addCoins(int balance, long long amount);

using bikebuild::roundEven;
using bikebuild::validLevel;
using bikebuild::validOption;

// The class base price of the upgrades of bike N: 3000, 6000, 10000 or 30000.
int upgradeBase(int bike);
// What the step from `level` to `level` + 1 costs for a row of base price `base`.
int upgradePrice(int base, int level);

// What option `option` of a part category costs on bike N; option 1 (stock) is free.
int partPrice(int bike, int option);

// Which of the five option buttons may be pressed, from the paid flags of options 2 to 5
// (index 0 is option 1). Buying option k opens option k + 1; option 2 keeps `option2` (its
// scene state) while nothing is paid.
std::array<bool, kOptions> clickableOptions(const std::array<bool, kOptions>& paid, bool option2);

// A sale resets the part categories 0 to this one.
constexpr int kLastSoldCategory = 17;

// The sale offer for a bike of unlock price `prize` and number N with the installed options
// of categories 1 to 18 (entries 0 to 17; 0 counts as stock).
int saleWorth(int prize, int bike, const std::array<int, 20>& parts);

using bikebuild::BaseValues;
using bikebuild::Build;
using bikebuild::Totals;
using bikebuild::Tuning;
using bikebuild::Upgrades;
// The seven stat totals from the base values, the installed options (entry k - 1 holds
// category k; each 1 to 5) and the tuning amounts (each 0 counts as 1), before upgrades.
Totals totals(const BaseValues& base, const std::array<int, 20>& parts, Tuning tuning);

// What top speed (km/h) bike N as built reaches: its base values with the installed parts, the
// tuning and the upgrade levels the store holds for it. One figure for the garage's bar, the
// bike list, the level window and the ride's own limit.
using bikebuild::topSpeedKmh;

} // namespace game::garagerules
