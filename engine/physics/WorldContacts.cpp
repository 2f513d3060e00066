// Contacts: the touching pairs of one step, and the enter and exit callbacks sent when they change.
#include "engine/physics/BulletWorld.hpp"

#include <algorithm>

#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

using namespace physics;

// Swapping hands last step's pairs to previousPairs_ without copying, and both vectors keep their
// memory. A pair is entered once, however many points or manifolds it has. Run this once before
// each dispatch(): a second run in between would overwrite the older list, and the changes it held
// would go unreported.
void PhysicsWorld::collectPairs() {
    std::swap(pairs_, previousPairs_);
    pairs_.clear();
    auto& dispatcher = impl_->dispatcher;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet keeps points in a manifold while the shapes are still slightly apart. The
            // distance is negative when they overlap, so only gaps wider than the slop are
            // dropped.
            if (pt.getDistance() > settings_.contactSlop) continue;
            Collider* a = colliderOf(m->getBody0(), pt.m_index0);
            Collider* b = colliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            // Smaller id first, so that the key is the same whichever way round Bullet holds the
            // two bodies. Ids 3 and 7 give 3 * 2^32 + 7 = 12884901895 in either order.
            if (a->id_ > b->id_) std::swap(a, b);
            std::uint64_t key = (a->id_ << 32) | b->id_;
            bool seen = false;
            for (auto& p : pairs_)
                if (p.key == key) {
                    seen = true;
                    break;
                }
            if (!seen) pairs_.push_back({a, b, key, a->trigger_ || b->trigger_});
        }
    }
    // dispatch() compares this list with the previous one in a single forward walk, which only
    // works if both rise by key.
    std::sort(pairs_.begin(), pairs_.end());
}

static void behavioursOf(const Collider& c, std::vector<Behaviour*>& out) {
    out.clear();
    auto addFrom = [&out](const SceneObject& o) {
        for (auto& comp : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->isLive()) out.push_back(b);
    };
    addFrom(c.object());
    // A collider on a child object also tells the behaviours on its body's object. When both are
    // the same object the second pass is left out, or each behaviour would be called twice.
    if (RigidBody* rb = c.ownerBody(); rb && &rb->object() != &c.object()) addFrom(rb->object());
}

// The contact points of one pair as seen from `self`.
static void contactsFor(btCollisionDispatcher& dispatcher, Collider* self, Collider* other, Collision& out,
                        float slop) {
    out.contacts.clear();
    out.impulse = {};
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > slop) continue;
            Collider* a = colliderOf(m->getBody0(), pt.m_index0);
            Collider* b = colliderOf(m->getBody1(), pt.m_index1);
            // Bullet's normal points from B towards A.
            if (a == self && b == other) {
                out.contacts.push_back(
                    {en(pt.getPositionWorldOnA()), en(pt.m_normalWorldOnB), pt.getDistance(), self, other});
                // The normal points towards A, so here it is the push that self received. The
                // other branch flips the sign: points of 2 and 3 along (0,1,0) give A (0,5,0) and
                // B (0,-5,0).
                out.impulse += en(pt.m_normalWorldOnB) * pt.getAppliedImpulse();
            } else if (a == other && b == self) {
                out.contacts.push_back(
                    {en(pt.getPositionWorldOnB()), -en(pt.m_normalWorldOnB), pt.getDistance(), self, other});
                out.impulse -= en(pt.m_normalWorldOnB) * pt.getAppliedImpulse();
            }
        }
    }
}

// Calls `forA` on the behaviours of the pair's first object and `forB` on the second's.
template <class ForA, class ForB>
static void tellBoth(std::vector<Behaviour*>& targets, const Collider& a, const Collider& b, ForA&& forA, ForB&& forB) {
    behavioursOf(a, targets);
    for (auto* x : targets) forA(*x);
    // The one list is filled again for the second side, after the first side's callbacks have run,
    // so behaviours that those switched off are no longer in it.
    behavioursOf(b, targets);
    for (auto* x : targets) forB(*x);
}

// What each side of a pair met: the other collider and its body.
static void collisionsOf(Collider* a, Collider* b, Collision& ca, Collision& cb) {
    ca.collider = b;
    ca.rigidbody = b->ownerBody();
    cb.collider = a;
    cb.rigidbody = a->ownerBody();
}

