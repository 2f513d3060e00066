// The bench's bicycle ride for a profiler: the same scene, keys and warm-up as bench_bicycle,
// then `bicycleFrames` runs the measured part. Under callgrind:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=bicycleFrames build/bench/bicycle_profile [FRAMES]
// Instruction counts do not depend on how busy the machine is, so two builds compare fairly.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/wheelie/Unwatched.hpp"
#include "content/Content.hpp"
#include "content/bicycle/Bicycle.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/bicycle/bicycle_code.hpp"

// Outside any namespace and never inlined, so the profiler finds it by this name.
extern "C" __attribute__((noinline)) void bicycleFrames(engine::Runtime* rt, int frames) {
    rt->runFrames(frames, 0.02);
}

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 250;
    engine::RuntimeOptions o = wheelie::unwatched();
    o.echoLog = false;
    engine::Runtime rt(std::move(o));
    content::registerContent(rt);
    for (int i = 1; i <= 10; ++i) rt.prefs().setInt("hiddenfound" + std::to_string(i), 1);
    rt.prefs().setInt("tuto1", 1);
    rt.scenes().loadNow(content::kBicycleScene);
    rt.input().setKey(engine::Key::W, true);
    rt.input().setKey(engine::Key::LeftShift, true);
    rt.runFrames(400, 0.02);
    const long long s0 = rt.time().fixedStepCount();
    bicycleFrames(&rt, frames);
    // Where the ride got to: a crash on the way stops the steps and spoils the figures.
    engine::SceneObject* bike = rt.scene().find("mopo");
    auto* code = bike ? bike->getComponent<game::bicycle_code>() : nullptr;
    std::printf("{\"frames\": %d, \"steps\": %lld, \"z\": %.1f, \"crashed\": %s}\n", frames,
                rt.time().fixedStepCount() - s0, bike ? bike->transform().position().z : 0.0f,
                code && code->crashed ? "true" : "false");
    return 0;
}
