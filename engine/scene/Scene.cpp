/*
 * Owns the objects of one world and takes them through creation, start, the per-frame hooks and
 * destruction. Components get their creation hook at once or when the outermost build scope
 * closes; runStarts then starts queued behaviours, and only started ones are called by the hook
 * walks. Destroying marks and queues, while memory is released in endOfFrame or clear, which lets
 * the walks use raw pointers. Lists derived from the objects store the structureVersion_ they were
 * built for and are rebuilt when it has moved on.
 */
#include "engine/scene/Scene.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/scene/Time.hpp"

namespace engine {

// context.time and context.log are dereferenced here, so both must be set before a scene is built.
Scene::Scene(Context& context, int index, std::string name)
    : ctx_(context), index_(index), name_(std::move(name)), routines_(*context.time, *context.log) {}

Scene::~Scene() { clear(); }

SceneObject* Scene::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* o = objects_.back().get();
    if (parent) o->transform().setParent(parent, false);
    return o;
}

static bool usable(const SceneObject& o, bool includeInactive) {
    return !o.destroyed() && (includeInactive || o.activeInHierarchy());
}

static SceneObject* findIn(const std::vector<std::unique_ptr<SceneObject>>& objects, std::string_view path,
                           bool includeInactive) {
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects)
            if (o->name == path && usable(*o, includeInactive)) return o.get();
        return nullptr;
    }
    // "a/b/c" splits into "a" and "b/c". Any object named "a" can be the head, parented or not; if
    // the rest is not found below it, the next one of that name is tried. Activity is tested on
    // the target alone.
    std::string_view first = path.substr(0, slash), rest = path.substr(slash + 1);
    for (auto& o : objects) {
        if (o->name != first || o->destroyed()) continue;
        if (Transform* t = o->transform().find(rest); t && usable(t->object(), includeInactive)) return &t->object();
    }
    return nullptr;
}

SceneObject* Scene::find(std::string_view nameOrPath) const { return findIn(objects_, nameOrPath, false); }
SceneObject* Scene::findAny(std::string_view nameOrPath) const { return findIn(objects_, nameOrPath, true); }

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && usable(*o, false)) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && usable(*o, false)) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->destroyed()) out.push_back(o.get());
    return out;
}

int Scene::behaviourCount() const {
    int n = 0;
    for (auto* b : behaviours_) n += b != nullptr;
    return n;
}

// -- creation ----------------------------------------------------------------------------------

void Scene::registerComponent(Component* c) {
    ++structureVersion_;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->serial_ = nextSerial_++;
        behaviours_.push_back(b);
    }
}

// created_ also decides about the end: a component whose creation hook never ran gets no
// onComponentDestroy.
void Scene::created(Component* c) {
    if (buildDepth_ > 0) {
        pendingCreated_.push_back(c);
        return;
    }
    c->created_ = true;
    c->onCreated();
}

void Scene::flushCreated() {
    // Creation hooks may build more objects; those join the end of the list.
    for (size_t i = 0; i < pendingCreated_.size(); ++i) {
        Component* c = pendingCreated_[i];
        // A build scope that closes inside a hook flushes this same list from the start. The
        // created_ test keeps hooks from running twice, and the outer loop then finds the list
        // empty and ends.
        if (c->pendingDestroy_ || c->created_) continue;
        c->created_ = true;
        c->onCreated();
    }
    pendingCreated_.clear();
}

SceneObject* Scene::instantiate(std::string_view path, Vector3 position, Quaternion rotation, Transform* parent) {
    const TemplateRegistry::Builder* b = ctx_.templates ? ctx_.templates->find(path) : nullptr;
    if (!b) {
        ctx_.log->warningOnce("template:" + std::string(path), "no template at \"" + std::string(path) + "\"");
        return nullptr;
    }
    // Closes on return, after name, parent and position are set, so creation hooks see the
    // finished clone. Within an outer scope they wait for that one instead.
    BuildScope scope(*this);
    SceneObject* root = (*b)(*this);
    if (!root) return nullptr;
    root->name += "(Clone)";
    if (parent) root->transform().setParent(parent, false);
    root->transform().setPositionAndRotation(position, rotation);
    return root;
}

// -- destruction -------------------------------------------------------------------------------

void Scene::markForDestroy(SceneObject* o) {
    o->pendingDestroy_ = true;
    for (auto& c : o->components_) c->pendingDestroy_ = true;
    for (auto* child : o->transform().children()) markForDestroy(&child->object());
}

