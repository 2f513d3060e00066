#pragma once
#include "apps/wheelie/Cli.hpp"

namespace wheelie {

// `wheelie --online HOST:PORT [--room NAME --players N --autopilot pedal --report]`: the lobby,
// then the race the room's master starts, in real time (the server's clock is the judge).
int runOnline(const CliOptions& o);

} // namespace wheelie
