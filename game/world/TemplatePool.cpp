/*
 * Keeps a list of template copies that move between parked and in use. prepare makes them and
 * records each one's name, part poses and gravity flags; take finds a parked one by path and has
 * setUp restore it; park hands it back to putAway. The free functions make and remove try the pool
 * first and fall back to the scene, so callers need not know whether a pool exists.
 */
#include "game/world/TemplatePool.hpp"

#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace game {

using namespace engine;

namespace {

// Calls `f` on the object and every object below it.
template <class F>
void eachObject(SceneObject& o, F&& f) {
    f(o);
    for (Transform* c : o.transform().children()) eachObject(c->object(), f);
}

// Calls `f` on each rigid body of the object (without a list: this runs on every hit).
template <class F>
void eachBody(SceneObject& o, F&& f) {
    for (auto& comp : o.components())
        if (auto* b = dynamic_cast<RigidBody*>(comp.get())) f(*b);
}

} // namespace

void TemplatePool::prepare(std::string_view path, int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject* o = scene().instantiate(path, parking);
        // A failed instantiate ends the whole batch; the copies made before it stay.
        if (!o) return;
        Copy c;
        c.path = path;
        c.name = o->name;
        c.object.reset(o);
        c.slot = static_cast<int>(copies_.size());
        // The root is left out of the poses, since take and putAway place it themselves.
        for (Transform* t : o->transform().children())
            eachObject(t->object(), [&](SceneObject& d) {
                c.poses.push_back({engine::Ref<SceneObject>(&d),
                                   engine::Ref<SceneObject>(&d.transform().parent()->object()),
                                   d.transform().localPosition(), d.transform().localRotation()});
            });
        // Flags are matched by position: setUp walks the object the same way and takes them in
        // this order.
        eachObject(*o,
                   [&](SceneObject& d) { eachBody(d, [&](RigidBody& b) { c.gravity.push_back(b.useGravity()); }); });
        copies_.push_back(std::move(c));
        // c has been moved from by now, so the entry in the list is the one to put away.
        putAway(copies_.back());
    }
}

void TemplatePool::restorePoses(Copy& c) {
    for (auto& p : c.poses)
        if (SceneObject* o = p.o.get()) {
            // A part let go in the ride is taken back first.
            if (SceneObject* up = p.parent.get(); up && o->transform().parent() != &up->transform())
                o->transform().setParent(&up->transform(), false);
            o->transform().setLocalPosition(p.position);
            o->transform().setLocalRotation(p.rotation);
        }
}

void TemplatePool::putAway(Copy& c) {
    SceneObject* o = c.object.get();
    if (!o) return;
    c.parked = true;
    // Shorter than the copy's own name: the name's storage is kept for when it comes back.
    o->name = "parked";
    eachObject(*o, [](SceneObject& d) {
        eachBody(d, [](RigidBody& b) {
            b.setVelocity({});
            b.setAngularVelocity({});
        });
    });
    // Inactive, it costs the step nothing while it waits.
    o->setActive(false);
    o->transform().setParent(nullptr, true);
    restorePoses(c);
    // The slot is the copy's index in the list, which keeps parked copies apart: slot 3 waits 60
    // along X from the first place.
    o->transform().setPositionAndRotation(parking + Vector3{20.0f * static_cast<float>(c.slot), 0, 0}, Quaternion{});
}

void TemplatePool::setUp(Copy& c) {
    SceneObject* o = c.object.get();
    c.parked = false;
    o->name = c.name;
    // Poses come first, so parts let go in the ride are back under the root when the walk below
    // resets the bodies.
    restorePoses(c);
    size_t k = 0;
    eachObject(*o, [&](SceneObject& d) {
        eachBody(d, [&](RigidBody& b) {
            b.setVelocity({});
            b.setAngularVelocity({});
            if (k < c.gravity.size()) b.setUseGravity(c.gravity[k++]);
        });
    });
    // Activated only after poses, velocities and gravity are back, so the copy does not enter the
    // ride with leftover motion.
    o->setActive(true);
    // The started() test holds reuse back on a behaviour whose start is still to run.
    eachObject(*o, [](SceneObject& d) {
        for (auto& comp : d.components())
            if (auto* r = dynamic_cast<Reusable*>(comp.get()))
                if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->started()) r->reuse();
    });
}

SceneObject* TemplatePool::take(std::string_view path, Vector3 at, Quaternion rotation) {
    for (auto& c : copies_) {
        // An entry whose object is gone stays in the list, so it has to be passed over here.
        if (!c.parked || c.path != path || !c.object) continue;
        // The root is moved while still inactive, so the copy wakes at the new place and not at
        // its parking place.
        c.object->transform().setPositionAndRotation(at, rotation);
        setUp(c);
        return c.object.get();
    }
    return nullptr;
}

bool TemplatePool::park(SceneObject& o) {
    for (auto& c : copies_)
        if (c.object.get() == &o) {
            // Parking a parked copy again changes nothing, and the true still keeps remove from
            // destroying it.
            if (!c.parked) putAway(c);
            return true;
        }
    return false;
}

int TemplatePool::parked(std::string_view path) const {
    int n = 0;
    for (auto& c : copies_) n += c.parked && c.path == path && c.object;
    return n;
}

namespace world {

static TemplatePool* poolOf(Scene& scene) {
    SceneObject* o = scene.find("templatepool");
    return o ? o->getComponent<TemplatePool>() : nullptr;
}

SceneObject* make(Scene& scene, std::string_view path, Vector3 at, Quaternion rotation) {
    if (TemplatePool* p = poolOf(scene))
        if (SceneObject* o = p->take(path, at, rotation)) return o;
    // A copy made here is not in the pool's list, so remove will destroy it later instead of
    // parking it.
    return scene.instantiate(path, at, rotation);
}

void remove(Scene& scene, SceneObject& o) {
    if (TemplatePool* p = poolOf(scene); p && p->park(o)) return;
    scene.destroy(&o);
}

} // namespace world

} // namespace game
