#pragma once
// How fast a bike as built goes in a ride, and whether that is fast enough for a level: the
// ride drives a bike up to its top speed as built (base values, parts, tuning and upgrades), the
// same figure the garage's bars quote, so what the level window promises the ride keeps.
#include "game/garage/GarageRules.hpp"

namespace engine {
class Store;
}

namespace game::garagerules {

// What a bike is, for the speed it reaches: its number, its base values and the store that
// holds what the player built onto it.
struct SpeedOf {
    const engine::Store& prefs;
    int bike;
    BaseValues base;
};

// The top speed the ride lets the bike reach, km/h.
int rideTopSpeed(const SpeedOf& bike);
// The fastest it holds a wheelie: above its top speed less 5 km/h the ride lets the front down
// ("Too much speed to wheelie").
int wheelieTopSpeed(const SpeedOf& bike);

// The speed level `maa` asks for in km/h; 0 when its target asks for none.
int levelSpeedNeed(int maa);
// The fastest the bike can do what level `maa` asks at: a wheelie's top speed for the wheelie
// targets, the ride's top speed for the endo targets; 0 for a level that asks no speed.
int levelSpeedReach(int maa, const SpeedOf& bike);
// The ride counts the target from 1 km/h under it.
bool fastEnoughFor(int maa, const SpeedOf& bike);

} // namespace game::garagerules
