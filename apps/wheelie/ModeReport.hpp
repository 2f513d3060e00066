#pragma once
// Each mode's own figures for the end-of-ride report line.
#include <string>

namespace engine {
class Runtime;
}

namespace wheelie {

struct ModeDef;
class BicyclePilot;

// ", \"name\": value" pairs for the mode's ride, appended after the common fields.
std::string modeReport(engine::Runtime& rt, const ModeDef& mode, const BicyclePilot* pilot, int coinsBefore,
                       int hiddenBefore);

} // namespace wheelie
