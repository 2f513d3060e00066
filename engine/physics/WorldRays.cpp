// Ray casts: one walk of Bullet's broadphase, with exact answers for boxes and spheres.
#include "engine/physics/BulletWorld.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

using namespace physics;

namespace {
// What the exact test knows of one shape: the ray meets it, misses it, or it cannot tell (a
// shape it does not do, or a ray that starts inside).
enum class Exact { Hit, Miss, Unknown };

struct RayCallback : btCollisionWorld::RayResultCallback {
    const RaycastQuery& query;
    btVector3 from, to;
    RaycastHit* hit;
    RayCallback(const RaycastQuery& q, btVector3 f, btVector3 t, RaycastHit* h) : query(q), from(f), to(t), hit(h) {}

    bool skip(const Collider* c) const {
        if (!c) return true;
        if (c->isTrigger() && !query.hitTriggers) return true;
        if (query.ignoreHierarchy) {
            const Transform& t = c->transform();
            if (&t == query.ignoreHierarchy || t.isChildOf(*query.ignoreHierarchy)) return true;
        }
        return false;
    }
    // Everything the object stands for is skipped anyway: a body under the ignored hierarchy
    // (all its colliders hang below it), or a collider that would be skipped itself. Told apart
    // before any shape is tested, so that a wheel's ray costs nothing on its own bike.
    bool skipsAll(const btCollisionObject* o) const {
        if (o->getUserIndex() == OwnCollider) return skip(static_cast<const Collider*>(o->getUserPointer()));
        if (o->getUserIndex() != OwnBody || !query.ignoreHierarchy) return false;
        const RigidBody* owner = static_cast<const BodyData*>(o->getUserPointer())->owner;
        if (!owner) return false;
        const Transform& t = owner->transform();
        return &t == query.ignoreHierarchy || t.isChildOf(*query.ignoreHierarchy);
    }
    // Bullet casts rays at convex shapes iteratively, good to about a millimetre; wheels resting on
    // boxes would feel that as noise. Boxes and spheres get the exact answer instead.
    void refine(const btCollisionObject* o, int child, btScalar& fraction, btVector3& normal) const {
        (void)exactHit(o, child, fraction, normal);
    }

