#pragma once
// The garage's arithmetic: prices, the sale worth, the stat totals and the part unlock rule.
// The behaviours keep their state in scene objects and the store; these are the numbers they
// agree on, kept here so the shop, the upgrades and the stats cannot drift apart.
#include <array>

namespace game::garagerules {

constexpr int kCategories = 19; // part categories 1 to 19 of the parts menu
constexpr int kOptions = 5;     // options 1 to 5 of each, option 1 is stock
constexpr int kMaxUpgrade = 10;

// The name of part category 1 to 19 as the parts menu lists it; "" for any other number.
const char* partName(int category);

// Coins never wrap: a payout past the largest integer stays at the largest, a charge never
// goes below 0.
int addCoins(int balance, long long amount);

// A stored option (absent or 0 is stock) as the garage shows it: 1 to 5.
int validOption(int stored);
// A stored upgrade level (absent or 0 is level 1) as the garage shows it: 1 to 10.
int validLevel(int stored);

// Rounded to the nearest integer, halves to the even neighbour, as every coin figure is.
int roundEven(double v);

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

// The sale offer for a bike of unlock price `prize` and number N with the installed options
// of categories 1 to 18 (entries 0 to 17; 0 counts as stock).
int saleWorth(int prize, int bike, const std::array<int, 20>& parts);

struct BaseValues {
    int speed = 60, acc = 50, wheelie = 50, endo = 50, grip = 100, braking = 30, turning = 80, stability = 30;
};
struct Tuning {
    float nitro = 1, camshaft = 1, wheel = 1, air = 1;
};
struct Totals {
    int speed = 0, acc = 0, wheelie = 0, grip = 0, turning = 0, stability = 0, braking = 0;
};
// The seven stat totals from the base values, the installed options (entry k - 1 holds
// category k; each 1 to 5) and the tuning amounts (each 0 counts as 1).
Totals totals(const BaseValues& base, const std::array<int, 20>& parts, Tuning tuning);

} // namespace game::garagerules
