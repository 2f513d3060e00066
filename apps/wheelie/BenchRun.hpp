#pragma once
// `--bench-frames N`: the loaded scene drawn N times, one fixed step a frame so every run draws
// the same frames, then one JSON line of the time it took and what the renderer drew.
#include <atomic>

namespace engine {
class Runtime;
}

namespace wheelie {

// Stops early when `stop` is set or the world asks to quit. Returns the exit code (0).
int runBench(engine::Runtime& runtime, long frames, const std::atomic<bool>& stop);

} // namespace wheelie