void PhysicsWorld::sendEnter(const Pair& p) {
    if (p.trigger) {
        tellBoth(
            told_, *p.a, *p.b, [&](Behaviour& x) { x.onTriggerEnter(*p.b); },
            [&](Behaviour& x) { x.onTriggerEnter(*p.a); });
        return;
    }
    Collision &ca = metA_, &cb = metB_;
    collisionsOf(p.a, p.b, ca, cb);
    contactsFor(impl_->dispatcher, p.a, p.b, ca, settings_.contactSlop);
    contactsFor(impl_->dispatcher, p.b, p.a, cb, settings_.contactSlop);
    // Without a contact point the first collider's own position stands in, so that the velocities
    // below still have a place to be measured at.
    Vector3 at = ca.contacts.empty() ? p.a->transform().position() : ca.contacts.front().point;
    // The velocities that met, before the solver took them apart.
    auto before = [at](const RigidBody* rb) {
        if (!rb) return Vector3{};
        // Speed of the body at the contact point: its linear velocity plus the spin about its
        // centre of mass. A collider without a body counts as still.
        return rb->preVelocity_ + Vector3::cross(rb->preAngularVelocity_, at - rb->worldCenterOfMass());
    };
    Vector3 va = before(p.a->ownerBody()), vb = before(p.b->ownerBody());
    // Each side sees the other's velocity relative to its own. If a moves at (5,0,0) into a
    // resting b, a is told (-5,0,0) and b is told (5,0,0).
    ca.relativeVelocity = vb - va;
    cb.relativeVelocity = va - vb;
    tellBoth(
        told_, *p.a, *p.b, [&](Behaviour& x) { x.onCollisionEnter(ca); },
        [&](Behaviour& x) { x.onCollisionEnter(cb); });
}

void PhysicsWorld::sendExit(const Pair& p) {
    if (p.trigger) {
        tellBoth(
            told_, *p.a, *p.b, [&](Behaviour& x) { x.onTriggerExit(*p.b); },
            [&](Behaviour& x) { x.onTriggerExit(*p.a); });
        return;
    }
    Collision &ca = metA_, &cb = metB_;
    collisionsOf(p.a, p.b, ca, cb);
    // metA_ and metB_ are shared by all sends and may still hold the last enter's contacts and
    // impulse, which an exit must not pass on.
    ca.contacts.clear();
    cb.contacts.clear();
    ca.impulse = cb.impulse = ca.relativeVelocity = cb.relativeVelocity = {};
    tellBoth(
        told_, *p.a, *p.b, [&](Behaviour& x) { x.onCollisionExit(ca); }, [&](Behaviour& x) { x.onCollisionExit(cb); });
}

void PhysicsWorld::dispatch() {
    // Work on copies of the keys: a callback may disable or destroy colliders.
    if (pairs_ == previousPairs_) return;
    size_t i = 0, j = 0;
    std::vector<Pair>& begins = begins_;
    std::vector<Pair>& ends = ends_;
    begins.clear();
    ends.clear();
    // A merge of two sorted lists: a key only in pairs_ has begun, one only in previousPairs_ has
    // ended, one in both is stepped over. Keys {1,3} now against {2,3} before give one begin, 1,
    // and one end, 2.
    while (i < pairs_.size() || j < previousPairs_.size()) {
        if (j == previousPairs_.size() || (i < pairs_.size() && pairs_[i].key < previousPairs_[j].key))
            begins.push_back(pairs_[i++]);
        else if (i == pairs_.size() || previousPairs_[j].key < pairs_[i].key) ends.push_back(previousPairs_[j++]);
        else {
            ++i;
            ++j;
        }
    }
    // Compares addresses only and never reads through them, since an earlier callback may already
    // have destroyed the collider. It is asked again before each send for the same reason.
    auto alive = [this](const Pair& p) {
        return std::find(colliders_.begin(), colliders_.end(), p.a) != colliders_.end() &&
               std::find(colliders_.begin(), colliders_.end(), p.b) != colliders_.end();
    };
    for (auto& p : begins)
        if (alive(p)) sendEnter(p);
    for (auto& p : ends)
        if (alive(p)) sendExit(p);
}

} // namespace engine
