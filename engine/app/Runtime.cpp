#include "engine/app/Runtime.hpp"

#include "engine/anim/AnimSystem.hpp"

namespace engine {

namespace {

// The canvas takes pointers after the frame's updates and draws in the render step.
class GuiSystem : public System {
public:
    explicit GuiSystem(Gui& gui) : gui_(gui) {}
    void afterUpdate() override { gui_.processInput(); }
    void render() override { gui_.render(); }
    void redraw() override { gui_.redraw(); }
    void sceneUnloaded() override { gui_.sceneUnloaded(); }

private:
    Gui& gui_;
};

class AudioSystem : public System {
public:
    AudioSystem(Audio& audio, Time& time) : audio_(audio), time_(time) {}
    void afterUpdate() override { audio_.afterUpdate(); }
    void endFrame() override { audio_.endFrame(time_.unscaledDeltaTime()); }

private:
    Audio& audio_;
    Time& time_;
};

// Steps the world after the behaviours' fixed steps; poses are blended for drawing after the
// late updates.
class PhysicsSystem : public System {
public:
    PhysicsSystem(PhysicsWorld& world, Time& time) : world_(world), time_(time) {}
    void fixedStep(float dt) override { world_.step(dt); }
    void afterUpdate() override {
        float dt = time_.fixedDeltaTime;
        world_.interpolate(dt > 0 ? static_cast<float>((time_.time() - time_.fixedTime()) / dt) : 1.0f);
    }

private:
    PhysicsWorld& world_;
    Time& time_;
};
} // namespace

Runtime::Runtime(RuntimeOptions options) : headless_(options.headless), random_(options.seed) {
    log_.setEcho(options.echoLog);
    store_ = options.store ? std::move(options.store) : makeMemoryStore();
    ctx_.log = &log_;
    ctx_.random = &random_;
    ctx_.time = &time_;
    ctx_.prefs = store_.get();
    ctx_.input = &input_;
    // The player's controls hold in every scene from the first frame.
    input_.bindings.load(*store_);
    ctx_.overlay = &overlay_;
    ctx_.templates = &templates_;
    physics_ = std::make_unique<PhysicsWorld>(log_);
    ctx_.physics = physics_.get();
    addSystem(std::make_unique<PhysicsSystem>(*physics_, time_));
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
    audio_ = std::make_unique<Audio>(ctx_, options.audio, headless_);
    ctx_.audio = audio_.get();
    gui_ = std::make_unique<Gui>(ctx_, std::move(options.gui));
    ctx_.gui = gui_.get();
    // The player's text size, from the controls panel ("display.textscale", a percentage).
    if (int pct = store_->getInt("display.textscale"); pct > 0) gui_->setTextScale(pct / 100.0f);
    addSystem(std::make_unique<AudioSystem>(*audio_, time_));
    // The canvas fills the overlay in render(); a renderer added after it draws the result.
    addSystem(std::make_unique<GuiSystem>(*gui_));
    // Animation and IK run after the late updates, before anything is drawn.
    addSystem(std::make_unique<AnimSystem>(ctx_, options.anim));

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
    // After the window has fed this frame's events: the emulated tilt and the axes move on.
    input_.advance(time_.unscaledDeltaTime());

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

void Runtime::redraw() {
    for (auto& s : systems_) s->redraw();
}

void Runtime::runFrames(int n, double dt) {
    for (int i = 0; i < n && !quitRequested(); ++i) frame(dt);
}

bool Runtime::quitRequested() const { return quit_ || scenes_->quitRequested(); }

} // namespace engine
