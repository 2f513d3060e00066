#pragma once
// Each mode's own figures for the end-of-ride report line.
namespace engine {
class Runtime;
class Scene;
} // namespace engine

namespace wheelie {

struct ModeDef;
class BicyclePilot;
class RideReport;

// "mode" and the mode's own figures, after the common fields.
void addModeReport(RideReport& report, engine::Runtime& rt, const ModeDef& mode, const BicyclePilot* pilot,
                   int hiddenBefore);

// "reaction_time" and the like for the motorbike mode behaviours in the scene; none without any.
void addModeFigures(RideReport& report, engine::Scene& scene);

} // namespace wheelie
