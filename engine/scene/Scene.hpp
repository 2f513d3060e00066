#pragma once
// One loaded scene: its objects, the behaviours in creation order, their routines and timers.
// The frame loop (engine/app) calls the phase functions in the order of one frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Context.hpp"
#include "engine/scene/RoutineScheduler.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

class Scene {
public:
    Scene(Context& context, int index = -1, std::string name = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Context& context() const { return ctx_; }
    int index() const { return index_; }
    const std::string& name() const { return name_; }

    // -- objects ------------------------------------------------------------------------------
    SceneObject* createObject(std::string name, Transform* parent = nullptr);
    SceneObject* createObject(std::string name, SceneObject* parent) {
        return createObject(std::move(name), parent ? &parent->transform() : nullptr);
    }
    // The first active object with this name, or at this path from a root ("a/b/c").
    SceneObject* find(std::string_view nameOrPath) const;
    // The same, inactive objects included.
    SceneObject* findAny(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    std::vector<SceneObject*> roots() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    template <class T>
    T* findObjectOfType() const {
        for (auto& o : objects_)
            if (!o->destroyed() && o->activeInHierarchy())
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed() && o->activeInHierarchy())
                for (auto* c : o->getComponents<T>()) out.push_back(c);
        return out;
    }

    // Every component of type T in the scene, inactive ones included, in object order. The list
    // is kept between calls and rebuilt only after components were added or removed, so systems
    // that visit one kind of component every frame do not search the whole scene each time.
    // Components destroyed this frame stay in it until the frame ends (check destroyed()).
    template <class T>
    const std::vector<T*>& componentsOfType() {
        auto& slot = typeCaches_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<TypeCache<T>>();
        auto* cache = static_cast<TypeCache<T>*>(slot.get());
        if (cache->version != structureVersion_) {
            cache->items.clear();
            for (auto& o : objects_)
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) cache->items.push_back(t);
            cache->version = structureVersion_;
        }
        return cache->items;
    }
    // Changes whenever a component is added to or removed from the scene.
    std::uint64_t structureVersion() const { return structureVersion_; }

    // Destroyed at the end of this frame (or after `delay` seconds of scaled time), children too.
    void destroy(SceneObject* object, float delay = 0.0f);
    void destroy(Component* component);

    // A copy of the template at `path`, its root named "<name>(Clone)"; nullptr if unknown.
    SceneObject* instantiate(std::string_view path, Vector3 position = {}, Quaternion rotation = {},
                             Transform* parent = nullptr);

    // While a scope is open, creation hooks wait until the whole tree exists.
    class BuildScope {
    public:
        explicit BuildScope(Scene& s) : s_(s) { ++s_.buildDepth_; }
        ~BuildScope() {
            if (--s_.buildDepth_ == 0) s_.flushCreated();
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& s_;
    };

    // -- the frame loop's phases ----------------------------------------------------------------
    void runStarts();
    void fixedUpdate();
    void update();
    void lateUpdate();
    // `before` runs ahead of each behaviour's onDraw (the Gui resets its per-behaviour state there).
    void drawGui(const std::function<void(Behaviour&)>& before = {});
    void endOfFrame();
    // Destroys everything now, as a scene unload does.
    void clear();

    RoutineScheduler& routines() { return routines_; }
    int behaviourCount() const;

    // -- used by Behaviour ----------------------------------------------------------------------
    struct Timer {
        Behaviour* owner;
        std::string operation;    // by name, or
        std::function<void()> fn; // directly
        double due;
        float period; // < 0: once
        bool dead = false;
    };
    void addTimer(Timer t) { timers_.push_back(std::move(t)); }
    void cancelTimers(const Behaviour* owner, std::string_view operation, bool all);
    bool hasTimer(const Behaviour* owner, std::string_view operation) const;

private:
    // The behaviours whose class may have one of the per-frame hooks, in creation order: the
    // frame loop walks these, not every behaviour (see Behaviour::idleHooks_). Made again after
    // the behaviours change, or once a walk finds one more empty hook.
    struct HookList {
        std::vector<Behaviour*> list;
        std::uint64_t version = ~0ull;
    };
    enum { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kDrawHook, kHookCount };
    template <class Call>
    void runHook(int hook, std::uint8_t idle, Call&& call);
    HookList hooks_[kHookCount];
    friend class SceneObject;
    friend class Behaviour;
    void registerComponent(Component* c);
    void created(Component* c);
    void flushCreated();
    void markForDestroy(SceneObject* o);
    void runTimers();
    void destroyNow(SceneObject* o);

    Context& ctx_;
    int index_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_; // creation order; nullptr once destroyed
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startBatch_; // the round being started (see runStarts)
    bool startingNow_ = false;
    std::vector<Component*> pendingCreated_;
    std::vector<SceneObject*> destroyQueue_;
    // Each with its life token: its object may be destroyed first, taking the component with it.
    struct PendingComponentDestroy {
        Component* component;
        std::shared_ptr<bool> alive;
    };
    std::vector<PendingComponentDestroy> componentDestroyQueue_;
    struct Delayed {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<Delayed> delayedDestroy_;
    std::vector<Timer> timers_;
    RoutineScheduler routines_;
    struct TypeCacheBase {
        virtual ~TypeCacheBase() = default;
        std::uint64_t version = ~std::uint64_t(0);
    };
    template <class T>
    struct TypeCache : TypeCacheBase {
        std::vector<T*> items;
    };
    std::unordered_map<std::type_index, std::unique_ptr<TypeCacheBase>> typeCaches_;
    std::uint64_t structureVersion_ = 0;
    int buildDepth_ = 0;
    std::int64_t nextSerial_ = 1;
    bool behavioursDirty_ = false;
    bool clearing_ = false;
};

} // namespace engine
