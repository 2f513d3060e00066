// The Bullet side of the physics world. Bullet sees compound bodies, static objects and trigger
// volumes; everything the game touches (forces, gravity, drag, wheels) is done on the
// Rigidbody's mirrored state before Bullet's contact solver runs, so that the order of
// operations is ours and stays the same from run to run.
#include "engine/physics/PhysicsWorld.hpp"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/Backend.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/NavMeshAgent.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

using physics::Pose;

namespace {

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

btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 en(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion en(const btQuaternion& q) { return Quaternion{q.x(), q.y(), q.z(), q.w()}.normalized(); }
btTransform bt(const Pose& p) { return btTransform(bt(p.q), bt(p.p)); }

Vector3 absScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

} // namespace

struct ColliderData {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btCollisionObject> object;  // static or trigger colliders have their own
    int group = 0;
    bool shapeDirty = true;
    Pose lastPose{{}, Quaternion::identity()};
    std::uint32_t lastVersion = 0;              // of the static collider's transform at lastPose
    bool versionKnown = false;
    Vector3 center;                             // the shape's centre in its own object's space
    Pose local{{}, Quaternion::identity()};     // in its body's object space (centre included)
    float volume = 0;
    Vector3 moments;                            // principal moments per kg about its centre
};

struct BodyData {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> solids, triggers;
    std::vector<WheelCollider*> wheels;
    bool rebuild = true;
    bool inWorld = false;
    int group = 0;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<BodyData>> bodyData;
    std::vector<std::unique_ptr<ColliderData>> colliderData;
};

// -- construction --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Log& log, PhysicsSettings settings)
    : log_(log), settings_(settings), impl_(std::make_unique<Impl>()) {
    // Gravity is ours (it is applied before the wheels see the body), so Bullet's is zero.
    impl_->world.setGravity(btVector3(0, 0, 0));
    impl_->world.getSolverInfo().m_numIterations = settings_.solverIterations;
    // Random solver order would break bit-identical replays.
    impl_->world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    impl_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world would point into it; detach what is left.
    detachJoints();
    for (auto* j : joints_) forgetJoint(*j);
    for (auto* b : bodies_) {
        b->registered_ = false;
        b->data_ = nullptr;
        b->world_ = nullptr;
    }
    for (auto* c : colliders_) {
        c->registered_ = false;
        c->data_ = nullptr;
        c->body_ = nullptr;
        c->world_ = nullptr;
    }
    for (auto* w : wheels_) {
        w->registered_ = false;
        w->world_ = nullptr;
    }
    auto& world = impl_->world;
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) world.removeCollisionObject(world.getCollisionObjectArray()[i]);
}

void PhysicsWorld::setGravity(Vector3 g) {
    if (!g.isFinite()) {
        log_.warningOnce("physics-gravity", "physics: gravity must be finite; kept " + toString(settings_.gravity));
        return;
    }
    settings_.gravity = g;
}

// -- registration ---------------------------------------------------------------------------------

void PhysicsWorld::add(Rigidbody& b) {
    if (b.registered_) return;
    b.registered_ = true;
    b.world_ = this;
    b.id_ = nextId_++;
    impl_->bodyData.push_back(std::make_unique<BodyData>());
    b.data_ = impl_->bodyData.back().get();
    b.data_->owner = &b;
    Transform& t = b.transform();
    b.position_ = t.position();
    b.rotation_ = t.rotation();
    b.writtenPosition_ = b.previousPosition_ = b.position_;
    b.writtenRotation_ = b.previousRotation_ = b.rotation_;
    bodies_.push_back(&b);
    structureDirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
    if (!b.registered_) return;
    detachJoints();
    BodyData* d = b.data_;
    if (d->body && d->inWorld) impl_->world.removeRigidBody(d->body.get());
    for (auto* c : colliders_)
        if (c->body_ == &b) c->body_ = nullptr;
    std::erase(bodies_, &b);
    std::erase_if(impl_->bodyData, [d](const std::unique_ptr<BodyData>& p) { return p.get() == d; });
    b.data_ = nullptr;
    b.registered_ = false;
    structureDirty_ = true;
}

void PhysicsWorld::add(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.world_ = this;
    c.id_ = nextId_++;
    impl_->colliderData.push_back(std::make_unique<ColliderData>());
    c.data_ = impl_->colliderData.back().get();
    c.chainHash_ = physics::chainHash(c.transform());
    colliders_.push_back(&c);
    structureDirty_ = true;
}

