#pragma once
#include "apps/wheelie/Cli.hpp"

namespace wheelie {

// Runs what the command line asked for; returns the process exit code.
int runGame(const CliOptions& options);

} // namespace wheelie
