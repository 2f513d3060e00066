/*
 * Keeps a list of scene builders and owns the one active scene, which the shared context also
 * points at. A load request only stores an index in pending_; endOfFrame picks it up and calls
 * build, which tears the old scene down before making the next. loadNow goes straight to build. An
 * asynchronous request adds a shared AsyncLoad, through which the caller follows the load and can
 * hold the switch back.
 */
#include "engine/scene/SceneManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"

namespace engine {

SceneManager::SceneManager(Context& ctx) : ctx_(ctx) {
    // An initial scene with index -1 lets active() and activeIndex() be used before the first
    // load.
    active_ = std::make_unique<Scene>(ctx_, -1, "");
    ctx_.scene = active_.get();
}

SceneManager::~SceneManager() {
    active_.reset();
    ctx_.scene = nullptr;
}

void SceneManager::add(int index, std::string name, Builder builder) {
    // Adding a known index replaces its name and builder in place, so indices stay unique and def
    // can stop at the first match.
    for (auto& d : defs_)
        if (d.index == index) {
            d.name = std::move(name);
            d.builder = std::move(builder);
            return;
        }
    defs_.push_back({index, std::move(name), std::move(builder)});
}

const SceneManager::Def* SceneManager::def(int index) const {
    for (auto& d : defs_)
        if (d.index == index) return &d;
    return nullptr;
}

bool SceneManager::has(int index) const { return def(index) != nullptr; }
bool SceneManager::has(std::string_view name) const { return indexOf(name) >= 0; }

int SceneManager::indexOf(std::string_view name) const {
    for (auto& d : defs_)
        if (d.name == name) return d.index;
    return -1;
}

bool SceneManager::loadScene(int index) {
    if (!def(index)) {
        ctx_.log->warningOnce("scene:" + std::to_string(index), "no scene with index " + std::to_string(index));
        return false;
    }
    pending_ = index;
    pendingAsync_.reset();
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        ctx_.log->warningOnce("scene:" + std::string(name), "no scene named \"" + std::string(name) + "\"");
        return false;
    }
    return loadScene(i);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int index) {
    auto op = std::make_shared<AsyncLoad>();
    if (!loadScene(index)) {
        op->isDone = true; // nothing will come; callers waiting on it must not hang
        return op;
    }
    // Set after loadScene, which clears pendingAsync_; the other way round the handle would be
    // lost.
    pendingAsync_ = op;
    asyncFrames_ = 0;
    return op;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        loadScene(name); // logs
        auto op = std::make_shared<AsyncLoad>();
        op->isDone = true;
        return op;
    }
    return loadSceneAsync(i);
}

int SceneManager::activeIndex() const { return active_->index(); }
const std::string& SceneManager::activeName() const { return active_->name(); }

void SceneManager::build(const Def& d) {
    // Listeners run first, while the old scene and its objects still exist.
    for (auto& f : onUnload) f();
    active_->clear();
    active_.reset();
    active_ = std::make_unique<Scene>(ctx_, d.index, d.name);
    ctx_.scene = active_.get();
    if (ctx_.time) ctx_.time->levelLoaded();
    Scene::BuildScope scope(*active_);
    if (d.builder) d.builder(*active_);
}

bool SceneManager::loadNow(int index) {
    const Def* d = def(index);
    if (!d) {
        ctx_.log->warning("no scene with index " + std::to_string(index));
        return false;
    }
    pending_ = -1;
    build(*d);
    return true;
}

void SceneManager::endOfFrame() {
    if (pending_ < 0) return;
    if (pendingAsync_) {
        // One frame in which the load reports progress before the switch.
        if (asyncFrames_++ == 0) {
            pendingAsync_->progress = 0.9f;
            return;
        }
        // A request made in frame 10 reads 0.9 after that frame and switches at the end of frame
        // 11, or later while allowSceneActivation is false.
        if (!pendingAsync_->allowSceneActivation) return;
    }
    const Def* d = def(pending_);
    // Handle and index are both taken out before build, so a load requested by the builder itself
    // stays pending for the next endOfFrame.
    auto op = std::move(pendingAsync_);
    pending_ = -1;
    if (d) build(*d);
    if (op) {
        op->progress = 1.0f;
        op->isDone = true;
    }
}

} // namespace engine