void PhysicsWorld::remove(Collider& c) {
    if (!c.registered_) return;
    ColliderData* d = c.data_;
    if (d->object) impl_->world.removeCollisionObject(d->object.get());
    if (c.body_ && c.body_->data_) {
        // Its shape goes now; the body must not keep it in the world until the rebuild.
        BodyData& bd = *c.body_->data_;
        if (bd.body && bd.inWorld) impl_->world.removeRigidBody(bd.body.get());
        bd.inWorld = false;
        bd.rebuild = true;
    }
    // A collider that leaves sends no exit; its pairs are forgotten.
    std::erase_if(previousPairs_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
    std::erase_if(pairs_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
    std::erase(colliders_, &c);
    std::erase_if(impl_->colliderData, [d](const std::unique_ptr<ColliderData>& p) { return p.get() == d; });
    c.data_ = nullptr;
    c.body_ = nullptr;
    c.registered_ = false;
    structureDirty_ = true;
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    if (w.registered_) return;
    w.registered_ = true;
    w.world_ = this;
    w.id_ = nextId_++;
    w.chainHash_ = physics::chainHash(w.transform());
    wheels_.push_back(&w);
    structureDirty_ = true;
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    if (!w.registered_) return;
    std::erase(wheels_, &w);
    w.registered_ = false;
    w.body_ = nullptr;
    structureDirty_ = true;
}

void PhysicsWorld::add(NavMeshAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}
void PhysicsWorld::remove(NavMeshAgent& a) { std::erase(agents_, &a); }

// -- building Bullet objects -----------------------------------------------------------------------

static Rigidbody* owningBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->object().components())
            if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->registered()) return b;
    return nullptr;
}

// Builds the collider's shape in its own object's space, scaled. False when it has no shape.
static bool buildShape(Collider& c, ColliderData& d, Log& log) {
    Vector3 s = absScale(c.transform().lossyScale());
    float maxS = std::max(s.x, std::max(s.y, s.z));
    d.shape.reset();
    d.mesh.reset();
    Vector3 center;
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        Vector3 h = Vector3::scale(absScale(box->size()), s) * 0.5f;
        h = Vector3::max(h, {1e-3f, 1e-3f, 1e-3f});
        d.shape = std::make_unique<btBoxShape>(bt(h));
        center = Vector3::scale(box->center(), c.transform().lossyScale());
        d.volume = 8 * h.x * h.y * h.z;
        d.moments = Vector3{h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y} / 3.0f;
    } else if (auto* sph = dynamic_cast<SphereCollider*>(&c)) {
        float r = std::max(1e-3f, std::fabs(sph->radius()) * maxS);
        d.shape = std::make_unique<btSphereShape>(r);
        center = Vector3::scale(sph->center(), c.transform().lossyScale());
        d.volume = 4.18879f * r * r * r;
        d.moments = Vector3::one() * (0.4f * r * r);
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        int axis = cap->direction();
        float along = s[axis];
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = std::max(1e-3f, std::fabs(cap->radius()) * across);
        float cyl = std::max(0.0f, std::fabs(cap->height()) * along - 2 * r);
        if (axis == 0) d.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (axis == 1) d.shape = std::make_unique<btCapsuleShape>(r, cyl);
        else d.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        center = Vector3::scale(cap->center(), c.transform().lossyScale());
        float len = cyl + 2 * r;
        d.volume = 3.14159f * r * r * cyl + 4.18879f * r * r * r;
        // A solid cylinder of the full length: close enough for a capsule's spin.
        Vector3 m = Vector3::one() * ((3 * r * r + len * len) / 12.0f);
        m[axis] = 0.5f * r * r;
        d.moments = m;
    } else if (auto* mc = dynamic_cast<MeshCollider*>(&c)) {
        const auto& v = mc->vertices();
        const auto& ix = mc->indices();
        if (v.empty() || ix.size() < 3) return false;
        d.vertices.clear();
        d.indices.clear();
        for (auto p : v) {
            Vector3 q = Vector3::scale(p, c.transform().lossyScale());
            d.vertices.push_back(q.x);
            d.vertices.push_back(q.y);
            d.vertices.push_back(q.z);
        }
        for (size_t i = 0; i + 2 < ix.size(); i += 3) {
            if (ix[i] >= v.size() || ix[i + 1] >= v.size() || ix[i + 2] >= v.size()) {
                log.warningOnce("physics-mesh:" + c.object().name,
                                "physics: mesh of \"" + c.object().name + "\" has an index out of range; triangle skipped");
                continue;
            }
            d.indices.push_back(static_cast<int>(ix[i]));
            d.indices.push_back(static_cast<int>(ix[i + 1]));
            d.indices.push_back(static_cast<int>(ix[i + 2]));
        }
        if (d.indices.empty()) return false;
        btIndexedMesh m;
        m.m_numTriangles = static_cast<int>(d.indices.size() / 3);
        m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.indices.data());
        m.m_triangleIndexStride = 3 * sizeof(int);
        m.m_numVertices = static_cast<int>(d.vertices.size() / 3);
        m.m_vertexBase = reinterpret_cast<const unsigned char*>(d.vertices.data());
        m.m_vertexStride = 3 * sizeof(btScalar);
        d.mesh = std::make_unique<btTriangleIndexVertexArray>();
        d.mesh->addIndexedMesh(m, PHY_INTEGER);
        d.shape = std::make_unique<btBvhTriangleMeshShape>(d.mesh.get(), true);
        d.volume = 0;
        d.moments = {};
    } else {
        return false;
    }
    d.center = center;
    d.shapeDirty = false;
    return true;
}

static Pose colliderWorldPose(const Collider& c, const ColliderData& d) {
    const Transform& t = c.transform();
    return {t.position() + t.rotation() * d.center, t.rotation()};
}

