#pragma once
// One world: scene, time, store, input and the systems that back them, and the frame loop.
// No globals: several runtimes can live in one process (four race clients and a server).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimSystem.hpp"
#include "engine/app/Window.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Draw2D.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Context.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/System.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Gui.hpp"

namespace engine {

struct RuntimeOptions {
    bool headless = true;         // null backends: no window, no GPU, no sound device
    std::uint64_t seed = 0x5eed;  // the world's random numbers
    std::unique_ptr<Store> store; // progress; an in-memory store when empty
    bool echoLog = true;          // warnings and errors to stderr
    WindowSettings window;        // used unless headless
    RenderSettings render;
    AudioSettings audio; // headless worlds always use the null backend
    GuiSettings gui;
    AnimSettings anim;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Context& context() { return ctx_; }
    Log& log() { return log_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Store& prefs() { return *store_; }
    Input& input() { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    DrawList2D& overlay() { return overlay_; }
    Gui& gui() { return *gui_; }
    Audio& audio() { return *audio_; }
    TemplateRegistry& templates() { return templates_; }
    SceneManager& scenes() { return *scenes_; }
    Scene& scene() { return scenes_->active(); }
    bool headless() const { return headless_; }
    Renderer& renderer() { return *renderer_; }
    // nullptr in a headless world.
    Window* window() { return window_; }

    // Systems run in the order they were added.
    template <class T>
    T* addSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }

    // One frame of `realDt` seconds of real time.
    void frame(double realDt);
    // Draws the frame as it stands again without running anything: the world does not move.
    void redraw();
    void runFrames(int n, double dt = 0.02);
    // Frames of exactly one fixed step each (at time scale 1).
    void runFixedSteps(int n) { runFrames(n, time_.fixedDeltaTime); }

    void quit() { quit_ = true; }
    bool quitRequested() const;

private:
    bool headless_;
    Log log_;
    Random random_;
    Time time_;
    Input input_;
    DrawList2D overlay_;
    TemplateRegistry templates_;
    std::unique_ptr<Store> store_;
    Context ctx_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Gui> gui_;
    std::vector<std::unique_ptr<System>> systems_;
    bool quit_ = false;
    Window* window_ = nullptr;
    Renderer* renderer_ = nullptr;
};

} // namespace engine
