#pragma once
// The bicycle maps as data: where the ramps, obstacles, hidden items and scenery stand.
#include <vector>

#include "engine/core/Vector.hpp"

namespace engine {
class Scene;
}

namespace content::bicycle {

struct Ramp {
    float z, x, width, length, height; // rises along +Z to `height` over `length`
};
struct Obstacle {
    engine::Vector3 at, size; // a box tagged "este"
    int look = 0;             // 0 log, 1 barrel, 2 fence, 3 rock
};
struct Hidden {
    int number; // 1 to 10
    engine::Vector3 at;
};
struct Hill {
    float z, x, radius, height; // a rounded mound
};

struct BicycleMap {
    const char* name;
    float roadLength = 900;
    std::vector<Ramp> ramps;
    std::vector<Obstacle> obstacles;
    std::vector<Hidden> hidden;
    std::vector<Hill> hills;
    std::vector<engine::Vector2> trees; // (x, z): each tree is an obstacle too
    engine::Vector3 pond;               // a "nollaus" pond: riding in puts the bicycle back at the start
    float pondRadius = 0;
};

const BicycleMap& parkMap();
const BicycleMap& hillsMap();

// Ground, road, ramps, obstacles, hidden items, scenery, light and the pond.
void buildWorld(engine::Scene& scene, const BicycleMap& map);

} // namespace content::bicycle
