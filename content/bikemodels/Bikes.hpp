#pragma once
// The fourteen motorbikes of the ride: templates at "freestylemopot/..." carrying BikeControl,
// their wheels, engine sounds and rider, and the base values the garage stores before a ride.
#include <string_view>

#include "engine/render/Material.hpp"

namespace engine {
class SceneObject;
class Store;
class TemplateRegistry;
} // namespace engine

namespace content {

constexpr int kBikeCount = 14;

// Base values of one bike, as the garage's bike details store them ("arvospeed" ...).
// speed is the top speed in km/h; acc is engine torque (and x100 a push force); wheelie and
// endo are pitch rates; a grip of 59 or less lets the rear step out at low speed.
struct BikeStats {
    const char* name;
    int prize, speed, acc, wheelie, endo, grip, braking;
};

// Bike 0..13; anything else is a programmer's mistake.
const BikeStats& bikeStats(int bike);
// Stores the bike's base values as the garage does before a ride: "arvospeed", "arvoacc",
// "arvowheelie", "arvoendo", "arvogrip" and "arvobraking".
void storeBaseValues(engine::Store& prefs, int bike);
// "freestylemopot/mopo1duke125" ... for bike 0..13.
std::string_view bikeAssetPath(int bike);

void registerBikes(engine::TemplateRegistry& templates);

// The three paintable materials of a bike instance (body, front rim, rear rim), shared by every
// renderer of that bike that shows them; null where a tree has none.
struct BikeMaterials {
    engine::MaterialPtr chassis, rim1, rim2;
};
BikeMaterials bikeMaterials(engine::SceneObject* bikeRoot);

} // namespace content
