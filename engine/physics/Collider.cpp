/*
 * Carries a collider's life cycle and its changed settings into the physics world. Creation and
 * activation lead to join, deactivation and destruction to leave; both are virtual, so a derived
 * collider can enter the world its own way. The shape setters for box, sphere, capsule and mesh
 * store the new value and end in shapeChanged, which tells the world only while the collider is
 * registered. Non-finite numbers are refused before anything is stored, so the previous value
 * stays in force.
 */
#include "engine/physics/Collider.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

Transform& Collision::transform() const { return collider->transform(); }
const std::string& Collision::name() const { return collider->object().name; }
const std::string& Collision::tag() const { return collider->object().tag; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// In a destructor the virtual call runs Collider's own leave, not an override, because the derived
// part is already gone.
Collider::~Collider() {
    if (registered_ && world_) leave(*world_);
}

void Collider::join(PhysicsWorld& world) { world.add(*this); }
void Collider::leave(PhysicsWorld& world) { world.remove(*this); }

// An object created inactive is not joined here; onObjectActivated does it later.
void Collider::onCreated() {
    if (object().activeInHierarchy()) join(physics());
}
void Collider::onObjectActivated() { join(physics()); }
void Collider::onObjectDeactivated() {
    if (world_) leave(*world_);
}
void Collider::onComponentDestroy() {
    if (world_) leave(*world_);
}

void Collider::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The collider neither joins nor leaves here; the world is only marked dirty.
    if (world_) world_->markDirty();
}

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    shapeChanged();
}

void Collider::setMaterial(PhysicsMaterial m) {
    // This must come before the clamps: NaN fails every comparison and would pass through them.
    // Friction has no upper limit, while a bounciness of 1.4 becomes 1.
    if (!std::isfinite(m.friction) || !std::isfinite(m.bounciness)) {
        context().log->warningOnce("physics-material:" + object().name,
                                   "physics: a non-finite material for \"" + object().name + "\" was refused");
        return;
    }
    m.friction = m.friction < 0 ? 0 : m.friction;
    m.bounciness = m.bounciness < 0 ? 0 : (m.bounciness > 1 ? 1 : m.bounciness);
    material_ = m;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (!world_ || !registered_) return;
    world_->colliderChanged(*this);
}

static bool finiteVec(Vector3 v) { return v.isFinite(); }

static bool refuse(Collider& c, const char* what) {
    // The key holds only the object's name, so all refused shape values of one object share it.
    c.context().log->warningOnce(std::string("physics-shape:") + c.object().name,
                                 std::string("physics: a non-finite ") + what + " for \"" + c.object().name +
                                     "\" was refused");
    return false;
}

void BoxCollider::setCenter(Vector3 c) {
    if (!finiteVec(c)) return (void)refuse(*this, "centre");
    center_ = c;
    shapeChanged();
}
void BoxCollider::setSize(Vector3 s) {
    if (!finiteVec(s)) return (void)refuse(*this, "size");
    size_ = s;
    shapeChanged();
}
void SphereCollider::setCenter(Vector3 c) {
    if (!finiteVec(c)) return (void)refuse(*this, "centre");
    center_ = c;
    shapeChanged();
}
void SphereCollider::setRadius(float r) {
    if (!std::isfinite(r)) return (void)refuse(*this, "radius");
    radius_ = r;
    shapeChanged();
}
void CapsuleCollider::setCenter(Vector3 c) {
    if (!finiteVec(c)) return (void)refuse(*this, "centre");
    center_ = c;
    shapeChanged();
}
void CapsuleCollider::setRadius(float r) {
    if (!std::isfinite(r)) return (void)refuse(*this, "radius");
    radius_ = r;
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    if (!std::isfinite(h)) return (void)refuse(*this, "height");
    height_ = h;
    shapeChanged();
}
void CapsuleCollider::setDirection(Axis a) {
    direction_ = a;
    shapeChanged();
}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
    // Every vertex is checked before anything is moved, so a refusal leaves the old mesh whole.
    for (auto& v : vertices)
        if (!v.isFinite()) {
            refuse(*this, "mesh vertex");
            return;
        }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // The getters prefer shared triangles, which would otherwise hide the new ones.
    shared_.reset();
    shapeChanged();
}

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    // Null is accepted and drops the shared mesh.
    if (mesh && !mesh->usable()) {
        refuse(*this, "or empty mesh");
        return;
    }
    if (mesh == shared_) return;
    shared_ = std::move(mesh);
    if (shared_) {
        // A later null therefore leaves no triangles, until setMesh gives new ones.
        vertices_.clear();
        indices_.clear();
    }
    shapeChanged();
}

} // namespace engine
