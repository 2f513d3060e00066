#pragma once
// Where a player's progress is kept, and `wheelie progress dump|export|import|reset`.
#include <memory>
#include <string>

#include "apps/wheelie/Cli.hpp"

namespace engine {
class Log;
class Store;
} // namespace engine

namespace wheelie {

// The profile folder: --profile DIR, else $WHEELIE_PROFILE, else $XDG_DATA_HOME/wheelie/default,
// else ~/.local/share/wheelie/default. Empty when none of them can be found (no home folder).
std::string profileDir(const std::string& option);

// The store file inside a profile folder.
std::string progressFile(const std::string& profileDir);

// The store the game plays with. `log` must outlive it. A bad or missing store gives the store's
// own fallbacks, reported on `log`. Null, after one line on stderr, when the game must not
// start (exit code 2): another wheelie holds the profile, or the profile path cannot be a folder.
std::unique_ptr<engine::Store> openProgress(const std::string& profileOption, engine::Log& log);

// Runs a progress action; the process exit code (0 done, 1 failed, 2 bad usage). Errors are
// one line on stderr.
int runProgressTool(const CliOptions& options);

} // namespace wheelie
