#pragma once
// Components live on scene objects. Behaviours are the components with game logic: the frame
// loop calls their hooks, buttons and other objects reach their operations by name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Context.hpp"

namespace engine {

class SceneObject;
class Transform;
class Routine;
struct Collision;
class Collider;

// The argument of an operation reached by name: nothing, a number, a text or an object.
struct Value {
    enum class Kind { None, Int, Float, String, Object } kind = Kind::None;
    int i = 0;
    float f = 0;
    std::string s;
    SceneObject* object = nullptr;

    Value() = default;
    Value(int v) : kind(Kind::Int), i(v), f(static_cast<float>(v)) {}
    Value(float v) : kind(Kind::Float), i(static_cast<int>(v)), f(v) {}
    Value(const char* v) : kind(Kind::String), s(v) {}
    Value(std::string v) : kind(Kind::String), s(std::move(v)) {}
    Value(SceneObject* o) : kind(Kind::Object), object(o) {}
};

class Behaviour;

// Operations of one behaviour class by name. Built once per class, see Messages<T>.
class MessageTable {
public:
    using Call = std::function<void(Behaviour&, const Value&)>;
    void add(std::string name, Call call) { entries_.push_back({std::move(name), std::move(call)}); }
    const Call* find(std::string_view name) const {
        for (auto& e : entries_)
            if (e.name == name) return &e.call;
        return nullptr;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : entries_) out.push_back(e.name);
        return out;
    }

private:
    struct Entry {
        std::string name;
        Call call;
    };
    std::vector<Entry> entries_;
};

// Builds a class's table: Messages<T>().on("name", &T::op).on(...).table
template <class T>
struct Messages {
    MessageTable table;
    Messages& on(std::string name, void (T::*fn)()) {
        table.add(std::move(name), [fn](Behaviour& b, const Value&) { (static_cast<T&>(b).*fn)(); });
        return *this;
    }
    Messages& on(std::string name, void (T::*fn)(int)) {
        table.add(std::move(name), [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(v.i); });
        return *this;
    }
    Messages& on(std::string name, void (T::*fn)(bool)) {
        table.add(std::move(name), [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(v.i != 0); });
        return *this;
    }
    Messages& on(std::string name, void (T::*fn)(float)) {
        table.add(std::move(name), [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(v.f); });
        return *this;
    }
    Messages& on(std::string name, void (T::*fn)(const std::string&)) {
        table.add(std::move(name), [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(v.s); });
        return *this;
    }
    Messages& on(std::string name, void (T::*fn)(SceneObject*)) {
        table.add(std::move(name), [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(v.object); });
        return *this;
    }
};

class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    // The world this component lives in.
    Context& context() const;
    Scene& scene() const;
    Time& time() const;
    Store& prefs() const;
    Input& input() const;
    Audio& audio() const;
    PhysicsWorld& physics() const;
    Log& log() const;
    Random& random() const;
    Gui& gui() const;
    SceneManager& scenes() const;
    TemplateRegistry& templates() const;
    Services& services() const;

    // Becomes false when the component or its object is destroyed; Ref<T> reads it.
    const std::shared_ptr<bool>& aliveToken() const { return alive_; }
    bool destroyed() const { return !*alive_ || pendingDestroy_; }

    // Hooks for the owning object's activation; behaviours turn these into onEnable/onDisable.
    virtual void onObjectActivated() {}
    virtual void onObjectDeactivated() {}
    virtual void onComponentDestroy() {}
    // Called once the whole tree it was created in exists (after a template or scene is built).
    virtual void onCreated() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool pendingDestroy_ = false;
    bool created_ = false;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // -- hooks the frame loop calls -----------------------------------------------------------
    virtual void awake() {} // once, when created (or first activated)
    virtual void start() {} // once, before its first fixed step or frame update
    // Each physics step, each frame, each frame after every update, and immediate-mode drawing
    // each frame. Most behaviours have only some of them: the empty ones note, the first time
    // they are called, that the scene need not call them again.
    virtual void fixedUpdate() { hookless_ |= kNoFixedUpdate; }
    virtual void update() { hookless_ |= kNoUpdate; }
    virtual void lateUpdate() { hookless_ |= kNoLateUpdate; }
    virtual void onDraw() { hookless_ |= kNoDraw; }
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics calls these on both objects' behaviours after the step.
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Operations reachable by name; nullptr when the class has none.
    virtual const MessageTable* messages() const { return nullptr; }
    // Calls the named operation; false when this class has no such operation.
    bool call(std::string_view name, const Value& arg = {});

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isLive() const;
    bool started() const { return started_; }
    std::int64_t serial() const { return serial_; }

    // -- routines -------------------------------------------------------------------------------
    // Runs the routine at once up to its first wait; returns an id for stopRoutine.
    std::uint64_t startRoutine(Routine routine);
    void stopRoutine(std::uint64_t id);
    void stopAllRoutines();

    // -- delayed and repeating calls (scaled time) ----------------------------------------------
    void invoke(std::string_view operation, float delay);
    void repeatEvery(std::string_view operation, float delay, float period);
    void invoke(std::function<void()> fn, float delay);
    void repeatEvery(std::function<void()> fn, float delay, float period);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking(std::string_view operation) const;

    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onComponentDestroy() override;
    void onCreated() override;

protected:
    Behaviour() = default;

private:
    friend class Scene;
    enum : std::uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4, kNoDraw = 8 };
    std::uint8_t hookless_ = 0; // the frame hooks this class leaves empty, as found so far
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;
    bool startQueued_ = false;
    std::int64_t serial_ = 0;
};

// A weak reference: false once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) { reset(p); }
    void reset(T* p = nullptr) {
        ptr_ = p;
        token_ = p ? std::weak_ptr<bool>(p->aliveToken()) : std::weak_ptr<bool>();
    }
    T* get() const {
        auto t = token_.lock();
        return (t && *t) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> token_;
};

} // namespace engine
