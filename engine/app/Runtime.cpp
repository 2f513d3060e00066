#include "engine/app/Runtime.hpp"

#include "engine/anim/AnimSystem.hpp"

namespace engine {

Runtime::Runtime(RuntimeOptions options) : headless_(options.headless), random_(options.seed) {
    log_.setEcho(options.echoLog);
    store_ = options.store ? std::move(options.store) : makeMemoryStore();
    ctx_.log = &log_;
    ctx_.random = &random_;
    ctx_.time = &time_;
    ctx_.prefs = store_.get();
    ctx_.input = &input_;
    ctx_.overlay = &overlay_;
    ctx_.templates = &templates_;
    scenes_ = std::make_unique<SceneManager>(ctx_);
    ctx_.scenes = scenes_.get();
    scenes_->onUnload.push_back([this] {
        for (auto& s : systems_) s->sceneUnloaded();
    });
    // The window goes first: its event pump feeds Input before anyone reads it.
    std::unique_ptr<Renderer> renderer;
    if (!headless_) {
        std::string why;
        if (auto w = Window::open(ctx_, options.window, &why)) {
            renderer = makeGlRenderer(ctx_, w->surface(), options.render, &why);
            if (renderer) window_ = addSystem(std::move(w));
        }
        if (!renderer) {
            log_.error("no window (" + why + "); running without one");
            headless_ = true;
        }
    }
    ctx_.window = window_;
    // Platform systems join here as their modules land.
    addSystem(std::make_unique<AnimSystem>(ctx_));

    // The renderer goes last: it draws what every other system put into the overlay.
    if (!renderer) renderer = makeNullRenderer(ctx_, options.render);
    renderer_ = addSystem(std::move(renderer));
    ctx_.renderer = renderer_;
}

Runtime::~Runtime() {
    // The scene goes first: its components still talk to the systems as they are destroyed.
    scenes_.reset();
    // Last in, first out: the renderer lets go of its GL objects before the window's context.
    while (!systems_.empty()) systems_.pop_back();
}

void Runtime::frame(double realDt) {
    time_.beginFrame(realDt);
    for (auto& s : systems_) s->beginFrame();

    // Starts come before a behaviour's first fixed step as well as before its first update.
    scene().runStarts();
    while (time_.beginFixedStep()) {
        scene().fixedUpdate();
        scene().routines().afterFixedStep();
        for (auto& s : systems_) s->fixedStep(time_.fixedDeltaTime);
        time_.endFixedStep();
    }

    scene().runStarts();
    scene().update();
    scene().routines().afterUpdate();
    scene().lateUpdate();
    for (auto& s : systems_) s->afterUpdate();

    for (auto& s : systems_) s->animate();
    for (auto& s : systems_) s->render();

    scene().endOfFrame();
    for (auto& s : systems_) s->endFrame();
    scenes_->endOfFrame();
    input_.beginFrame();
}

void Runtime::runFrames(int n, double dt) {
    for (int i = 0; i < n && !quit_; ++i) frame(dt);
}

} // namespace engine