// A delayed object is not marked yet: at time 12 with a delay of 3 it lives on until the first
// endOfFrame at 15 or later. The Ref allows for it being destroyed sooner.
void Scene::destroy(SceneObject* object, float delay) {
    if (!object || object->destroyed()) return;
    if (delay > 0.0f) {
        delayedDestroy_.push_back({Ref<SceneObject>(object), ctx_.time->time() + delay});
        return;
    }
    markForDestroy(object);
    destroyQueue_.push_back(object);
}

void Scene::destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    componentDestroyQueue_.push_back({component, component->aliveToken()});
}

// Tears down a subtree, children before parents, without freeing it; the caller releases the
// memory. Entries in behaviours_ become nullptr and are erased together at the end of the frame.
void Scene::destroyNow(SceneObject* o) {
    // A copy, since each child takes itself out of the parent's list through detachChild.
    auto kids = o->transform().children();
    for (auto* child : kids) destroyNow(&child->object());
    for (auto& c : o->components_) {
        if (c->created_) c->onComponentDestroy();
        // A whole-scene clear drops the list at once; a search per behaviour would be quadratic.
        if (!clearing_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
                if (it != behaviours_.end()) *it = nullptr;
                // One that never started leaves the start list now: the object is freed before
                // the list would be looked at again.
                std::erase(pendingStart_, b);
                behavioursDirty_ = true;
            }
        *c->alive_ = false;
    }
    *o->alive_ = false;
    o->pendingDestroy_ = true;
    if (Transform* p = o->transform().parent()) p->detachChild(&o->transform());
    o->transform().parent_ = nullptr;
}

void Scene::endOfFrame() {
    // Objects whose delay ran out join this frame's destroys.
    double now = ctx_.time->time();
    for (auto& d : delayedDestroy_)
        if (d.due <= now) {
            if (SceneObject* o = d.object.get()) destroy(o);
            d.due = -1;
        }
    std::erase_if(delayedDestroy_, [](const Delayed& d) { return d.due < 0 || !d.object; });

    bool removedObjects = false;
    // Destroy hooks may queue more destroys, so both queues are moved out and drained until
    // nothing new arrives. An object already destroyed with its parent is skipped by its life
    // flag, which stays readable because objects are freed only after the loop.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto* o : objs)
            if (*o->alive_) {
                destroyNow(o);
                removedObjects = true;
            }
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& pending : comps) {
            if (!*pending.alive) continue;
            Component* c = pending.component;
            SceneObject* o = c->object_;
            if (c->created_) c->onComponentDestroy();
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
                if (it != behaviours_.end()) *it = nullptr;
                std::erase(pendingStart_, b);
                behavioursDirty_ = true;
            }
            std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            ++structureVersion_;
        }
    }
    // Hook lists and type caches hold plain pointers to what is freed here; the new version makes
    // them rebuild before their next use.
    if (removedObjects || behavioursDirty_) ++structureVersion_;
    if (removedObjects) {
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !*o->alive_; });
    }
    if (behavioursDirty_) {
        std::erase(behaviours_, nullptr);
        behavioursDirty_ = false;
    }
    // runTimers works by index, so dead timers are dropped only here, not where they are
    // cancelled.
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    routines_.compact();
}

void Scene::clear() {
    for (auto& o : objects_) o->pendingDestroy_ = true;
    // Routines first: then each behaviour's own stop finds nothing left to search.
    routines_.stopEverything();
    timers_.clear();
    clearing_ = true;
    // Collected beforehand because destroyNow clears parent links, after which a child would pass
    // for a root.
    std::vector<SceneObject*> rootsNow;
    for (auto& o : objects_)
        if (!o->transform().parent() && *o->alive_) rootsNow.push_back(o.get());
    for (auto* r : rootsNow) destroyNow(r);
    clearing_ = false;
    // Destroy hooks may have started routines or timers again, so both are emptied a second time
    // before the objects go.
    routines_.stopEverything();
    timers_.clear();
    pendingStart_.clear();
    pendingCreated_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroy_.clear();
    behaviours_.clear();
    for (auto& h : hooks_) h.list.clear();
    objects_.clear();
    ++structureVersion_;
}

// -- the frame's phases ------------------------------------------------------------------------

static bool runnable(const Behaviour* b) {
    return b && b->started() && b->enabled() && !b->destroyed() && b->object().activeInHierarchy();
}

