#pragma once
// The scene list by index and by name. Loads happen at the end of the frame that asked:
// the old scene is destroyed first, then the new one is built.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Context.hpp"

namespace engine {

class Scene;

// Progress of an asynchronous load: 0..1, done once the new scene is in place.
struct AsyncLoad {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Context& ctx);
    ~SceneManager();

    void add(int index, std::string name, Builder builder);
    bool has(int index) const;
    bool has(std::string_view name) const;
    int indexOf(std::string_view name) const;
    int sceneCount() const { return static_cast<int>(defs_.size()); }

    // Asks for a load at the end of this frame; false (and a warning) for an unknown scene.
    bool loadScene(int index);
    bool loadScene(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    // Loads right away: start-up and tests.
    bool loadNow(int index);

    Scene& active() { return *active_; }
    int activeIndex() const;
    const std::string& activeName() const;
    bool loadPending() const { return pending_ >= 0; }
    // A behaviour's way out of the game (a menu's Quit): the frame loop stops after this frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Called by the frame loop at the very end of a frame.
    void endOfFrame();
    // Systems that keep per-scene state hear of an unload here.
    std::vector<std::function<void()>> onUnload;

private:
    struct Def {
        int index;
        std::string name;
        Builder builder;
    };
    const Def* def(int index) const;
    void build(const Def& d);

    Context& ctx_;
    std::vector<Def> defs_;
    std::unique_ptr<Scene> active_;
    int pending_ = -1;
    std::shared_ptr<AsyncLoad> pendingAsync_;
    int asyncFrames_ = 0;
    bool quitRequested_ = false;
};

} // namespace engine
