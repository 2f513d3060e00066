#pragma once
// The mode rides the command line starts as the garage's mode buttons do: each mode's scene
// and the level number "maa" it is ridden with, and the mode's own figures for the report.
#include <string>
#include <vector>

#include "content/modes/ModeScenes.hpp"

namespace engine {
class Scene;
}

namespace wheelie {

using content::modes::ModeRide;

// The mode of this name; nullptr when there is none.
const ModeRide* findMode(const std::string& name);
std::vector<std::string> modeNames();

// ", \"reaction_time\": …" and the like for the mode behaviours in the scene; empty without any.
std::string modeFigures(engine::Scene& scene);

} // namespace wheelie