void Scene::runStarts() {
    // Starts may create behaviours that also want to start before the next update.
    // The two lists trade places each round and keep their storage, so that a start in the
    // middle of a ride (a pooled object shown again) queues without allocating.
    std::vector<Behaviour*> own;
    // A start that calls runStarts again must not touch startBatch_, which the outer call is still
    // walking, so it gets its own list.
    std::vector<Behaviour*>& batch = startingNow_ ? own : startBatch_;
    const bool outer = !startingNow_;
    startingNow_ = true;
    // If A's start queues B, B starts in the second round. After 16 rounds the rest stays in
    // pendingStart_ for the next call, so an endless chain of starts cannot hang the frame.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        batch.clear();
        std::swap(batch, pendingStart_);
        for (auto* b : batch) {
            if (!*b->alive_ || b->destroyed() || b->started_) {
                if (*b->alive_) b->startQueued_ = false;
                continue;
            }
            if (!b->enabled_ || !b->object().activeInHierarchy()) {
                b->startQueued_ = false; // queued again when enabled or activated
                continue;
            }
            // Set before the call, so whatever start() triggers already sees this behaviour as
            // started.
            b->started_ = true;
            b->startQueued_ = false;
            b->start();
        }
    }
    batch.clear();
    if (outer) startingNow_ = false;
}

// Walks one hook's list, rebuilding it first if the structure has changed. Changes during the walk
// leave the list as it is; behaviours destroyed or disabled meanwhile are passed over by runnable.
template <class Call>
void Scene::runHook(int hook, std::uint8_t idle, Call&& call) {
    HookList& h = hooks_[hook];
    if (h.version != structureVersion_) {
        h.list.clear();
        for (Behaviour* b : behaviours_)
            if (b && !(b->idleHooks_ & idle)) h.list.push_back(b);
        h.version = structureVersion_;
    }
    // Behaviours made during the walk wait for the next one, as they always have.
    bool emptyFound = false;
    for (size_t i = 0, n = h.list.size(); i < n; ++i) {
        Behaviour* b = h.list[i];
        if (!runnable(b)) continue;
        call(*b);
        // A call that cleared the scene took the list and the behaviour with it.
        if (h.list.empty()) return;
        emptyFound = emptyFound || (b->idleHooks_ & idle);
    }
    // structureVersion_ counts up from 0 and will not match this value, so the next walk rebuilds
    // the list without the behaviours whose idle bit is now set.
    if (emptyFound) h.version = ~0ull;
}

void Scene::fixedUpdate() {
    runHook(kFixedUpdateHook, Behaviour::kIdleFixedUpdate, [](Behaviour& b) { b.fixedUpdate(); });
}

void Scene::update() {
    runHook(kUpdateHook, Behaviour::kIdleUpdate, [](Behaviour& b) { b.update(); });
    runTimers();
}

void Scene::lateUpdate() {
    runHook(kLateUpdateHook, Behaviour::kIdleLateUpdate, [](Behaviour& b) { b.lateUpdate(); });
}

void Scene::drawGui(const std::function<void(Behaviour&)>& before) {
    runHook(kDrawHook, Behaviour::kIdleDraw, [&](Behaviour& b) {
        if (before) before(b);
        b.onDraw();
    });
}

// -- timers ------------------------------------------------------------------------------------

void Scene::runTimers() {
    double now = ctx_.time->time();
    // Timers added by a call lie beyond n and wait for a later run.
    size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        if (timers_[i].dead || timers_[i].due > now) continue;
        Behaviour* owner = timers_[i].owner;
        if (timers_[i].period >= 0) {
            // At most one call a frame, however far behind.
            timers_[i].due += timers_[i].period;
            // With due 10.0 and period 0.5, a run at 10.2 moves due to 10.5 and keeps the rhythm;
            // a run at 11.2 finds 10.5 already past and sets 11.7, dropping the missed calls.
            if (timers_[i].due <= now) timers_[i].due = now + timers_[i].period;
        } else {
            timers_[i].dead = true;
        }
        // Copies: the call may add timers and move the vector.
        std::string op = timers_[i].operation;
        auto fn = timers_[i].fn;
        if (fn) fn();
        else owner->call(op);
    }
}

// Only marks, so a timer's own call may cancel timers while runTimers is looping. Unless all is
// set, an empty operation matches just timers with an empty name; in hasTimer it matches any.
void Scene::cancelTimers(const Behaviour* owner, std::string_view operation, bool all) {
    for (auto& t : timers_)
        if (t.owner == owner && (all || t.operation == operation)) t.dead = true;
}

bool Scene::hasTimer(const Behaviour* owner, std::string_view operation) const {
    for (auto& t : timers_)
        if (!t.dead && t.owner == owner && (operation.empty() || t.operation == operation)) return true;
    return false;
}

} // namespace engine
