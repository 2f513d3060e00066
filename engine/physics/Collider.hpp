#pragma once
// Colliders give an object its shape in the physics world. Those on an object with a RigidBody,
// or below it, form that body's shape; the others are static. Triggers report overlaps and do not
// push.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class PhysicsWorld;
struct ColliderData;
struct CollisionMeshShape;

// Triangles that many mesh colliders share (every road tile of one kind): their physics shape
// is made once, here, so a collider given them (a parked tile placed again as another kind)
// builds nothing. A collider whose object is scaled makes its own shape from them as before.
class CollisionMesh {
public:
    // Vertices in the colliders' local space, three indices per triangle.
    CollisionMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    // False when a vertex is not finite or no triangle is whole: colliders refuse it.
    bool usable() const { return usable_; }
    // The physics world's own view of the shape.
    const CollisionMeshShape& shape() const { return *shape_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
    bool usable_ = false;
    std::unique_ptr<CollisionMeshShape> shape_;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(PhysicsMaterial m);

    // The body this collider belongs to; nullptr while it is static or not in the world.
    RigidBody* ownerBody() const { return body_; }
    // True once the world holds it: created, active and enabled.
    bool registered() const { return registered_; }

    void onCreated() override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onComponentDestroy() override;

protected:
    Collider() = default;
    // A shape parameter changed: the world rebuilds the shape before the next step.
    void shapeChanged();
    // Wheels take part in the world differently; they join and leave through these.
    virtual void join(PhysicsWorld& world);
    virtual void leave(PhysicsWorld& world);

private:
    friend class PhysicsWorld;
    bool enabled_ = true;
    bool trigger_ = false;
    PhysicsMaterial material_;
    bool registered_ = false;
    std::uint64_t id_ = 0;
    RigidBody* body_ = nullptr;
    ColliderData* data_ = nullptr;
    std::uint64_t chainHash_ = 0; // the parents it had when the world last looked
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; }
    void setCenter(Vector3 c);
    void setSize(Vector3 s);

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    void setCenter(Vector3 c);
    void setRadius(float r);

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; } // end to end, caps included
    Axis direction() const { return direction_; }
    void setCenter(Vector3 c);
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(Axis a);

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Y;
};

// A triangle mesh for static scenery (tracks, ramps); it never moves with a dynamic body.
class MeshCollider : public Collider {
public:
    // Vertices in the object's local space, three indices per triangle.
    void setMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    // Shared triangles instead of its own; giving it other shared ones later swaps the shape in
    // place (nothing is made or taken out of the world).
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::vector<Vector3>& vertices() const { return shared_ ? shared_->vertices() : vertices_; }
    const std::vector<std::uint32_t>& indices() const { return shared_ ? shared_->indices() : indices_; }
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return shared_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::shared_ptr<const CollisionMesh> shared_;
};

} // namespace engine