void PhysicsWorld::rebuild() {
    auto& world = impl_->world;
    detachJoints();
    // Which body each collider belongs to now.
    for (auto* c : colliders_) {
        Rigidbody* owner = owningBody(*c);
        if (owner != c->body_) {
            if (c->body_ && c->body_->data_) c->body_->data_->rebuild = true;
            if (owner) owner->data_->rebuild = true;
            c->body_ = owner;
            c->data_->shapeDirty = true;
        }
        c->chainHash_ = physics::chainHash(c->transform());
    }
    for (auto* w : wheels_) {
        w->body_ = owningBody(*w);
        w->chainHash_ = physics::chainHash(w->transform());
    }
    for (auto* b : bodies_) {
        BodyData& d = *b->data_;
        d.wheels.clear();
        for (auto* w : wheels_)
            if (w->body_ == b) d.wheels.push_back(w);
        std::vector<Collider*>& solids = solidsScratch_;
        std::vector<Collider*>& triggers = triggersScratch_;
        solids.clear();
        triggers.clear();
        for (auto* c : colliders_) {
            if (c->body_ != b || !c->enabled_) continue;
            if (dynamic_cast<MeshCollider*>(c) && !c->trigger_) {
                log_.warningOnce("physics-mesh-body:" + c->object().name,
                                 "physics: a mesh collider is static scenery; \"" + c->object().name +
                                     "\" ignores it on its body");
                continue;
            }
            (c->trigger_ ? triggers : solids).push_back(c);
            if (c->data_->shapeDirty) d.rebuild = true;
        }
        if (solids != d.solids || triggers != d.triggers) {
            d.rebuild = true;
            d.solids = solids;
            d.triggers = triggers;
        }
    }

    // Static and trigger colliders: one Bullet object each.
    for (auto* c : colliders_) {
        ColliderData& d = *c->data_;
        bool own = c->enabled_ && (c->trigger_ || !c->body_);
        if (c->body_ && !c->trigger_ && dynamic_cast<MeshCollider*>(c)) own = c->enabled_;
        int group = !own ? 0 : c->trigger_ ? (c->body_ ? GBodyTrigger : GStaticTrigger) : GStatic;
        if (d.object && (!own || d.shapeDirty || group != d.group)) {
            world.removeCollisionObject(d.object.get());
            d.object.reset();
        }
        if (!own) continue;
        if (d.shapeDirty && !buildShape(*c, d, log_)) continue;
        if (d.object) continue;
        if (!d.shape) continue;
        d.object = std::make_unique<btCollisionObject>();
        d.object->setCollisionShape(d.shape.get());
        d.object->setUserPointer(c);
        d.object->setUserIndex(OwnCollider);
        int flags = d.object->getCollisionFlags();
        if (c->trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (!c->body_) flags |= btCollisionObject::CF_STATIC_OBJECT;
        else flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        d.object->setCollisionFlags(flags);
        // Static scenery sleeps: Bullet then leaves its bounds alone every step (a track is
        // hundreds of pieces), and we refresh them ourselves on the rare step that moves one.
        // Bodies stay awake; a pair is tested while either side is awake.
        d.object->setActivationState(c->body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        d.object->setFriction(c->material_.friction);
        d.object->setRestitution(c->material_.bounciness);
        Pose p = colliderWorldPose(*c, d);
        if (c->body_) {
            Pose bp{c->body_->position_, c->body_->rotation_};
            Pose rel = physics::relativePose(c->transform(), &c->body_->transform(), c->body_->transform().lossyScale());
            p = bp * Pose{rel.p + rel.q * d.center, rel.q};
        }
        d.lastPose = p;
        d.object->setWorldTransform(bt(p));
        d.group = group;
        world.addCollisionObject(d.object.get(), group, maskFor(group));
    }

    for (auto* b : bodies_) {
        BodyData& d = *b->data_;
        int group = b->kinematic_ || b->mass_ <= 0 ? GKinematic : GDynamic;
        if (!d.rebuild && group == d.group) continue;
        d.rebuild = false;
        if (d.body && d.inWorld) world.removeRigidBody(d.body.get());
        d.inWorld = false;
        d.body.reset();
        d.compound.reset();

        // Shapes, the automatic centre of mass and inertia.
        Vector3 bodyScale = b->transform().lossyScale();
        float totalVolume = 0;
        Vector3 centroid;
        for (auto* c : d.solids) {
            ColliderData& cd = *c->data_;
            if (cd.shapeDirty) buildShape(*c, cd, log_);
            Pose rel = physics::relativePose(c->transform(), &b->transform(), bodyScale);
            cd.local = {rel.p + rel.q * cd.center, rel.q};
            totalVolume += cd.volume;
            centroid += cd.local.p * cd.volume;
        }
        if (!b->customCenter_) b->centerOfMass_ = totalVolume > 0 ? centroid / totalVolume : Vector3{};
        if (!b->customInertia_) {
            Vector3 I;
            float m = std::max(b->mass_, 1e-6f);
            if (totalVolume > 0) {
                for (auto* c : d.solids) {
                    ColliderData& cd = *c->data_;
                    float mi = m * cd.volume / totalVolume;
                    float R[9];
                    physics::rotatedDiagonal(cd.local.q, cd.moments * mi, R);
                    Vector3 off = cd.local.p - b->centerOfMass_;
                    float o2 = off.sqrMagnitude();
                    I += Vector3{R[0] + mi * (o2 - off.x * off.x), R[4] + mi * (o2 - off.y * off.y),
                                 R[8] + mi * (o2 - off.z * off.z)};
                }
            } else {
                I = Vector3::one() * (m / 6.0f);
            }
            b->inertia_ = Vector3::max(I, Vector3::one() * 1e-6f);
        }
        b->changed();
        d.group = group;
        if (d.solids.empty()) continue;  // moved by our own integration only

        // Always a compound, even for one shape: measured, Bullet's compound path is the faster
        // one for boxes on triangle meshes, and the centre of mass can move without a rebuild.
        btCollisionShape* shape = nullptr;
        {
            d.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(d.solids.size()));
            for (auto* c : d.solids) {
                ColliderData& cd = *c->data_;
                Pose childPose{cd.local.p - b->centerOfMass_, cd.local.q};
                d.compound->addChildShape(bt(childPose), cd.shape.get());
            }
            shape = d.compound.get();
        }
        bool moving = group == GDynamic;
        btRigidBody::btRigidBodyConstructionInfo info(moving ? b->mass_ : 0.0f, nullptr, shape,
                                                      moving ? bt(b->inertia_) : btVector3(0, 0, 0));
        info.m_friction = d.solids.front()->material_.friction;
        info.m_restitution = d.solids.front()->material_.bounciness;
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        d.body = std::make_unique<btRigidBody>(info);
        d.body->setUserPointer(&d);
        d.body->setUserIndex(OwnBody);
        d.body->setActivationState(DISABLE_DEACTIVATION);
        if (!moving) d.body->setCollisionFlags(d.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        Pose com{b->position_ + b->rotation_ * b->centerOfMass_, b->rotation_};
        d.body->setWorldTransform(bt(com));
        d.body->setInterpolationWorldTransform(bt(com));
        d.body->setLinearFactor(bt(b->linearFactor()));
        d.body->setAngularFactor(bt(b->angularFactor()));
        d.body->setLinearVelocity(bt(b->velocity_));
        d.body->setAngularVelocity(bt(b->angularVelocity_));
        world.addRigidBody(d.body.get(), group, maskFor(group));
        d.body->setGravity(btVector3(0, 0, 0));
        d.inWorld = true;
        // Triggers on this body and the body itself never collide.
        for (auto* t : d.triggers)
            if (t->data_->object) {
                t->data_->object->setIgnoreCollisionCheck(d.body.get(), true);
                d.body->setIgnoreCollisionCheck(t->data_->object.get(), true);
            }
    }
    attachJoints();
    structureDirty_ = false;
}

void PhysicsWorld::rebuildBody(Rigidbody& b) {
    if (!b.data_) return;
    b.data_->rebuild = true;
    structureDirty_ = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (!c.data_) return;
    c.data_->shapeDirty = true;
    if (c.body_) rebuildBody(*c.body_);
    structureDirty_ = true;
}

void PhysicsWorld::refreshBody(Rigidbody& b) {
    if (!b.data_) return;
    BodyData& d = *b.data_;
    int group = b.kinematic_ || b.mass_ <= 0 ? GKinematic : GDynamic;
    if (d.rebuild || group != d.group || structureDirty_) {
        rebuildBody(b);
        return;
    }
    if (!d.body) return;
    if (!d.compound) {
        rebuildBody(b);
        return;
    }
    // In place, so that a centre of mass that moves every step costs no rebuild.
    for (size_t i = 0; i < d.solids.size(); ++i) {
        ColliderData& cd = *d.solids[i]->data_;
        d.compound->updateChildTransform(static_cast<int>(i), bt(Pose{cd.local.p - b.centerOfMass_, cd.local.q}), false);
    }
    d.compound->recalculateLocalAabb();
    if (group == GDynamic) {
        d.body->setMassProps(b.mass_, bt(b.inertia_));
        d.body->updateInertiaTensor();
    }
    Pose com{b.position_ + b.rotation_ * b.centerOfMass_, b.rotation_};
    d.body->setWorldTransform(bt(com));
    d.body->setInterpolationWorldTransform(bt(com));
}

void PhysicsWorld::flush() {
    // A collider whose parents changed may now belong to another body.
    if (!structureDirty_) {
        for (auto* c : colliders_)
            if (physics::chainHash(c->transform()) != c->chainHash_) {
                structureDirty_ = true;
                break;
            }
        for (auto* w : wheels_)
            if (physics::chainHash(w->transform()) != w->chainHash_) {
                structureDirty_ = true;
                break;
            }
    }
    if (structureDirty_) rebuild();
}

// -- one step ----------------------------------------------------------------------------------

void PhysicsWorld::syncFromTransforms(float dt) {
    for (auto* b : bodies_) {
        Transform& t = b->transform();
        Vector3 tp = t.position();
        Quaternion tq = t.rotation();
        bool moved = !(tp == b->writtenPosition_) || !(tq == b->writtenRotation_);
        b->previousPosition_ = b->position_;
        b->previousRotation_ = b->rotation_;
        bool follows = b->kinematic_ || b->mass_ <= 0;
        if (b->poseRequested_) {
            b->poseRequested_ = false;
            tp = b->requestedPosition_;
            tq = b->requestedRotation_;
            moved = true;
        }
        if (follows) {
            Vector3 from = b->position_;
            Quaternion fromQ = b->rotation_;
            b->position_ = tp;
            b->rotation_ = tq;
            if (b->kinematic_ && b->mass_ > 0 && dt > 0) {
                b->velocity_ = (tp - from) / dt;
                float deg;
                Vector3 axis;
                (tq * Quaternion::inverse(fromQ)).toAngleAxis(deg, axis);
                if (deg > 180) deg -= 360;
                b->angularVelocity_ = axis * (deg * math::Deg2Rad / dt);
            } else {
                b->velocity_ = b->angularVelocity_ = {};
            }
        } else if (moved) {
            b->position_ = tp;
            b->rotation_ = tq;
            b->previousPosition_ = tp;
            b->previousRotation_ = tq;
        }
        BodyData& d = *b->data_;
        if (d.body && (moved || follows)) {
            Pose com{b->position_ + b->rotation_ * b->centerOfMass_, b->rotation_};
            d.body->setWorldTransform(bt(com));
            // A teleport of a dynamic body must not look like a fast move to the solver.
            if (!follows || b->mass_ <= 0) d.body->setInterpolationWorldTransform(bt(com));
        }
        if (moved || follows) b->changed();
    }
    // Static colliders that the game moved, and triggers riding on bodies.
    for (auto* c : colliders_) {
        ColliderData& d = *c->data_;
        if (!d.object) continue;
        Pose p;
        if (c->body_) {
            Rigidbody* b = c->body_;
            Pose rel = physics::relativePose(c->transform(), &b->transform(), b->transform().lossyScale());
            p = Pose{b->position_, b->rotation_} * Pose{rel.p + rel.q * d.center, rel.q};
        } else {
            // Scenery stands still nearly always: its transform's number says whether it moved.
            const Transform& t = c->transform();
            if (d.versionKnown && t.version() == d.lastVersion) continue;
            p = colliderWorldPose(*c, d);
            d.lastVersion = t.version();
            d.versionKnown = true;
        }
        if (p.p == d.lastPose.p && p.q == d.lastPose.q) continue;
        d.lastPose = p;
        d.object->setWorldTransform(bt(p));
        if (!c->body_) impl_->world.updateSingleAabb(d.object.get());
    }
}

void PhysicsWorld::integrateForces(float dt) {
    Vector3 g = settings_.gravity;
    for (auto* b : bodies_) {
        if (!b->isDynamic()) {
            b->linearAccel_ = b->angularAccel_ = b->linearKick_ = b->angularKick_ = {};
            continue;
        }
        Vector3 lf = b->linearFactor(), af = b->angularFactor();
        Vector3 v = b->velocity_ + b->linearKick_ + (b->linearAccel_ + (b->useGravity_ ? g : Vector3{})) * dt;
        Vector3 w = b->angularVelocity_ + b->angularKick_ + b->angularAccel_ * dt;
        v *= 1.0f / (1.0f + b->drag_ * dt);
        w *= 1.0f / (1.0f + b->angularDrag_ * dt);
        b->velocity_ = Vector3::scale(v, lf);
        b->angularVelocity_ = Vector3::scale(w, af);
        b->linearAccel_ = b->angularAccel_ = b->linearKick_ = b->angularKick_ = {};
    }
}

void PhysicsWorld::writeBack(float dt) {
    for (auto* b : bodies_) {
        BodyData& d = *b->data_;
        bool dynamic = b->isDynamic();
        if (dynamic) {
            if (d.body) {
                const btTransform& tr = d.body->getWorldTransform();
                Quaternion q = en(tr.getRotation());
                b->rotation_ = q;
                b->position_ = en(tr.getOrigin()) - q * b->centerOfMass_;
                b->velocity_ = en(d.body->getLinearVelocity());
                b->angularVelocity_ = en(d.body->getAngularVelocity());
            } else {
                // No shape: nothing to collide with, so a plain semi-implicit step.
                Vector3 com = b->position_ + b->rotation_ * b->centerOfMass_ + b->velocity_ * dt;
                Vector3 w = b->angularVelocity_;
                float angle = w.magnitude() * dt;
                if (angle > 0) b->rotation_ = (Quaternion::angleAxis(angle * math::Rad2Deg, w) * b->rotation_).normalized();
                b->position_ = com - b->rotation_ * b->centerOfMass_;
            }
            b->changed();
        }
        if (!dynamic) continue;
        Transform& t = b->transform();
        t.setPositionAndRotation(b->position_, b->rotation_);
        b->writtenPosition_ = t.position();
        b->writtenRotation_ = t.rotation();
    }
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0)) return;
    ++steps_;
    // Agents move their objects first so that bodies on them follow in this same step.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->stepAgent(dt);
    flush();
    syncFromTransforms(dt);
    integrateForces(dt);
    solveWheels(dt);
    for (auto* b : bodies_) {
        BodyData& d = *b->data_;
        b->preVelocity_ = b->velocity_;
        b->preAngularVelocity_ = b->angularVelocity_;
        if (!d.body || !b->isDynamic()) continue;
        d.body->setLinearFactor(bt(b->linearFactor()));
        d.body->setAngularFactor(bt(b->angularFactor()));
        d.body->setLinearVelocity(bt(b->velocity_));
        d.body->setAngularVelocity(bt(b->angularVelocity_));
    }
    impl_->world.stepSimulation(dt, 0);
    writeBack(dt);
    step2D(dt);
    collectPairs();
    dispatch();
}

