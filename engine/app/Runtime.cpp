#include "engine/app/Runtime.hpp"

namespace engine {

namespace {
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
    // Platform systems join here as their modules land.
}

Runtime::~Runtime() {
    // The scene goes first: its components still talk to the systems as they are destroyed.
    scenes_.reset();
    systems_.clear();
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
