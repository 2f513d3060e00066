/*
 * Ties together the components it owns and an embedded transform, whose parent and child links are
 * what the searches here walk. Lookups match by dynamic_cast, so asking for a base class also
 * finds derived components, and they pass over components marked for destruction. addComponent
 * constructs the component and leaves storing and registering it to attach; the pointers handed
 * out are borrowed, and the object keeps ownership.
 */
#pragma once
// A named object in a scene: a transform, a tag, an active flag and its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

class Scene;

class SceneObject {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    // The transform and the components hold this object's address, which a copy would leave
    // pointing at the source object.
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Context& context() const;

    bool activeSelf() const { return active_; }
    // Kept up to date by setActive and setParent, so the frame loop's many checks are cheap.
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool on);
    bool compareTag(std::string_view t) const { return tag == t; }
    // True from the moment destruction is requested, while the object's memory is still there.
    bool destroyed() const { return !*alive_ || pendingDestroy_; }
    // The flag is shared, so a holder of the token can still read it after the object is gone and
    // learn that its pointer is stale.
    const std::shared_ptr<bool>& aliveToken() const { return alive_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, which leaves c empty. It stays valid as the list grows, because
        // only the unique_ptrs are moved.
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        // With several matches, the one attached first wins.
        for (auto& c : components_)
            if (!c->pendingDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->pendingDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        // An inactive object has only inactive descendants, so the whole branch can be dropped
        // here.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : transform_.children())
            if (auto* t = child->object().template getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        // Starts at this object itself and takes no notice of active flags.
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->object().template getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every behaviour of this object; unknown names do nothing.
    void sendMessage(std::string_view operation, const Value& arg = {});
    // The same on this object and all its descendants.
    void broadcastMessage(std::string_view operation, const Value& arg = {});

private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    // Appends to one shared vector down the recursion, so results come parent before child, in
    // child order, without merging lists.
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->pendingDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* child : transform_.children()) child->object().template collect<T>(out, includeInactive);
    }
    void notifyActivation(bool nowActive);
    void refreshHierarchyActive();

    Scene* scene_;
    // Declared before components_ and so destroyed after them: a component's destructor can still
    // reach the transform.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The object's own switch, kept even while an ancestor is inactive.
    bool active_ = true;
    // active_ combined with the parent's hierarchyActive_. Both start true, which is right for an
    // object that has no parent yet.
    bool hierarchyActive_ = true;
    bool pendingDestroy_ = false;
};

} // namespace engine
