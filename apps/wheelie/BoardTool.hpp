#pragma once
// `wheelie board show wheelie|distance|rating|combo [--server URL] [--profile DIR]`: the ranking
// menu's chain from a terminal — sign in with the profile's account, post its record by the
// board's rule, set its name and print the own score line and the top 50.
#include <string>
#include <vector>

namespace wheelie {

// `args` starts with "board". The process exit code: 0 shown, 1 the server failed, 2 bad usage.
int runBoardTool(const std::vector<std::string>& args);

} // namespace wheelie