void PhysicsWorld::interpolate(float alpha) {
    alpha = math::clamp01(alpha);
    for (auto* b : bodies_) {
        if (b->interpolation_ == RigidbodyInterpolation::None || !b->isDynamic()) continue;
        Vector3 p;
        Quaternion q;
        if (b->interpolation_ == RigidbodyInterpolation::Interpolate) {
            p = Vector3::lerpUnclamped(b->previousPosition_, b->position_, alpha);
            q = Quaternion::slerp(b->previousRotation_, b->rotation_, alpha);
        } else {
            p = b->position_ + b->velocity_ * (alpha * 0.02f);
            q = b->rotation_;
        }
        Transform& t = b->transform();
        t.setPositionAndRotation(p, q);
        b->writtenPosition_ = t.position();
        b->writtenRotation_ = t.rotation();
    }
}

// -- contacts ------------------------------------------------------------------------------------

static Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == OwnCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == OwnBody) {
        auto& solids = static_cast<BodyData*>(o->getUserPointer())->solids;
        if (solids.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[static_cast<size_t>(childIndex)];
        return solids.front();
    }
    return nullptr;
}

void PhysicsWorld::collectPairs() {
    std::swap(pairs_, previousPairs_);
    pairs_.clear();
    auto& dispatcher = impl_->dispatcher;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > settings_.contactSlop) continue;
            Collider* a = colliderOf(m->getBody0(), pt.m_index0);
            Collider* b = colliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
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
    std::sort(pairs_.begin(), pairs_.end());
}

