// Frames of the showcase scene at 1280x720, with the sun's shadows on and off, in one run so
// the two can be compared. items_per_second is frames per second.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render
#include <benchmark/benchmark.h>

#include "content/showcase/Showcase.hpp"
#include "engine/app/Harness.hpp"

namespace {

void showcaseFrames(benchmark::State& state) {
    engine::RuntimeOptions o;
    o.headless = false;
    o.window.vsync = false;
    o.render.shadows = state.range(0) != 0;
    engine::Harness h(content::buildShowcase, std::move(o));
    if (h.runtime.headless()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    h.frames(10); // warm-up: meshes and textures uploaded
    for (auto _ : state) h.frames(1);
    state.SetItemsProcessed(state.iterations());
    state.counters["width"] = h.runtime.renderer().width();
    state.counters["height"] = h.runtime.renderer().height();
}

} // namespace

BENCHMARK(showcaseFrames)
    ->ArgName("shadows")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();
