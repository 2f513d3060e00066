// Shapes and registration: components joining and leaving the world, and the Bullet objects
// built for them (one compound per body, one object per static or trigger collider).
#include "engine/physics/BulletWorld.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/SteeringAgent.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

using namespace physics;

// -- registration ---------------------------------------------------------------------------------

void PhysicsWorld::add(RigidBody& b) {
    // Adding twice changes nothing, so the body keeps its first id and data. No Bullet body is
    // made here: rebuild() does that once it knows which colliders belong to it.
    if (b.registered_) return;
    b.registered_ = true;
    b.world_ = this;
    b.id_ = nextId_++;
    // Each BodyData sits behind its own unique_ptr, so the raw pointer in b.data_ stays good when
    // the vector grows and moves its elements.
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

// Order matters here: joints come off and the Bullet body leaves the world before its BodyData is
// destroyed, because that destroys the Bullet body with it. The body's colliders stay registered
// without an owner, and the next rebuild() finds them a body further up or makes them static.
void PhysicsWorld::remove(RigidBody& b) {
    if (!b.registered_) return;
    detachJoints();
    BodyData* d = b.data_;
    if (d->body && d->inWorld) impl_->world.removeRigidBody(d->body.get());
    impl_->world.objectsChanged();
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
    // The object has to leave the world before colliderData is trimmed below, since that frees the
    // object and the shape it points to.
    if (d->object) impl_->world.removeCollisionObject(d->object.get());
    impl_->world.objectsChanged();
    if (c.body_ && c.body_->data_) {
        // Its shape goes now; the body must not keep it in the world until the rebuild.
        BodyData& bd = *c.body_->data_;
        if (bd.body && bd.inWorld) impl_->world.removeRigidBody(bd.body.get());
        // With inWorld cleared, rebuild() won't take the body out a second time. Until then
        // d.solids or d.triggers may still name this collider; refreshBody() checks the rebuild
        // flag before it walks the solids, and rebuild() replaces both lists.
        bd.inWorld = false;
        bd.rebuild = true;
    }
    // A collider that leaves sends no exit; its pairs are forgotten.
    std::erase_if(previousPairs_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
    std::erase_if(pairs_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
    std::erase(colliders_, &c);
    std::erase(impl_->standing, &c);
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

// Agents have no id and no Bullet object, so the structure isn't marked dirty. The search keeps an
// agent that is added twice from being listed twice.
void PhysicsWorld::add(SteeringAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}
void PhysicsWorld::remove(SteeringAgent& a) { std::erase(agents_, &a); }

// -- building Bullet objects -----------------------------------------------------------------------

static RigidBody* owningBody(const Collider& c) {
    // The walk starts at the collider's own object and goes up, so the nearest registered body
    // wins: with a body nested under another, colliders below the inner one go to the inner one.
    // Unregistered bodies are passed over, and null means the collider is on its own.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->object().components())
            if (auto* b = dynamic_cast<RigidBody*>(comp.get()); b && b->registered()) return b;
    return nullptr;
}

// -- shared triangle meshes ------------------------------------------------------------------------

CollisionMesh::CollisionMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), shape_(std::make_unique<CollisionMeshShape>()) {
    CollisionMeshShape& m = *shape_;
    for (Vector3 v : vertices_) {
        // One vertex that isn't finite abandons the whole mesh: no shape is built and usable_
        // isn't set here.
        if (!v.isFinite()) return;
        m.vertices.insert(m.vertices.end(), {v.x, v.y, v.z});
    }
    // Triangles with an index out of range are left out, as a collider's own mesh does.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3)
        if (indices_[i] < vertices_.size() && indices_[i + 1] < vertices_.size() && indices_[i + 2] < vertices_.size())
            m.indices.insert(m.indices.end(), {static_cast<int>(indices_[i]), static_cast<int>(indices_[i + 1]),
                                               static_cast<int>(indices_[i + 2])});
    // With no triangle left there is nothing to build a tree from, so the shape stays null.
    if (m.indices.empty()) return;
    btIndexedMesh part;
    // Bullet keeps these pointers and copies nothing, so m.vertices and m.indices must not be
    // resized after this. The shape in turn points at m.mesh, and all of them live together in the
    // CollisionMeshShape.
    part.m_numTriangles = static_cast<int>(m.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(m.vertices.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    m.mesh.addIndexedMesh(part, PHY_INTEGER);
    m.shape = std::make_unique<btBvhTriangleMeshShape>(&m.mesh, true);
    usable_ = true;
}

CollisionMesh::~CollisionMesh() = default;

// A shared mesh on an unscaled static collider uses the mesh's own shape; such a collider can
// change to another shared mesh without leaving the world.
static bool usesSharedShape(const Collider& c) {
    // The shared shape holds unscaled vertices, so any other scale has to go through the
    // collider's own scaled copy in buildShape(). Whether the collider is static isn't tested
    // here; rebuild() checks the group itself.
    auto* mc = dynamic_cast<const MeshCollider*>(&c);
    return mc && mc->sharedMesh() && c.transform().lossyScale() == Vector3::one();
}

// Builds the collider's shape in its own object's space, scaled. False when it has no shape.
static bool buildShape(Collider& c, ColliderData& d, Log& log) {
    // Sizes use the absolute scale, centres the signed one, so a mirrored object keeps a positive
    // size but its offset changes side. With scale (-2, 1, 1), a box of size 1 and centre (1, 0,
    // 0) becomes 2 wide, centred at x = -2.
    Vector3 s = absScale(c.transform().lossyScale());
    float maxS = std::max(s.x, std::max(s.y, s.z));
    // Users go before what they use: the shape points into d.mesh, and d.borrowed points into the
    // mesh that d.held keeps alive.
    d.shape.reset();
    d.mesh.reset();
    d.borrowed = nullptr;
    d.held.reset();
    Vector3 center;
    if (usesSharedShape(c)) {
        auto& mesh = static_cast<MeshCollider&>(c).sharedMesh();
        // Holding the mesh keeps the borrowed shape alive for as long as this collider uses it,
        // even if everyone else lets go of it.
        d.held = mesh;
        d.borrowed = mesh->shape().shape.get();
        d.volume = 0;
        d.moments = {};
    } else if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        Vector3 h = Vector3::scale(absScale(box->size()), s) * 0.5f;
        // Half extents have a floor, so a box that is flat along an axis still has some thickness
        // and volume.
        h = Vector3::max(h, {1e-3f, 1e-3f, 1e-3f});
        d.shape = std::make_unique<btBoxShape>(bt(h));
        center = Vector3::scale(box->center(), c.transform().lossyScale());
        d.volume = 8 * h.x * h.y * h.z;
        // Moments are per unit of mass; rebuild() multiplies them by the collider's share of the
        // body's mass. A box of size (2, 1, 4) has h = (1, 0.5, 2), volume 8 and moments of about
        // (1.42, 1.67, 0.42).
        d.moments = Vector3{h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y} / 3.0f;
    } else if (auto* sph = dynamic_cast<SphereCollider*>(&c)) {
        // A sphere can't be stretched, so the largest axis of the scale sets its radius.
        float r = std::max(1e-3f, std::fabs(sph->radius()) * maxS);
        d.shape = std::make_unique<btSphereShape>(r);
        center = Vector3::scale(sph->center(), c.transform().lossyScale());
        d.volume = 4.18879f * r * r * r;
        d.moments = Vector3::one() * (0.4f * r * r);
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        // The scale along the axis stretches the height, and the larger of the other two the
        // radius. The height includes both caps: radius 0.5 and height 2 leave a cylinder of 1
        // between them. A height under twice the radius gives a cylinder of 0, which is a plain
        // ball.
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
        // The scale is baked into this copy of the vertices. Bullet reads both arrays in place, so
        // they may be refilled only because the old shape and mesh were dropped above.
        d.vertices.clear();
        d.indices.clear();
        for (auto p : v) {
            Vector3 q = Vector3::scale(p, c.transform().lossyScale());
            d.vertices.push_back(q.x);
            d.vertices.push_back(q.y);
            d.vertices.push_back(q.z);
        }
        // One or two indices left over at the end make no triangle and are ignored.
        for (size_t i = 0; i + 2 < ix.size(); i += 3) {
            if (ix[i] >= v.size() || ix[i + 1] >= v.size() || ix[i + 2] >= v.size()) {
                log.warningOnce("physics-mesh:" + c.object().name,
                                "physics: mesh of \"" + c.object().name +
                                    "\" has an index out of range; triangle skipped");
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
        // A mesh adds no volume, so it has no part in a body's mass, centre or inertia.
        d.volume = 0;
        d.moments = {};
    } else {
        return false;
    }
    d.center = center;
    // Cleared only on success: a collider that gave no shape stays dirty and is tried again at the
    // next rebuild.
    d.shapeDirty = false;
    return true;
}

// Works in passes that depend on each other: owners first, then each body's lists of solids and
// triggers, then the static and trigger objects, then the bodies. Bodies come last because they
// need the trigger objects to exist, so that they can be told to ignore them.
void PhysicsWorld::rebuild() {
    auto& world = impl_->world;
    // Joints refer to Bullet bodies that may be destroyed below; attachJoints() puts them back at
    // the end, on the new ones.
    detachJoints();
    // Which body each collider belongs to now.
    for (auto* c : colliders_) {
        RigidBody* owner = owningBody(*c);
        if (owner != c->body_) {
            // Both sides are affected: the old owner has a part too many in its compound, the new
            // one a part missing.
            if (c->body_ && c->body_->data_) c->body_->data_->rebuild = true;
            if (owner) owner->data_->rebuild = true;
            c->body_ = owner;
            // Marking the shape dirty also makes the pass below drop an object the collider had
            // under its former owner.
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
            // This counts for triggers too: a trigger with a dirty shape gets a new object, and
            // the body must be built again to exchange the ignore marks with it.
            if (c->data_->shapeDirty) d.rebuild = true;
        }
        // Both lists follow the order of colliders_, so a plain comparison notices a collider that
        // joined, left, was switched on or off, or turned into a trigger.
        if (solids != d.solids || triggers != d.triggers) {
            d.rebuild = true;
            d.solids = solids;
            d.triggers = triggers;
        }
    }

    // Static and trigger colliders: one Bullet object each.
    for (auto* c : colliders_) {
        ColliderData& d = *c->data_;
        // Enabled triggers and solids without a body get an object of their own. A solid on a body
        // is part of that body's compound and gets none, except a mesh, which the compound leaves
        // out: it stands as its own object in GStatic.
        bool own = c->enabled_ && (c->trigger_ || !c->body_);
        if (c->body_ && !c->trigger_ && dynamic_cast<MeshCollider*>(c)) own = c->enabled_;
        int group = !own ? 0 : c->trigger_ ? (c->body_ ? GBodyTrigger : GStaticTrigger) : GStatic;
        if (d.object && own && d.shapeDirty && group == d.group && group == GStatic && d.borrowed &&
            usesSharedShape(*c)) {
            // One shared mesh for another: the object keeps its place in the world and only its
            // shape changes, so nothing is made; the contacts it had with the old shape go.
            if (btBroadphaseProxy* proxy = d.object->getBroadphaseHandle())
                world.getPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
            // The old mesh may be freed inside this call, so the object must be given its new
            // shape before anything else uses it. The test above has just held, so the shared
            // branch is taken and it can't fail.
            buildShape(*c, d, log_);
            d.object->setCollisionShape(d.shapeUsed());
            d.object->setFriction(c->material_.friction);
            d.object->setRestitution(c->material_.bounciness);
            Pose p = colliderWorldPose(*c, d);
            d.lastPose = p;
            d.object->setWorldTransform(bt(p));
            // Bullet skips the bounds of sleeping objects, so they are refreshed by hand after the
            // move.
            world.updateSingleAabb(d.object.get());
            continue;
        }
        // The object goes before buildShape() below, which frees the shape it points to.
        if (d.object && (!own || d.shapeDirty || group != d.group)) {
            world.removeCollisionObject(d.object.get());
            d.object.reset();
        }
        if (!own) continue;
        if (d.shapeDirty && !buildShape(*c, d, log_)) continue;
        // Still here means that neither shape nor group changed, so the object is kept as it is.
        if (d.object) continue;
        // A shared mesh without a usable triangle lends a null shape even though buildShape()
        // returned true.
        if (!d.shapeUsed()) continue;
        d.object = std::make_unique<btCollisionObject>();
        d.object->setCollisionShape(d.shapeUsed());
        d.object->setUserPointer(c);
        // The index tells what the user pointer is: a Collider on these objects, a BodyData on a
        // body's own Bullet object.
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
        // On a body the pose is worked out from the body's simulated position and rotation, with
        // the collider's offset on top. For an unscaled, unrotated body at (10, 0, 0), a collider
        // 1 above it with centre (0, 0, 2) ends up at (10, 1, 2).
        if (c->body_) {
            Pose bp{c->body_->position_, c->body_->rotation_};
            Pose rel =
                physics::relativePose(c->transform(), &c->body_->transform(), c->body_->transform().lossyScale());
            p = bp * Pose{rel.p + rel.q * d.center, rel.q};
        }
        d.lastPose = p;
        d.object->setWorldTransform(bt(p));
        d.group = group;
        world.addCollisionObject(d.object.get(), group, maskFor(group));
    }
    impl_->standing.clear();
    for (auto* c : colliders_)
        if (c->data_->object) impl_->standing.push_back(c);

    for (auto* b : bodies_) {
        BodyData& d = *b->data_;
        // A body without a positive mass is handled as kinematic. refreshBody() makes the same
        // choice and must keep doing so, or it would ask for a rebuild each time.
        int group = b->kinematic_ || b->mass_ <= 0 ? GKinematic : GDynamic;
        if (!d.rebuild && group == d.group) continue;
        d.rebuild = false;
        if (d.body && d.inWorld) world.removeRigidBody(d.body.get());
        d.inWorld = false;
        // The Bullet body points at the compound, so it is destroyed first.
        d.body.reset();
        d.compound.reset();

        // Shapes, the automatic centre of mass and inertia.
        Vector3 bodyScale = b->transform().lossyScale();
        // Density is taken as even over all solids, so volume stands in for mass. Boxes of volume
        // 1 at x = 0 and volume 3 at x = 4 put the centre at x = 12 / 4 = 3.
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
        // Without any volume the centre falls back to the body's origin. A custom centre is left
        // alone, and so is a custom inertia below.
        if (!b->customCenter_) b->centerOfMass_ = totalVolume > 0 ? centroid / totalVolume : Vector3{};
        if (!b->customInertia_) {
            Vector3 I;
            float m = std::max(b->mass_, 1e-6f);
            if (totalVolume > 0) {
                for (auto* c : d.solids) {
                    ColliderData& cd = *c->data_;
                    // Each solid's own moments are turned into the body's axes, then moved to the
                    // common centre by the parallel axis rule. With the two boxes above and a mass
                    // of 4, the shares are 1 and 3 and the offsets -3 and 1, which adds 9 + 3 = 12
                    // about y and z and nothing about x. Only the diagonal is kept.
                    float mi = m * cd.volume / totalVolume;
                    float R[9];
                    physics::rotatedDiagonal(cd.local.q, cd.moments * mi, R);
                    Vector3 off = cd.local.p - b->centerOfMass_;
                    float o2 = off.sqrMagnitude();
                    I += Vector3{R[0] + mi * (o2 - off.x * off.x), R[4] + mi * (o2 - off.y * off.y),
                                 R[8] + mi * (o2 - off.z * off.z)};
                }
            } else {
                // Nothing to derive it from: this is the inertia of a solid cube of side 1.
                I = Vector3::one() * (m / 6.0f);
            }
            b->inertia_ = Vector3::max(I, Vector3::one() * 1e-6f);
        }
        b->changed();
        // Stored before the early exit, so that a body without solids isn't done again at every
        // rebuild.
        d.group = group;
        if (d.solids.empty()) continue; // moved by our own integration only

        // Always a compound, even for one shape: measured, Bullet's compound path is the faster
        // one for boxes on triangle meshes, and the centre of mass can move without a rebuild.
        btCollisionShape* shape = nullptr;
        {
            d.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(d.solids.size()));
            for (auto* c : d.solids) {
                ColliderData& cd = *c->data_;
                // Bullet puts a body's origin at its centre of mass, so children are placed
                // relative to that: with the centre at x = 3, a solid at x = 4 becomes a child at
                // x = 1.
                Pose childPose{cd.local.p - b->centerOfMass_, cd.local.q};
                d.compound->addChildShape(bt(childPose), cd.shapeUsed());
            }
            shape = d.compound.get();
        }
        bool moving = group == GDynamic;
        btRigidBody::btRigidBodyConstructionInfo info(moving ? b->mass_ : 0.0f, nullptr, shape,
                                                      moving ? bt(b->inertia_) : btVector3(0, 0, 0));
        // A Bullet body has a single material; the first solid in the list provides it.
        info.m_friction = d.solids.front()->material_.friction;
        info.m_restitution = d.solids.front()->material_.bounciness;
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        d.body = std::make_unique<btRigidBody>(info);
        d.body->setUserPointer(&d);
        d.body->setUserIndex(OwnBody);
        d.body->setActivationState(moving && b->restsWhenStill_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        restartRest(*b);
        if (!moving) d.body->setCollisionFlags(d.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        Pose com{b->position_ + b->rotation_ * b->centerOfMass_, b->rotation_};
        d.body->setWorldTransform(bt(com));
        d.body->setInterpolationWorldTransform(bt(com));
        d.body->setLinearFactor(bt(b->linearFactor()));
        d.body->setAngularFactor(bt(b->angularFactor()));
        // The new Bullet body starts at rest, so it is handed the velocities the old one was
        // moving with, as kept in the RigidBody.
        d.body->setLinearVelocity(bt(b->velocity_));
        d.body->setAngularVelocity(bt(b->angularVelocity_));
        world.addRigidBody(d.body.get(), group, maskFor(group));
        // Adding a body to the world gives it the world's gravity, so this has to come after it.
        d.body->setGravity(btVector3(0, 0, 0));
        d.inWorld = true;
        // The body was added awake and in its full group. Sleep is put back now because it edits
        // the broadphase proxy, which exists only once the body is in the world.
        if (b->asleep_) applySleep(*b);
        // Triggers on this body and the body itself never collide.
        for (auto* t : d.triggers)
            if (t->data_->object) {
                // Each object keeps its own list of what to ignore, so the mark is set on both
                // sides.
                t->data_->object->setIgnoreCollisionCheck(d.body.get(), true);
                d.body->setIgnoreCollisionCheck(t->data_->object.get(), true);
            }
    }
    attachJoints();
    // Objects may have come and gone above.
    world.objectsChanged();
    structureDirty_ = false;
}

void PhysicsWorld::applySleep(RigidBody& b) {
    BodyData* d = b.data_;
    if (!d || !d->body) return;
    btRigidBody& body = *d->body;
    const int flags = body.getCollisionFlags();
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (b.asleep_) {
        // Bullet skips a kinematic body in its integration and a sleeping one in its solver and
        // bounds: both, and it costs nothing where it stays. In no group, nothing meets it.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // The plain setter does nothing on a body marked DISABLE_DEACTIVATION; the forced one gets
        // through.
        body.forceActivationState(ISLAND_SLEEPING);
        if (proxy) {
            // The filter is consulted when a pair is made, so pairs that already exist have to be
            // cleaned out as well.
            proxy->m_collisionFilterGroup = 0;
            proxy->m_collisionFilterMask = 0;
            impl_->world.getPairCache()->cleanProxyFromPairs(proxy, impl_->world.getDispatcher());
        }
    } else {
        // A kinematic body keeps its flag when it wakes; the flag was added for sleep only on a
        // dynamic one.
        if (d->group == GDynamic) body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(d->group == GDynamic && b.restsWhenStill_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        restartRest(b);
        if (proxy) {
            proxy->m_collisionFilterGroup = d->group;
            proxy->m_collisionFilterMask = maskFor(d->group);
        }
        // Bounds weren't followed during sleep, so they are brought up to date before pairs are
        // looked for again.
        impl_->world.updateSingleAabb(&body);
    }
}

void PhysicsWorld::applyRest(RigidBody& b) {
    BodyData* d = b.data_;
    // Other bodies need nothing now: a sleeping one reads restsWhenStill_ when applySleep() wakes
    // it, and a kinematic one never deactivates.
    if (!d || !d->body || b.asleep_ || d->group != GDynamic) return;
    d->body->forceActivationState(b.restsWhenStill_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    restartRest(b);
}

// Opens a fresh window from the present pose and forgets any earlier verdict, in our fields and in
// Bullet's thresholds and timer alike.
void PhysicsWorld::restartRest(RigidBody& b) {
    b.resting_ = b.still_ = false;
    b.restSteps_ = 0;
    b.restFrom_ = b.position_;
    b.restTurn_ = b.rotation_;
    if (b.data_ && b.data_->body) {
        // Bullet's own measure (speeds under a threshold) never finds a trembling limb still:
        // ours below opens it wide once a window of steps found the body still.
        b.data_->body->setSleepingThresholds(0, 0);
        b.data_->body->setDeactivationTime(0);
    }
}

// Compares the pose at the two ends of a window and not the path between, so a body that trembles
// about one spot counts as still. So does one that creeps less than kRestDrift per window, since
// each window starts from where the last ended. The body must have a Bullet body behind it.
void PhysicsWorld::judgeRest(RigidBody& b) {
    if (++b.restSteps_ < RigidBody::kRestWindow) return;
    const bool still = (b.position_ - b.restFrom_).magnitude() < RigidBody::kRestDrift &&
                       Quaternion::angle(b.rotation_, b.restTurn_) < RigidBody::kRestTilt;
    b.restSteps_ = 0;
    b.restFrom_ = b.position_;
    b.restTurn_ = b.rotation_;
    // still_ mirrors the thresholds Bullet has now, so they are touched only when the verdict
    // changes.
    if (still == b.still_) return;
    b.still_ = still;
    // Still, Bullet counts its time to rest (every body of the island must have had it);
    // moving, it counts none and keeps the island awake.
    const btScalar wide = still ? BT_LARGE_FLOAT : 0;
    b.data_->body->setSleepingThresholds(wide, wide);
}

void PhysicsWorld::wakeFromRest(RigidBody& b) {
    if (!b.resting_) return;
    restartRest(b);
    // Active again, it wakes the bodies it is jointed to or lies against as Bullet builds its
    // islands in this very step.
    if (b.data_ && b.data_->body) b.data_->body->activate(true);
}

// Only marks the work; the Bullet objects stay as they are until rebuild() runs. An unregistered
// body has no data to mark.
void PhysicsWorld::rebuildBody(RigidBody& b) {
    if (!b.data_) return;
    b.data_->rebuild = true;
    structureDirty_ = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (!c.data_) return;
    c.data_->shapeDirty = true;
    // The owner's centre, inertia and compound all come from its colliders' shapes, so it is
    // rebuilt along with them.
    if (c.body_) rebuildBody(*c.body_);
    structureDirty_ = true;
}

// Carries a change of mass, centre or inertia into the existing Bullet body, and falls back to a
// rebuild when the group changed or the structure is dirty. In the latter case d.solids may be out
// of date and must not be walked.
void PhysicsWorld::refreshBody(RigidBody& b) {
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
        d.compound->updateChildTransform(static_cast<int>(i), bt(Pose{cd.local.p - b.centerOfMass_, cd.local.q}),
                                         false);
    }
    d.compound->recalculateLocalAabb();
    // A kinematic body keeps the zero mass it was built with.
    if (group == GDynamic) {
        d.body->setMassProps(b.mass_, bt(b.inertia_));
        d.body->updateInertiaTensor();
    }
    // Bullet's transform is that of the centre of mass, so when the centre shifts it has to be set
    // again for the body itself to stay where it is.
    Pose com{b.position_ + b.rotation_ * b.centerOfMass_, b.rotation_};
    d.body->setWorldTransform(bt(com));
    d.body->setInterpolationWorldTransform(bt(com));
}

} // namespace engine