static void behavioursOf(const Collider& c, std::vector<Behaviour*>& out) {
    out.clear();
    auto addFrom = [&out](const SceneObject& o) {
        for (auto& comp : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->isActiveAndEnabled()) out.push_back(b);
    };
    addFrom(c.object());
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) addFrom(rb->object());
}

// The contact points of one pair as seen from `self`.
static void contactsFor(btCollisionDispatcher& dispatcher, Collider* self, Collider* other, Collision& out, float slop) {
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
                out.contacts.push_back({en(pt.getPositionWorldOnA()), en(pt.m_normalWorldOnB), pt.getDistance(), self, other});
                out.impulse += en(pt.m_normalWorldOnB) * pt.getAppliedImpulse();
            } else if (a == other && b == self) {
                out.contacts.push_back({en(pt.getPositionWorldOnB()), -en(pt.m_normalWorldOnB), pt.getDistance(), self, other});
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
    behavioursOf(b, targets);
    for (auto* x : targets) forB(*x);
}

// What each side of a pair met: the other collider and its body.
static void collisionsOf(Collider* a, Collider* b, Collision& ca, Collision& cb) {
    ca.collider = b;
    ca.rigidbody = b->attachedRigidbody();
    cb.collider = a;
    cb.rigidbody = a->attachedRigidbody();
}