    // The exact crossing of the ray with a box or sphere (a compound's child `child`); fraction
    // and normal are written on a hit only.
    Exact exactHit(const btCollisionObject* o, int child, btScalar& fraction, btVector3& normal) const {
        const btCollisionShape* shape = o->getCollisionShape();
        btTransform tr = o->getWorldTransform();
        if (shape->isCompound()) {
            auto* cs = static_cast<const btCompoundShape*>(shape);
            if (child < 0 || child >= cs->getNumChildShapes()) return Exact::Unknown;
            tr = tr * cs->getChildTransform(child);
            shape = cs->getChildShape(child);
        }
        const int type = shape->getShapeType();
        if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return Exact::Unknown;
        btVector3 a = tr.invXform(from), b = tr.invXform(to), d = b - a;
        if (type == BOX_SHAPE_PROXYTYPE) {
            btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btScalar t0 = 0, t1 = 1;
            int axis = -1;
            btScalar sign = 0;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(d[i]) < 1e-12f) {
                    if (a[i] < -h[i] || a[i] > h[i]) return Exact::Miss;
                    continue;
                }
                btScalar ta = (-h[i] - a[i]) / d[i], tb = (h[i] - a[i]) / d[i];
                btScalar s = -1;
                if (ta > tb) std::swap(ta, tb), s = 1;
                if (ta > t0) t0 = ta, axis = i, sign = s;
                t1 = std::min(t1, tb);
                if (t0 > t1) return Exact::Miss;
            }
            if (axis < 0) return Exact::Unknown; // starts inside: Bullet's answer stands
            btVector3 ln(0, 0, 0);
            ln[axis] = sign;
            fraction = t0;
            normal = tr.getBasis() * ln;
            return Exact::Hit;
        }
        // A sphere.
        btScalar rad = static_cast<const btSphereShape*>(shape)->getRadius();
        btScalar A = d.dot(d), B = 2 * a.dot(d), C = a.dot(a) - rad * rad;
        btScalar disc = B * B - 4 * A * C;
        if (A <= 0 || C < 0) return Exact::Unknown;
        if (disc < 0) return Exact::Miss;
        btScalar t = (-B - std::sqrt(disc)) / (2 * A);
        if (t < 0 || t > 1) return Exact::Miss;
        fraction = t;
        normal = tr.getBasis() * (a + d * t).normalized();
        return Exact::Hit;
    }

    // Bullet's own ray test loses large boxes away from their centre (a long track slab), so
    // every box and sphere whose bounds the ray crosses is tested exactly. True when the exact
    // test answered for every shape of the object.
    bool addExact(const btCollisionObject* o) {
        const btCollisionShape* shape = o->getCollisionShape();
        int children = shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 0;
        bool answered = true;
        for (int child = shape->isCompound() ? 0 : -1; child < children; ++child) {
            btScalar fraction = 1;
            btVector3 normal;
            Exact e = exactHit(o, child, fraction, normal);
            if (e == Exact::Unknown) answered = false;
            if (e != Exact::Hit || fraction > m_closestHitFraction) continue;
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = 0;
            info.m_triangleIndex = child;
            btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, normal, fraction);
            addSingleResult(r, true);
        }
        return answered;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (r.m_collisionObject->getUserIndex() == OwnCollider) child = -1;
        Collider* c = colliderOf(r.m_collisionObject, child);
        if (skip(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btScalar fraction = r.m_hitFraction;
        refine(r.m_collisionObject, child, fraction, n);
        if (fraction > m_closestHitFraction) return m_closestHitFraction;
        r.m_hitFraction = fraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 p = from.lerp(to, r.m_hitFraction);
        hit->point = en(p);
        hit->normal = en(n.normalized());
        hit->distance = (to - from).length() * r.m_hitFraction;
        hit->collider = c;
        hit->rigidbody = c->ownerBody();
        return r.m_hitFraction;
    }
};
// One walk of the broadphase for both answers: the exact test of boxes and spheres, and Bullet's
// own test of each other shape the ray's bounds meet. Bullet casts at convex shapes iteratively,
// which costs far more than the exact answer it would only be replaced by.
struct RayWalk : btBroadphaseRayCallback {
    RayCallback& cb;
    btTransform fromT, toT;
    RayWalk(RayCallback& c, btVector3 from, btVector3 to) : cb(c) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(to - from);
        fromT.setIdentity();
        fromT.setOrigin(from);
        toT.setIdentity();
        toT.setOrigin(to);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(o->getBroadphaseHandle()) || cb.skipsAll(o)) return true;
        if (cb.addExact(o)) return true;
        // A mesh, another shape, or a ray starting inside a box: Bullet's answer, refined where
        // it can be, with the exact answers laid over it again so that they win ties.
        btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
        cb.addExact(o);
        return true;
    }
};
} // namespace

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           const RaycastQuery& query) {
    if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance)) {
        log_.warningOnce("physics-ray", "physics: a ray cast with a non-finite origin or direction was refused");
        return false;
    }
    flush();
    return castRay(origin, direction, hit, maxDistance, query);
}

bool PhysicsWorld::castRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           const RaycastQuery& query) {
    Vector3 dir = direction.normalized();
    if (dir == Vector3{} || !(maxDistance > 0)) return false;
    maxDistance = std::min(maxDistance, 1e6f);
    btVector3 from = bt(origin), to = bt(origin + dir * maxDistance);
    RaycastHit found;
    RayCallback cb(query, from, to, &found);
    RayWalk walk(cb, from, to);
    impl_->world.getBroadphase()->rayTest(from, to, walk);
    if (!cb.hasHit()) return false;
    hit = found;
    return true;
}

} // namespace engine
