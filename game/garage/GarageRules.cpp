/*
 * Works out the garage's prices, coin balances and sale offers from plain numbers, without
 * touching the scene or the store. Sums that could outgrow an int are made in long long and
 * clamped.
 */
#include "game/garage/GarageRules.hpp"

#include <climits>
#include <cmath>

namespace game::garagerules {

const char* partName(int category) {
    static constexpr const char* kNames[kCategories] = {
        "Air filter", "Spark plugs", "Exhaust", "Rims",      "Rear shock", "Steering damper", "Engine kit",
        "Gearbox",    "Turbo",       "Seat",    "Injection", "Nitro",      "Front brake",     "Rear brake",
        "Clutch",     "ECU chip",    "Chain",   "Crash bar", "Handlebars"};
    return category >= 1 && category <= kCategories ? kNames[category - 1] : "";
}

int addCoins(int balance, long long amount) {
    // Widened before adding, so the sum cannot overflow ahead of the two clamps.
    long long v = static_cast<long long>(balance) + amount;
    if (v > INT_MAX) return INT_MAX;
    if (v < 0) return 0;
    return static_cast<int>(v);
}

int upgradeBase(int bike) {
    if (bike <= 4) return 3000;
    if (bike <= 9) return 6000;
    if (bike <= 19) return 10000;
    return 30000;
}

int upgradePrice(int base, int level) {
    // The product is exact; only the 0.3 is taken in single precision.
    long long product = static_cast<long long>(base) * (level + 1);
    float extra = static_cast<float>(product) * 0.3f;
    // Base 3000 from level 0 costs 3000 + 900 = 3900; from level 9 it costs 3000 + 9000 = 12000.
    return base + roundEven(extra);
}

int partPrice(int bike, int option) {
    static constexpr int kPrices[kOptions] = {0, 1500, 3000, 6000, 12000};
    const int o = validOption(option);
    const int factor = bike <= 4 ? 1 : bike <= 9 ? 2 : 3;
    // Option 3 on bike 7 costs 3000 * 2 = 6000.
    return kPrices[o - 1] * factor;
}

std::array<bool, kOptions> clickableOptions(const std::array<bool, kOptions>& paid, bool option2) {
    // Option 1 is always there; 3 to 5 start closed.
    std::array<bool, kOptions> c{true, option2, false, false, false};
    // The highest paid option decides, even if lower ones are unpaid; options 4 and 5 both open
    // the whole row.
    if (paid[4] || paid[3]) c = {true, true, true, true, true};
    else if (paid[2]) c = {true, true, true, true, false};
    else if (paid[1]) c = {true, true, true, false, false};
    return c;
}

int saleWorth(int prize, int bike, const std::array<int, 20>& parts) {
    long long w = roundEven(static_cast<double>(static_cast<float>(prize) / 1.7f));
    // Each part adds bike * (option - 1) * 200, so option 3 on bike 2 adds 800 and stock adds
    // nothing.
    for (int k = 0; k < 18; ++k) w += static_cast<long long>(bike) * (validOption(parts[k]) - 1) * 200;
    w += 1000;
    return w > INT_MAX ? INT_MAX : static_cast<int>(w);
}

Totals totals(const BaseValues& b, const std::array<int, 20>& parts, Tuning t) {
    return bikebuild::partsAndTuning(b, parts, t);
}

} // namespace game::garagerules