void PhysicsWorld::sendEnter(const Pair& p) {
    if (p.trigger) {
        tellBoth(told_, *p.a, *p.b, [&](Behaviour& x) { x.onTriggerEnter(*p.b); }, [&](Behaviour& x) { x.onTriggerEnter(*p.a); });
        return;
    }
    Collision &ca = metA_, &cb = metB_;
    collisionsOf(p.a, p.b, ca, cb);
    contactsFor(impl_->dispatcher, p.a, p.b, ca, settings_.contactSlop);
    contactsFor(impl_->dispatcher, p.b, p.a, cb, settings_.contactSlop);
    Vector3 at = ca.contacts.empty() ? p.a->transform().position() : ca.contacts.front().point;
    // The velocities that met, before the solver took them apart.
    auto before = [at](const Rigidbody* rb) {
        if (!rb) return Vector3{};
        return rb->preVelocity_ + Vector3::cross(rb->preAngularVelocity_, at - rb->worldCenterOfMass());
    };
    Vector3 va = before(p.a->attachedRigidbody()), vb = before(p.b->attachedRigidbody());
    ca.relativeVelocity = vb - va;
    cb.relativeVelocity = va - vb;
    tellBoth(told_, *p.a, *p.b, [&](Behaviour& x) { x.onCollisionEnter(ca); }, [&](Behaviour& x) { x.onCollisionEnter(cb); });
}

