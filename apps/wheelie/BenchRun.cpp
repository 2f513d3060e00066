/*
 * Draws frames in a plain loop and measures them with two clocks, wall time and processor time,
 * read just before and just after it. The renderer's own counts are read once the loop has ended,
 * and everything goes to standard output as one JSON object.
 */
#include "apps/wheelie/BenchRun.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "apps/wheelie/FrameClock.hpp"
#include "engine/app/Runtime.hpp"

namespace wheelie {

int runBench(engine::Runtime& runtime, long frames, const std::atomic<bool>& stop) {
    using clock = std::chrono::steady_clock;
    // The step handed to each frame comes from the runtime's fixed step, not from how long the
    // last frame took, so a slow machine lowers the fps but leaves the ride the same.
    FrameClock time({.policy = FrameClock::Policy::Counted, .step = runtime.time().fixedDeltaTime});
    auto t0 = clock::now();
    // Processor time of every thread (a software GL's too): a figure a busy machine spoils less than the wall
    // clock.
    const std::clock_t cpu0 = std::clock();
    // Declared outside the loop because the report divides by the frames really drawn, which are
    // fewer than asked after an early stop.
    long frame = 0;
    for (; frame < frames && !stop && !runtime.quitRequested(); ++frame) runtime.frame(time.next());
    double seconds = std::chrono::duration<double>(clock::now() - t0).count();
    const double cpuSeconds = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    auto& r = runtime.renderer();
    // These counts describe the last frame alone; they are neither sums nor averages over the run.
    const engine::FrameStats& st = r.lastFrame();
    // With 600 frames in 5 s of wall time and 9 s of processor time, fps is 120.0 and
    // cpu_ms_per_frame 15.00. Both divisions are guarded, so a run of no frames prints zeros and
    // stays valid JSON.
    std::printf("{\"frames\": %ld, \"seconds\": %.3f, \"fps\": %.1f, \"width\": %d, \"height\": %d, \"gpu\": %s, "
                "\"meshes\": %d, \"visible_meshes\": %d, \"shadow_meshes\": %d, \"draw_calls\": %d, \"shadows\": %s, "
                "\"render_scale\": %d, \"scene_width\": %d, \"scene_height\": %d, \"shadow_map\": %d, "
                "\"shadow_maps\": %d, "
                "\"batches\": %d, \"batched_meshes\": %d, \"cpu_seconds\": %.3f, \"cpu_ms_per_frame\": %.2f}\n",
                frame, seconds, seconds > 0 ? frame / seconds : 0.0, r.width(), r.height(),
                r.hasGpu() ? "true" : "false", st.meshes, st.visibleMeshes, st.shadowMeshes, st.drawCalls,
                r.settings.shadows ? "true" : "false", r.settings.renderScale, st.sceneWidth, st.sceneHeight,
                r.settings.shadowMapSize, st.shadowMaps, st.batches, st.batchedMeshes, cpuSeconds,
                frame > 0 ? cpuSeconds * 1000.0 / frame : 0.0);
    return 0;
}

} // namespace wheelie
