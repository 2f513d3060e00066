#pragma once
// What a run of the game will do, checked before any world is made: the command line with a
// replay's own choices filled in, the mode and the pilot's plan it names, and the world's options.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/BicyclePilot.hpp"
#include "apps/wheelie/Cli.hpp"
#include "apps/wheelie/Replay.hpp"
#include "apps/wheelie/Unwatched.hpp"
#include "engine/app/Runtime.hpp"

namespace wheelie {

struct ModeDef;

// The world's options for a player's run: unwatched when headless, a window otherwise; the seed,
// and F12's screenshots into the profile folder (until one is named, the current directory).
// Without a store: the caller opens the one the run rides on.
engine::RuntimeOptions playerRuntimeOptions(const CliOptions& o);

struct RunPlan {
    CliOptions options;                     // as given, with a replay's mode, plan and seed
    ReplayInfo replayInfo;                  // the replay's header, when options.replay names one
    std::vector<std::uint8_t> replayFrames; // its frames, read and checked once
    const ModeDef* mode = nullptr;          // --mode, when given
    bool ride = false;                      // a level, bike, plan or mode chosen: no garage first
    bool onBicycle = false;
    Plan plan = Plan::Throttle;
    BicyclePlan bicyclePlan = BicyclePlan::Pedal;

    // The world's options: the player's, with the shadows and window size asked for.
    engine::RuntimeOptions runtimeOptions() const;
};

// Checks the options of a local run and fills `plan`. 0 when the run can go ahead; otherwise the
// exit code, its one-line message already on stderr (1: a replay that cannot be read, 2: options
// that do not go together).
int makeRunPlan(const CliOptions& given, RunPlan& plan);

} // namespace wheelie