void PhysicsWorld::sendExit(const Pair& p) {
    if (p.trigger) {
        tellBoth(told_, *p.a, *p.b, [&](Behaviour& x) { x.onTriggerExit(*p.b); }, [&](Behaviour& x) { x.onTriggerExit(*p.a); });
        return;
    }
    Collision &ca = metA_, &cb = metB_;
    collisionsOf(p.a, p.b, ca, cb);
    ca.contacts.clear();
    cb.contacts.clear();
    ca.impulse = cb.impulse = ca.relativeVelocity = cb.relativeVelocity = {};
    tellBoth(told_, *p.a, *p.b, [&](Behaviour& x) { x.onCollisionExit(ca); }, [&](Behaviour& x) { x.onCollisionExit(cb); });
}

void PhysicsWorld::dispatch() {
    // Work on copies of the keys: a callback may disable or destroy colliders.
    if (pairs_ == previousPairs_) return;
    size_t i = 0, j = 0;
    std::vector<Pair>& begins = begins_;
    std::vector<Pair>& ends = ends_;
    begins.clear();
    ends.clear();
    while (i < pairs_.size() || j < previousPairs_.size()) {
        if (j == previousPairs_.size() || (i < pairs_.size() && pairs_[i].key < previousPairs_[j].key)) begins.push_back(pairs_[i++]);
        else if (i == pairs_.size() || previousPairs_[j].key < pairs_[i].key) ends.push_back(previousPairs_[j++]);
        else {
            ++i;
            ++j;
        }
    }
    auto alive = [this](const Pair& p) {
        return std::find(colliders_.begin(), colliders_.end(), p.a) != colliders_.end() &&
               std::find(colliders_.begin(), colliders_.end(), p.b) != colliders_.end();
    };
    for (auto& p : begins)
        if (alive(p)) sendEnter(p);
    for (auto& p : ends)
        if (alive(p)) sendExit(p);
}

// -- ray casts -------------------------------------------------------------------------------------

namespace {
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
    // Bullet casts rays at convex shapes iteratively, good to about a millimetre; wheels resting on
    // boxes would feel that as noise. Boxes and spheres get the exact answer instead.
    void refine(const btCollisionObject* o, int child, btScalar& fraction, btVector3& normal) const {
        exactHit(o, child, fraction, normal);
    }

    // The exact crossing of the ray with a box or sphere (a compound's child `child`); false for
    // other shapes, for a miss, and for a ray that starts inside.
    bool exactHit(const btCollisionObject* o, int child, btScalar& fraction, btVector3& normal) const {
        const btCollisionShape* shape = o->getCollisionShape();
        btTransform tr = o->getWorldTransform();
        if (shape->isCompound()) {
            auto* cs = static_cast<const btCompoundShape*>(shape);
            if (child < 0 || child >= cs->getNumChildShapes()) return false;
            tr = tr * cs->getChildTransform(child);
            shape = cs->getChildShape(child);
        }
        btVector3 a = tr.invXform(from), b = tr.invXform(to), d = b - a;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btScalar t0 = 0, t1 = 1;
            int axis = -1;
            btScalar sign = 0;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(d[i]) < 1e-12f) {
                    if (a[i] < -h[i] || a[i] > h[i]) return false;
                    continue;
                }
                btScalar ta = (-h[i] - a[i]) / d[i], tb = (h[i] - a[i]) / d[i];
                btScalar s = -1;
                if (ta > tb) std::swap(ta, tb), s = 1;
                if (ta > t0) t0 = ta, axis = i, sign = s;
                t1 = std::min(t1, tb);
                if (t0 > t1) return false;
            }
            if (axis < 0) return false;   // starts inside: keep Bullet's answer
            btVector3 ln(0, 0, 0);
            ln[axis] = sign;
            fraction = t0;
            normal = tr.getBasis() * ln;
            return true;
        }
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            btScalar rad = static_cast<const btSphereShape*>(shape)->getRadius();
            btScalar A = d.dot(d), B = 2 * a.dot(d), C = a.dot(a) - rad * rad;
            btScalar disc = B * B - 4 * A * C;
            if (A <= 0 || disc < 0 || C < 0) return false;
            btScalar t = (-B - std::sqrt(disc)) / (2 * A);
            if (t < 0 || t > 1) return false;
            fraction = t;
            normal = tr.getBasis() * (a + d * t).normalized();
            return true;
        }
        return false;
    }

    // Bullet's own ray test loses large boxes away from their centre (a long track slab), so
    // every box and sphere whose bounds the ray crosses is also tested exactly.
    void addExact(const btCollisionObject* o) {
        const btCollisionShape* shape = o->getCollisionShape();
        int children = shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 0;
        for (int child = shape->isCompound() ? 0 : -1; child < children; ++child) {
            btScalar fraction = 1;
            btVector3 normal;
            if (!exactHit(o, child, fraction, normal) || fraction > m_closestHitFraction) continue;
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = 0;
            info.m_triangleIndex = child;
            btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, normal, fraction);
            addSingleResult(r, true);
        }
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
        hit->rigidbody = c->attachedRigidbody();
        return r.m_hitFraction;
    }
};
// One walk of the broadphase for both answers: Bullet's own test of each shape the ray's bounds
// meet, then the exact one for boxes and spheres.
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
        if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
        btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
        cb.addExact(o);
        return true;
    }
};
} // namespace

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, const RaycastQuery& query) {
    if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance)) {
        log_.warningOnce("physics-ray", "physics: a ray cast with a non-finite origin or direction was refused");
        return false;
    }
    flush();
    return castRay(origin, direction, hit, maxDistance, query);
}

