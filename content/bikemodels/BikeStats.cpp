#include <array>

#include "content/bikemodels/Bikes.hpp"

#include "engine/core/Assert.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/rendertiedot.hpp"

namespace content {

namespace {

// The 125 starts slow and forgiving; the sport bikes trade wheelie rate for top speed; the
// supermoto and the quad slide (grip under 60); the monkey bike is slow, light and lifts its
// front at a touch.
constexpr std::array<BikeStats, kBikeCount> kStats{{
    //  name               prize   speed acc wheelie endo grip braking
    {"Sprig 125", 0, 70, 40, 45, 40, 80, 40},
    {"Vireo 600", 15000, 145, 60, 45, 55, 90, 60},
    {"Dirtjack 450", 25000, 110, 65, 70, 65, 55, 65},
    {"Thunderkeg 1200", 40000, 130, 70, 60, 50, 85, 55},
    {"Bogtrotter 450", 50000, 95, 75, 30, 25, 40, 50},
    {"Gritfist 900", 70000, 140, 75, 65, 55, 85, 65},
    {"Nightcrawl 1200", 100000, 155, 80, 50, 45, 95, 70},
    {"Oldhand 750", 120000, 125, 60, 55, 50, 80, 50},
    {"Razorbill 1000", 150000, 175, 80, 55, 60, 90, 75},
    {"Kettlewing 1000", 200000, 180, 85, 50, 60, 95, 80},
    {"Scarlatto 1100", 250000, 185, 85, 55, 65, 95, 80},
    {"Longhaul 1300", 350000, 200, 85, 40, 45, 90, 75},
    {"Longhaul Boost", 500000, 275, 130, 35, 40, 85, 75},
    {"Pipsqueak 50", 80000, 55, 45, 85, 70, 50, 35},
}};

constexpr std::array<std::string_view, kBikeCount> kPaths{
    "freestylemopot/mopo1duke125",    "freestylemopot/mopo2cbr",     "freestylemopot/mopo3supermoto",
    "freestylemopot/mopo4buell",      "freestylemopot/mopo5atv",     "freestylemopot/mopo6fighter",
    "freestylemopot/mopo7diavel",     "freestylemopot/mopo8honda",   "freestylemopot/mopo9r1",
    "freestylemopot/mopo10bmw",       "freestylemopot/mopo11ducati", "freestylemopot/mopo12busa",
    "freestylemopot/mopo13turbobusa", "freestylemopot/mopo14monkey",
};

} // namespace

const BikeStats& bikeStats(int bike) {
    WHEELIE_ASSERT(bike >= 0 && bike < kBikeCount, "bike numbers run 0..13");
    return kStats[static_cast<size_t>(bike)];
}

std::string_view bikeAssetPath(int bike) {
    WHEELIE_ASSERT(bike >= 0 && bike < kBikeCount, "bike numbers run 0..13");
    return kPaths[static_cast<size_t>(bike)];
}

void storeBaseValues(engine::Store& p, int bike) {
    const BikeStats& s = bikeStats(bike);
    game::garagerules::BaseValues base;
    base.speed = s.speed;
    base.acc = s.acc;
    base.wheelie = s.wheelie;
    base.endo = s.endo;
    base.grip = s.grip;
    base.braking = s.braking;
    // The garage's own store of a bike's values, so a ride from the command line gets the same.
    game::rendertiedot::storeBaseValues(p, base);
}

} // namespace content
