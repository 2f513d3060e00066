/*
 * Works out prices, sale offers and stat totals from plain numbers, with no state and no access to
 * the scene or the store. Part options pass through validOption() before they serve as an index or
 * a factor, so an absent or out-of-range one cannot reach past a table. Fractional results become
 * whole numbers in roundEven().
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
    // Added in 64 bits, so two large int values cannot overflow before the limits are applied. A
    // balance of 100 with -150 gives 0.
    long long v = static_cast<long long>(balance) + amount;
    if (v > INT_MAX) return INT_MAX;
    if (v < 0) return 0;
    return static_cast<int>(v);
}

int validOption(int stored) { return stored < 1 ? 1 : stored > kOptions ? kOptions : stored; }

int validLevel(int stored) { return stored < 1 ? 1 : stored > kMaxUpgrade ? kMaxUpgrade : stored; }

int roundEven(double v) {
    // These checks come before the cast, because converting NaN or an out-of-range double to int
    // is undefined. In range, 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v)) return 0;
    if (v >= INT_MAX) return INT_MAX;
    if (v <= INT_MIN) return INT_MIN;
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode is to nearest, ties to even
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
    // For base 3000 at level 1 the product is 6000, the extra 1800 and the price 4800.
    float extra = static_cast<float>(product) * 0.3f;
    return base + roundEven(extra);
}

int partPrice(int bike, int option) {
    static constexpr int kPrices[kOptions] = {0, 1500, 3000, 6000, 12000};
    // An option of 0 becomes 1 and costs nothing. Option 3 on bike 7 costs 3000 * 2 = 6000.
    const int o = validOption(option);
    const int factor = bike <= 4 ? 1 : bike <= 9 ? 2 : 3;
    return kPrices[o - 1] * factor;
}

std::array<bool, kOptions> clickableOptions(const std::array<bool, kOptions>& paid, bool option2) {
    // Option 1 is always there; 3 to 5 start closed.
    std::array<bool, kOptions> c{true, option2, false, false, false};
    // The highest paid option decides, so the tests run from the top down. Option 3 paid on its
    // own opens 1 to 4, even if option 2 was never bought.
    if (paid[4] || paid[3]) c = {true, true, true, true, true};
    else if (paid[2]) c = {true, true, true, true, false};
    else if (paid[1]) c = {true, true, true, false, false};
    return c;
}

int saleWorth(int prize, int bike, const std::array<int, 20>& parts) {
    long long w = roundEven(static_cast<double>(static_cast<float>(prize) / 1.7f));
    // Each option step above stock adds 200 times the bike number. Bike 2 with prize 17000 and one
    // part at option 3 gives 10000 + 800 + 1000 = 11800.
    for (int k = 0; k < 18; ++k) w += static_cast<long long>(bike) * (validOption(parts[k]) - 1) * 200;
    w += 1000;
    return w > INT_MAX ? INT_MAX : static_cast<int>(w);
}

Totals totals(const BaseValues& b, const std::array<int, 20>& parts, Tuning t) {
    auto P = [&](int k) { return validOption(parts[static_cast<size_t>(k - 1)]); };
    // Camshaft, wheel and air are used as divisors below, so 0 and non-finite amounts become 1
    // first. The tuning is a copy; the caller's values stay as they were.
    for (float* a : {&t.nitro, &t.camshaft, &t.wheel, &t.air})
        if (*a == 0 || !std::isfinite(*a)) *a = 1;
    // The constants closing these sums cancel the stock parts: with every option at 1 the speed
    // terms make 1 + 1 + 15 = 17, so the base value comes through unchanged. A changed weight
    // needs its constant changed too.
    const int speed = b.speed + P(7) + P(8) + 5 * (P(9) + P(12) + P(16)) - 17;
    const int acc =
        b.acc + 15 * P(7) + 2 * P(3) + 5 * (P(9) + P(12) + P(16)) + 3 * (P(1) + P(2) + P(11) + P(15) + P(17)) - 47;
    const int wheelie = b.wheelie + 15 * P(7) + P(1) + 2 * (P(9) + P(12) + P(16)) - 20 * (P(5) + P(6)) + 18;
    const int grip = b.grip + 25 * P(4) + 10 * P(5) - 15 * P(7) - 5 * (P(6) + P(9) + P(12) + P(16));
    Totals out;
    const float c = t.camshaft, w = t.wheel, a = t.air;
    // Tuning at 1 still raises speed: 60 becomes 60 * 1.2 * 1.1 = 79.2, rounded to 79.
    out.speed = roundEven(w * ((c * 0.2f + 1) * static_cast<float>(speed)) * (a * 0.1f + 1));
    out.acc = roundEven(static_cast<float>(acc) / (w > 1 ? w * 1.4f : w));
    out.wheelie = roundEven(c > 1 ? c * 1.2f * static_cast<float>(wheelie) : c * static_cast<float>(wheelie));
    // Air divides grip twice, with a rounding between: grip 100 with air 2 and camshaft 1 goes to
    // 50, then 25.
    const int g = roundEven((1 / c) * static_cast<float>(grip) * (1 / a));
    out.grip = roundEven((1 / a) * static_cast<float>(g));
    out.turning = b.turning - 5 * P(6) + 5;
    out.stability = b.stability + 5 * P(6) - 5;
    out.braking = b.braking + 5 * (P(13) + P(14)) - 10;
    return out;
}

} // namespace game::garagerules