bool PhysicsWorld::castRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, const RaycastQuery& query) {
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

// -- joints ----------------------------------------------------------------------------------------

struct JointData {
    std::unique_ptr<btTypedConstraint> constraint;
};

void PhysicsWorld::add(Joint& j) {
    if (j.world_) return;
    j.world_ = this;
    j.data_ = new JointData;
    joints_.push_back(&j);
    structureDirty_ = true;
}

void PhysicsWorld::remove(Joint& j) {
    if (j.world_ != this) return;
    detachJoints();
    std::erase(joints_, &j);
    forgetJoint(j);
    structureDirty_ = true;
}

void PhysicsWorld::forgetJoint(Joint& j) {
    delete j.data_;
    j.data_ = nullptr;
    j.world_ = nullptr;
}

void PhysicsWorld::detachJoints() {
    for (auto* j : joints_)
        if (j->data_ && j->data_->constraint) {
            impl_->world.removeConstraint(j->data_->constraint.get());
            j->data_->constraint.reset();
        }
}

void PhysicsWorld::attachJoints() {
    auto bodyOf = [](const Rigidbody* b) -> btRigidBody* {
        if (!b || !b->registered_ || !b->data_ || !b->data_->body || !b->data_->inWorld) return nullptr;
        return b->data_->body.get();
    };
    for (auto* j : joints_) {
        if (!j->data_ || j->data_->constraint) continue;
        const Rigidbody* a = j->object().getComponent<Rigidbody>();
        const Rigidbody* b = j->connectedBody.get();
        btRigidBody* ba = bodyOf(a);
        btRigidBody* bb = bodyOf(b);
        if (!ba || (b && !bb) || a == b) continue;
        if (!a->isDynamic() && !(b && b->isDynamic())) continue;
        const Transform& t = j->transform();
        auto* hinge = dynamic_cast<HingeJoint*>(j);
        auto* cone = dynamic_cast<ConeTwistJoint*>(j);
        if (!hinge && !cone) continue;
        Vector3 axis = j->axis.normalized();
        if (axis == Vector3{}) axis = Vector3::right();
        // Bullet's hinge turns about its frame's Z, its cone-twist twists about its frame's X.
        Vector3 frameAxis = hinge ? Vector3::forward() : Vector3::right();
        Quaternion q = (t.rotation() * Quaternion::fromToRotation(frameAxis, axis)).normalized();
        btTransform frame(bt(q), bt(t.transformPoint(j->anchor)));
        // From the transforms, not the bodies' last simulated poses: a body that has just turned
        // dynamic takes its transform's pose (where the animation left it) in this very step.
        auto centre = [](const Rigidbody* r) {
            const Transform& rt = r->transform();
            return btTransform(bt(rt.rotation()), bt(rt.transformPoint(r->centerOfMass_)));
        };
        btTransform inA = centre(a).inverse() * frame;
        btTransform inB = bb ? centre(b).inverse() * frame : frame;
        std::unique_ptr<btTypedConstraint> c;
        if (hinge) {
            // Held to the world: Bullet's fixed body, with the frame in world space.
            auto h = std::make_unique<btHingeConstraint>(*ba, bb ? *bb : btTypedConstraint::getFixedBody(), inA, inB, false);
            if (hinge->useLimits) {
                float lo = math::clamp(std::min(hinge->minAngle, hinge->maxAngle), -179.0f, 179.0f) * math::Deg2Rad;
                float hi = math::clamp(std::max(hinge->minAngle, hinge->maxAngle), -179.0f, 179.0f) * math::Deg2Rad;
                h->setLimit(lo, hi);
            }
            c = std::move(h);
        } else {
            auto k = std::make_unique<btConeTwistConstraint>(*ba, bb ? *bb : btTypedConstraint::getFixedBody(), inA, inB);
            float swing = math::clamp(cone->swingLimit, 0.0f, 170.0f) * math::Deg2Rad;
            float twist = math::clamp(cone->twistLimit, 0.0f, 170.0f) * math::Deg2Rad;
            k->setLimit(swing, swing, twist);
            c = std::move(k);
        }
        // A chain of light limbs on a heavy body, kicked hard, stretches at the world's own
        // iteration count; joints are few, so they get more.
        c->setOverrideNumSolverIterations(std::max(settings_.solverIterations, 40));
        impl_->world.addConstraint(c.get(), true);
        j->data_->constraint = std::move(c);
    }
}

} // namespace engine
