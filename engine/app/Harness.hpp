/*
 * Puts a caller's scene inside a complete Runtime, registering the builder as scene 0 and loading
 * it in the constructor, so objects can be looked up before the first frame. The accessors reach
 * into that one runtime, so what a frame changes shows up in the next lookup.
 */
#pragma once
// A small world for tests: builds a fixture scene, runs frames or fixed steps, reads back.
#include <functional>
#include <string_view>

#include "engine/app/Runtime.hpp"

namespace engine {

class Harness {
public:
    using Builder = std::function<void(Scene&)>;

    explicit Harness(Builder build = {}, RuntimeOptions options = {}) : runtime(withQuietLog(std::move(options))) {
        runtime.scenes().add(0, "fixture", std::move(build));
        runtime.scenes().loadNow(0);
    }

    Runtime runtime;

    Scene& scene() { return runtime.scene(); }
    Store& prefs() { return runtime.prefs(); }
    Log& log() { return runtime.log(); }
    Time& time() { return runtime.time(); }
    Input& input() { return runtime.input(); }

    void frames(int n, double dt = 0.02) { runtime.runFrames(n, dt); }
    void fixedSteps(int n) { runtime.runFixedSteps(n); }

    SceneObject* find(std::string_view name) { return scene().findAny(name); }
    template <class T>
    T* component(std::string_view objectName) {
        SceneObject* o = find(objectName);
        return o ? o->getComponent<T>() : nullptr;
    }

private:
    // Runs in the member initialiser because Runtime reads echoLog in its own constructor.
    static RuntimeOptions withQuietLog(RuntimeOptions o) {
        o.echoLog = false;
        return o;
    }
};

} // namespace engine
