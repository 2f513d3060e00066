#pragma once
// Going back in a replay: only a fresh world rides bit for bit as the recording did, so the game
// starts again on the same file, ridden undrawn up to the point asked for.
namespace wheelie {

// Runs this program again with its own command line, less the replay's position options, plus
// `--replay-from seconds --replay-speed speed [--replay-paused]`. Returns only when that failed
// (the reason on stderr).
void replayAgainFrom(double seconds, double speed, bool paused);

} // namespace wheelie
