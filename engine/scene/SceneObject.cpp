/*
 * Carries activation and messages through the object tree and looks objects up by name. setActive
 * first recomputes the cached hierarchy flags of the whole subtree and only then tells the
 * components, so a hook sees flags that are already up to date. attach takes ownership of a
 * component and announces it to the scene. The lookups at the end follow the transforms' child
 * lists.
 */
#include "engine/scene/SceneObject.hpp"

#include <algorithm>

#include "engine/scene/Scene.hpp"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() { *alive_ = false; }

Context& SceneObject::context() const { return scene_->context(); }

// The parent's flag must be right before this runs, since it is read and not recomputed; the
// recursion goes top down for that reason. It calls no hooks.
void SceneObject::refreshHierarchyActive() {
    const Transform* p = transform_.parent();
    bool now = active_ && (!p || p->object().hierarchyActive_);
    hierarchyActive_ = now;
    for (auto* child : transform_.children()) child->object().refreshHierarchyActive();
}

void SceneObject::setActive(bool on) {
    if (active_ == on) return;
    bool was = hierarchyActive_;
    active_ = on;
    refreshHierarchyActive();
    // Under an inactive parent the effective state stays false whatever active_ says, so no hook
    // runs.
    if (was != hierarchyActive_) notifyActivation(hierarchyActive_);
}

void SceneObject::notifyActivation(bool nowActive) {
    // Index loops: a hook may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->created_ || c->pendingDestroy_) continue;
        if (nowActive) c->onObjectActivated();
        else c->onObjectDeactivated();
    }
    // A hook may change the children: the list is walked as it was. Most objects have few, and a
    // copy of those on the stack keeps showing and hiding a widget free of allocations.
    const auto& now = transform_.children();
    constexpr size_t kFew = 16;
    if (now.size() <= kFew) {
        Transform* kids[kFew];
        const size_t n = now.size();
        std::copy(now.begin(), now.end(), kids);
        for (size_t i = 0; i < n; ++i)
            if (kids[i]->object().active_) kids[i]->object().notifyActivation(nowActive);
        return;
    }
    auto kids = now;
    // A child switched off by itself was inactive before and after the change, and so was its
    // subtree; both are skipped.
    for (auto* child : kids)
        if (child->object().active_) child->object().notifyActivation(nowActive);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and list entry are in place before the scene hears of the component, so code run from
    // there can already find it on its object.
    raw->object_ = this;
    components_.push_back(std::move(c));
    scene_->registerComponent(raw);
    scene_->created(raw);
}

void SceneObject::sendMessage(std::string_view operation, const Value& arg) {
    // The size is read again on each pass, so a behaviour added by a call gets the message too.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b && !b->destroyed()) b->call(operation, arg);
}

void SceneObject::broadcastMessage(std::string_view operation, const Value& arg) {
    sendMessage(operation, arg);
    // A copy, because a called operation may change the child list.
    auto kids = transform_.children();
    for (auto* child : kids) child->object().broadcastMessage(operation, arg);
}

// Transform::find lives here: it needs the objects' names.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : t->children_)
            if (c->object().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::findInDescendants(std::string_view name) const {
    for (auto* c : children_) {
        if (c->object().name == name) return c;
        if (Transform* t = c->findInDescendants(name)) return t;
    }
    return nullptr;
}

} // namespace engine
