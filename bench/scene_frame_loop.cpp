// The frame loop's own cost: many behaviours and running routines in one scene.
#include <benchmark/benchmark.h>

#include "engine/app/Harness.hpp"
#include "engine/scene/Routine.hpp"

using namespace engine;

namespace {

// The angle grows in the fixed step and is written to the transform once a frame, so both
// callbacks and a transform change are part of the measured cost.
struct Spinner : Behaviour {
    float angle = 0;
    void fixedUpdate() override { angle += 1.0f; }
    void update() override { transform().setLocalRotation(Quaternion::euler(0, angle, 0)); }
};

struct Pulser : Behaviour {
    int pulses = 0;
    Routine pulse() {
        // Never finishes: the routine suspends at each wait, so it stays scheduled for the whole
        // run.
        for (;;) {
            co_await WaitSeconds{0.05f};
            ++pulses;
        }
    }
    void start() override { startRoutine(pulse()); }
};

void buildWorld(Scene& s, int behaviours, int routines) {
    for (int i = 0; i < behaviours; ++i) {
        std::string name = "o";
        name += std::to_string(i);
        auto* o = s.createObject(std::move(name));
        o->addComponent<Spinner>();
        // Pulsers share the first objects with Spinners: 10000 and 1000 make 10000 objects, 1000
        // of them with both.
        if (i < routines) o->addComponent<Pulser>();
    }
}

void BM_FrameLoop(benchmark::State& state) {
    int behaviours = static_cast<int>(state.range(0));
    int routines = static_cast<int>(state.range(1));
    Harness h([&](Scene& s) { buildWorld(s, behaviours, routines); });
    // Two untimed frames keep the first-frame work out of the measurement.
    h.frames(2);
    for (auto _ : state) h.frames(1, 1.0 / 60.0);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLoop)->Args({10000, 1000})->Args({1000, 100})->Unit(benchmark::kMicrosecond);

} // namespace
