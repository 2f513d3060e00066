#pragma once
// The city scene and the street life the mode scenes ride through.
namespace engine {
class Scene;
}

namespace content::city {
// The city: streets with traffic of every kind, buildings and parked cars.
void buildCityScene(engine::Scene& scene);
// The city's street furniture and traffic, for the mode scenes that ride through it.
void buildCityTraffic(engine::Scene& scene, float fromX, float toX);
} // namespace content::city
