/*
 * Turns a bike's base values, part options, tuning amounts and upgrade levels into integer stats.
 * readBuild loads a build from the store and brings its entries into range, partsAndTuning sums
 * the parts and scales by the tuning, and totals puts the upgrades on top, so their percentages
 * act on figures already tuned. For a garage bike topSpeedKmh and rideValues both end in totals,
 * so they agree when given the same base.
 */
#include "game/progress/BikeBuild.hpp"

#include <climits>
#include <cmath>

#include "engine/store/Store.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game::bikebuild {

int roundEven(double v) {
    // Converting NaN or an out-of-range double to int is undefined in C++, so those cases are
    // settled before the cast. Infinities give 0 here, not a limit.
    if (!std::isfinite(v)) return 0;
    if (v >= INT_MAX) return INT_MAX;
    if (v <= INT_MIN) return INT_MIN;
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode is to nearest, ties to even
}

int validOption(int stored) { return stored < 1 ? 1 : stored > kOptions ? kOptions : stored; }

int validLevel(int stored) { return stored < 1 ? 1 : stored > kMaxUpgrade ? kMaxUpgrade : stored; }

namespace {

// partsAndTuning divides by some of these amounts, so a 0 must become the neutral 1 before it gets
// there.
float amount(float a) { return a == 0 || !std::isfinite(a) ? 1.0f : a; }

// How the camshaft, the gearing and the tyre pressure scale the top speed.
float speedFactor(float camshaft, float wheel, float air) { return wheel * (camshaft * 0.2f + 1) * (air * 0.1f + 1); }

// What each upgrade level above 1 adds, in thousandths of the figure it raises: small steps, so
// that ten levels make a bike quicker without making it another bike.
constexpr int kMotorSpeed = 10, kTurboSpeed = 15; // top speed
constexpr int kMotorAcc = 20, kRevsAcc = 30;      // torque
constexpr int kSuspensionEndo = 20;               // a firmer fork holds a stoppie
constexpr int kSuspensionStability = 3;           // stability points per level

// A speed of 60 with motor level 10 gets 9 * 10 = 90 thousandths, which is 5.4, rounded to 5: the
// result is 65.
int raised(int value, int perMille) { return value + roundEven(static_cast<double>(value) * perMille / 1000.0); }

} // namespace

Totals partsAndTuning(const BaseValues& b, const std::array<int, 20>& parts, Tuning t) {
    auto P = [&](int k) { return validOption(parts[static_cast<size_t>(k - 1)]); };
    const float c = amount(t.camshaft), w = amount(t.wheel), a = amount(t.air);
    // The constant cancels what stock parts add: with each option at 1 the terms give 1 + 1 + 5 *
    // 3 = 17. The other sums are balanced the same way, so a changed weight needs its constant
    // changed too.
    const int speed = b.speed + P(7) + P(8) + 5 * (P(9) + P(12) + P(16)) - 17;
    const int acc =
        b.acc + 15 * P(7) + 2 * P(3) + 5 * (P(9) + P(12) + P(16)) + 3 * (P(1) + P(2) + P(11) + P(15) + P(17)) - 47;
    const int wheelie = b.wheelie + 15 * P(7) + P(1) + 2 * (P(9) + P(12) + P(16)) - 20 * (P(5) + P(6)) + 18;
    const int grip = b.grip + 25 * P(4) + 10 * P(5) - 15 * P(7) - 5 * (P(6) + P(9) + P(12) + P(16));
    Totals out;
    // Taken against the untouched tuning (all amounts 1), so a bike nobody tuned has the top
    // speed it rides rather than a third more than it.
    const float untouched = speedFactor(1, 1, 1);
    out.speed = roundEven(static_cast<double>(speed) * speedFactor(c, w, a) / untouched);
    // Above 1 the wheel amount costs torque in a jump: 50 at 1.1 is divided by 1.54 and gives 32,
    // while at exactly 1 it stays 50.
    out.acc = roundEven(static_cast<float>(acc) / (w > 1 ? w * 1.4f : w));
    out.wheelie = roundEven(c > 1 ? c * 1.2f * static_cast<float>(wheelie) : c * static_cast<float>(wheelie));
    // Grip is divided by the air amount twice with a rounding between: with a neutral camshaft,
    // 100 at air 1.1 gives 91, then 83.
    const int g = roundEven((1 / c) * static_cast<float>(grip) * (1 / a));
    out.grip = roundEven((1 / a) * static_cast<float>(g));
    // Each option step of category 6 takes 5 points from turning and gives 5 to stability.
    out.turning = b.turning - 5 * P(6) + 5;
    out.stability = b.stability + 5 * P(6) - 5;
    out.braking = b.braking + 5 * (P(13) + P(14)) - 10;
    out.endo = b.endo;
    return out;
}

Totals totals(const Build& b) {
    Totals t = partsAndTuning(b.base, b.parts, b.tuning);
    const int motor = validLevel(b.upgrades.motor) - 1, revs = validLevel(b.upgrades.rpm) - 1;
    const int suspension = validLevel(b.upgrades.suspension) - 1, turbo = validLevel(b.upgrades.turbo) - 1;
    t.speed = raised(t.speed, kMotorSpeed * motor + kTurboSpeed * turbo);
    t.acc = raised(t.acc, kMotorAcc * motor + kRevsAcc * revs);
    t.endo = raised(t.endo, kSuspensionEndo * suspension);
    t.stability += kSuspensionStability * suspension;
    return t;
}

Build readBuild(const engine::Store& p, int bike, const BaseValues& base) {
    Build b;
    b.base = base;
    for (int k = 1; k <= kCategories; ++k)
        b.parts[static_cast<size_t>(k - 1)] = validOption(p.getInt(keys::bike(bike, "parts", k)));
    b.tuning.nitro = amount(p.getFloat(keys::bike(bike, "nitroamount")));
    b.tuning.camshaft = amount(p.getFloat(keys::bike(bike, "camshaftamount")));
    b.tuning.wheel = amount(p.getFloat(keys::bike(bike, "wheelamount")));
    b.tuning.air = amount(p.getFloat(keys::bike(bike, "airamount")));
    b.upgrades.motor = validLevel(p.getInt(keys::upgrade(bike, "motor")));
    b.upgrades.rpm = validLevel(p.getInt(keys::upgrade(bike, "rpm")));
    b.upgrades.suspension = validLevel(p.getInt(keys::upgrade(bike, "suspension")));
    b.upgrades.turbo = validLevel(p.getInt(keys::upgrade(bike, "turbo")));
    return b;
}

int topSpeedKmh(const Build& build) { return totals(build).speed; }

int topSpeedKmh(const engine::Store& p, int bike, const BaseValues& base) {
    if (bike < 0 || bike >= kBuiltBikes) return base.speed;
    return topSpeedKmh(readBuild(p, bike, base));
}

RideValues rideValues(const engine::Store& p, int bike) {
    // Turning and stability keep their defaults, as RideValues carries neither.
    BaseValues base;
    base.speed = p.getInt("arvospeed");
    base.acc = p.getInt("arvoacc");
    base.wheelie = p.getInt("arvowheelie");
    base.endo = p.getInt("arvoendo");
    base.grip = p.getInt("arvogrip");
    base.braking = p.getInt("arvobraking");
    if (bike < 0 || bike >= kBuiltBikes) return {base.speed, base.acc, base.wheelie, base.endo, base.grip};
    const Totals t = totals(readBuild(p, bike, base));
    return {t.speed, t.acc, t.wheelie, t.endo, t.grip};
}

} // namespace game::bikebuild
