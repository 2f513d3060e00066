#pragma once
// A motorbike as the player built it: its base values, the installed part options, the tuning
// amounts and the upgrade levels, and the figures they come to. The garage's stat bars and the
// ride both take their numbers from here, so what the bars say is what the bike rides.
#include <array>

namespace engine {
class Store;
}

namespace game::bikebuild {

constexpr int kCategories = 19; // part categories 1 to 19 of the parts menu
constexpr int kOptions = 5;     // options 1 to 5 of each, option 1 is stock
constexpr int kMaxUpgrade = 10;
// Bikes 0 to 13 are the garage's own; a bike number past them (the test drive's) rides the
// values stored for it and nothing else.
constexpr int kBuiltBikes = 14;

// Rounded to the nearest integer, halves to the even neighbour, as every coin figure is.
int roundEven(double v);
// A stored option (absent or 0 is stock) as the garage shows it: 1 to 5.
int validOption(int stored);
// A stored upgrade level (absent or 0 is level 1) as the garage shows it: 1 to 10.
int validLevel(int stored);

struct BaseValues {
    int speed = 60, acc = 50, wheelie = 50, endo = 50, grip = 100, braking = 30, turning = 80, stability = 30;
};
struct Tuning {
    float nitro = 1, camshaft = 1, wheel = 1, air = 1;
};
// Upgrade levels 1 to 10 of the motor, revs, suspension and turbo rows.
struct Upgrades {
    int motor = 1, rpm = 1, suspension = 1, turbo = 1;
};
struct Totals {
    int speed = 0, acc = 0, wheelie = 0, grip = 0, turning = 0, stability = 0, braking = 0, endo = 0;
};

struct Build {
    BaseValues base;
    // Entry k - 1 holds the installed option of category k (1 to 19); entry 19 is unused.
    std::array<int, 20> parts{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    Tuning tuning;
    Upgrades upgrades;
};

// The stat totals from the base values, the installed options and the tuning amounts (each
// 0 counts as 1), before upgrades. A stock bike with untouched tuning comes to its base values.
Totals partsAndTuning(const BaseValues& base, const std::array<int, 20>& parts, Tuning tuning);
// The totals of the whole build, upgrade levels included: the stat bars and the ride's values.
Totals totals(const Build& build);

// Bike N's installed options, tuning amounts and upgrade levels from the store, around `base`.
Build readBuild(const engine::Store& prefs, int bike, const BaseValues& base);

// The top speed in km/h that the bike as built rides to: the speed the ride's engine drives
// it up to on the flat, the "Top speed" bar, and what the bike list and the level window quote.
int topSpeedKmh(const Build& build);
int topSpeedKmh(const engine::Store& prefs, int bike, const BaseValues& base);

// What a ride of bike N reads at its start: the base values the garage stored for the next ride
// ("arvospeed", "arvoacc", "arvowheelie", "arvoendo", "arvogrip", "arvobraking"), built up with
// bike N's parts, tuning and upgrades when N is one of the garage's bikes.
struct RideValues {
    int speed = 0, acc = 0, wheelie = 0, endo = 0, grip = 0;
};
RideValues rideValues(const engine::Store& prefs, int bike);

} // namespace game::bikebuild
