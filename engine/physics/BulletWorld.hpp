#pragma once
// What the Bullet side of the physics world shares between its sources (world and step, shapes
// and registration, contacts, ray casts, joints): the objects kept beside each component and the
// collision groups. Private to engine/physics: nothing outside this folder sees Bullet.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PoseMath.hpp"

namespace engine {

namespace physics {

// Who may touch whom. Static and kinematic things never meet each other, triggers meet all that
// moves, and a trigger on a body also notices static scenery.
enum Group : int {
    GDynamic = 1,
    GKinematic = 2,
    GStatic = 4,
    GBodyTrigger = 8,
    GStaticTrigger = 16,
};
constexpr int maskFor(int g) {
    switch (g) {
    case GDynamic: return GDynamic | GKinematic | GStatic | GBodyTrigger | GStaticTrigger;
    case GKinematic: return GDynamic | GBodyTrigger | GStaticTrigger;
    case GStatic: return GDynamic | GBodyTrigger;
    case GBodyTrigger: return GDynamic | GKinematic | GStatic | GBodyTrigger | GStaticTrigger;
    default: return GDynamic | GKinematic | GBodyTrigger;
    }
}

// User index of Bullet objects: what the user pointer points at.
enum Owner : int { OwnCollider = 1, OwnBody = 2 };

inline btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 en(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion en(const btQuaternion& q) { return Quaternion{q.x(), q.y(), q.z(), q.w()}.normalized(); }
inline btTransform bt(const Pose& p) { return btTransform(bt(p.q), bt(p.p)); }

inline Vector3 absScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

} // namespace physics

// The one Bullet shape of a CollisionMesh, unscaled, with the arrays it reads.
struct CollisionMeshShape {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct ColliderData {
    std::unique_ptr<btCollisionShape> shape;
    // A shared mesh's shape in place of an own one, and the mesh kept alive while it is used.
    btCollisionShape* borrowed = nullptr;
    std::shared_ptr<const CollisionMesh> held;
    btCollisionShape* shapeUsed() const { return shape ? shape.get() : borrowed; }
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btCollisionObject> object; // static or trigger colliders have their own
    int group = 0;
    bool shapeDirty = true;
    physics::Pose lastPose{{}, Quaternion::identity()};
    std::uint32_t lastVersion = 0; // of the static collider's transform at lastPose
    bool versionKnown = false;
    Vector3 center;                                  // the shape's centre in its own object's space
    physics::Pose local{{}, Quaternion::identity()}; // in its body's object space (centre included)
    float volume = 0;
    Vector3 moments; // principal moments per kg about its centre
};

struct BodyData {
    RigidBody* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> solids, triggers;
    std::vector<WheelCollider*> wheels;
    bool rebuild = true;
    bool inWorld = false;
    int group = 0;
};

namespace physics {

// Bullet's world, refreshing the bounds of the objects that can move only. Its own pass walks
// every object each step to find the awake ones, and a course is hundreds of still pieces that
// sleep (their bounds are refreshed by the sync on the rare step that moves one).
class BulletWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Objects came or went: the list is taken again before the next pass.
    void objectsChanged() { stale_ = true; }
    void updateAabbs() override {
        if (stale_) {
            // In the world's own order, so that the broadphase sees the same sequence of moves.
            movable_.clear();
            // Bullet marks a massless body static too: kinematic ones move all the same.
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                const int flags = m_collisionObjects[i]->getCollisionFlags();
                if (!(flags & btCollisionObject::CF_STATIC_OBJECT) || (flags & btCollisionObject::CF_KINEMATIC_OBJECT))
                    movable_.push_back(m_collisionObjects[i]);
            }
            stale_ = false;
        }
        for (btCollisionObject* o : movable_)
            if (getForceUpdateAllAabbs() || o->isActive()) updateSingleAabb(o);
    }

private:
    std::vector<btCollisionObject*> movable_;
    bool stale_ = true;
};

} // namespace physics

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics::BulletWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<BodyData>> bodyData;
    std::vector<std::unique_ptr<ColliderData>> colliderData;
    // The colliders with a Bullet object of their own (static, trigger), in joining order.
    std::vector<Collider*> standing;
};

namespace physics {

// The collider a Bullet object stands for: its own object, or the compound child of a body.
inline Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == OwnCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == OwnBody) {
        auto& solids = static_cast<BodyData*>(o->getUserPointer())->solids;
        if (solids.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(solids.size()))
            return solids[static_cast<size_t>(childIndex)];
        return solids.front();
    }
    return nullptr;
}

inline Pose colliderWorldPose(const Collider& c, const ColliderData& d) {
    const Transform& t = c.transform();
    return {t.position() + t.rotation() * d.center, t.rotation()};
}

} // namespace physics

} // namespace engine
