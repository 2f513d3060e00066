#pragma once
// The city's cars on wheel colliders, its trigger boxes and the lane cars' templates.
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Vector.hpp"
#include "game/world/vehicleScript.hpp"

namespace engine {
class Scene;
class SceneObject;
class TemplateRegistry;
} // namespace engine

namespace content::city {

// A car on wheel colliders facing its own +Z, its axles (front steered, rear driven) in `axles`.
engine::SceneObject* wheelCar(engine::Scene& s, const char* name, engine::Color look,
                              std::vector<game::AxleInfo>& axles);

// A box trigger of `size` at `at` in the world, on an object of its own.
engine::SceneObject* trigger(engine::Scene& s, const char* name, engine::Vector3 at, engine::Vector3 size);

// "city/lanecar0" … "city/lanecar3".
void registerCityTemplates(engine::TemplateRegistry& templates);

} // namespace content::city
