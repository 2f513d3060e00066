#pragma once
// The nine helmets of the rider menu: a shell and a visor each.
#include <vector>

#include "engine/render/Material.hpp"

namespace engine {
class Scene;
}

namespace content {

inline constexpr int kHelmetCount = 9;
// Helmet h is entry h of both; fresh materials for each scene.
std::vector<engine::MaterialPtr> helmetShells();
std::vector<engine::MaterialPtr> helmetVisors();
// "savehelmetbutton": the ride's bike set-up dresses the rider through it.
void addRaceHelmet(engine::Scene& scene);

} // namespace content
