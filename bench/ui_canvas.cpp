// What the canvas and the mixer cost per frame: a garage-sized canvas (20 panels of 24
// labelled buttons, most parked off screen as the garage keeps them) and 32 voices mixed.
#include <benchmark/benchmark.h>

#include "engine/app/Harness.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/ui/Build.hpp"

using namespace engine;

static std::string named(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

static void garage(Scene& s, int shown) {
    ui::canvas(s);
    for (int p = 0; p < 20; ++p) {
        auto* panel =
            ui::image(s, named("panel", p), s.find("Canvas"), {0, 0}, {1200, 680}, Color(0.1f, 0.1f, 0.1f, 0.8f));
        // Panels that are not shown wait at x = 9990, as the garage menus do.
        if (p >= shown) panel->transform().setLocalPosition({9990, 150, 0});
        for (int b = 0; b < 24; ++b) {
            std::string label = "Upgrade ";
            label += std::to_string(b);
            ui::button(s, named("b", b), &panel->object(), {-450.0f + (b % 6) * 180, 250.0f - (b / 6) * 150}, {160, 80},
                       label);
        }
    }
}

static void BM_CanvasFrame(benchmark::State& state) {
    int shown = static_cast<int>(state.range(0));
    Harness h([shown](Scene& s) { garage(s, shown); });
    h.frames(2);
    for (auto _ : state) {
        h.input().pointerMove(0, {640, 360});
        h.frames(1);
        benchmark::DoNotOptimize(h.runtime.overlay().quads.size());
    }
    state.counters["quads"] = static_cast<double>(h.runtime.overlay().quads.size());
}
BENCHMARK(BM_CanvasFrame)->Arg(1)->Arg(3)->Arg(20)->Unit(benchmark::kMicrosecond);

static void BM_Mix32Voices(benchmark::State& state) {
    MixerSettings ms;
    Mixer m(ms);
    auto clip = synth::engineTone({});
    for (int i = 0; i < 32; ++i) m.play(clip, {0.03f, 0.5f + i * 0.05f, 0.0f, true});
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        m.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // Share of the device's time spent mixing: 1024 frames last 1024 / 44100 s.
    state.counters["realtime_share"] = benchmark::Counter(
        1024.0 / ms.sampleRate, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMicrosecond);
