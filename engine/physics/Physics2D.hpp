#pragma once
// Bodies, colliders and joints for the two-dimensional scenes: the X-Y plane, rotation about Z.
// They share the 3D world's step; poses go back to the transforms after it (z is kept).
#include <cstdint>
#include <string>

#include "engine/core/Quaternion.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class PhysicsWorld;
class Body2D;
class Collider2D;
struct World2D;

// What a behaviour learns about a 2D contact, seen from its own side.
struct Collision2D {
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* otherCollider = nullptr; // ours, of the pair
    Body2D* rigidbody = nullptr;         // the other's body, nullptr for a static collider
    Vector2 point;                       // where they first touched (begin only)
    Vector2 normal;                      // points from the other collider towards ours
    Vector2 relativeVelocity;            // the other's velocity minus ours, before the solver

    SceneObject& object() const;
    const std::string& name() const;
    const std::string& tag() const;
};

// Behaviours that want the 2D world's contacts take this on beside Behaviour. The calls come after
// the step, to the behaviours on the collider's object and on its body's object, once per pair of
// colliders that begins or ends touching. A collider that leaves the world ends its contacts
// without a call.
class ContactHandler2D {
public:
    virtual ~ContactHandler2D() = default;
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}
};

// A kinematic body goes where its transform is put, within each step and at the speed of the
// move (what it holds or pushes feels that speed); its own velocity is that of the last move.
enum class BodyType2D { Dynamic, Kinematic, Static };

class Body2D : public Component {
public:
    ~Body2D() override;

    float mass() const { return mass_; }
    void setMass(float kg);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    BodyType2D bodyType() const { return type_; }
    void setBodyType(BodyType2D t);
    Vector2 velocity() const;
    void setVelocity(Vector2 v);
    float angularVelocity() const; // degrees per second
    void setAngularVelocity(float degPerSecond);
    Vector2 position() const;
    float rotation() const; // degrees
    void addForce(Vector2 f, bool impulse = false);
    void addTorque(float t, bool impulse = false);

    void onCreated() override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onComponentDestroy() override;

private:
    friend struct World2D;
    bool accept(Vector2 v, const char* what) const;
    float mass_ = 1.0f, gravityScale_ = 1.0f;
    BodyType2D type_ = BodyType2D::Dynamic;
    Vector2 pendingVelocity_;
    float pendingAngular_ = 0;
    bool velocitySet_ = false, angularSet_ = false;
    void* body_ = nullptr; // the library's body
    World2D* world_ = nullptr;
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;
    Body2D* ownerBody() const { return attached_; }
    Vector2 offset;
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;
    // Shape fields are read when the collider joins; call refresh() after changing them.
    void refresh();

    void onCreated() override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onComponentDestroy() override;

protected:
    Collider2D() = default;

private:
    friend struct World2D;
    friend class Body2D;
    void* fixture_ = nullptr;
    void* ownBody_ = nullptr; // a static body of its own when no Body2D is above it
    Body2D* attached_ = nullptr;
    World2D* world_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
};

class CircleShape2D : public Collider2D {
public:
    float radius = 0.5f;
};

class Joint2D : public Component {
public:
    ~Joint2D() override;
    Body2D* connectedBody = nullptr; // nullptr: fixed to the world at connectedAnchor
    Vector2 anchor;                  // in this body's space
    Vector2 connectedAnchor;         // in the connected body's space (or the world's)
    bool enableCollision = false;
    bool isConnected() const { return joint_ != nullptr; }

    void onCreated() override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onComponentDestroy() override;

protected:
    Joint2D() = default;

private:
    friend struct World2D;
    friend class Body2D;
    friend class Hinge2D;
    void* joint_ = nullptr;
    World2D* world_ = nullptr;
    bool broken_ = false; // a body it held is gone; it stays loose
};

class SpringJoint2D : public Joint2D {
public:
    float distance = 1.0f;
    bool autoConfigureDistance = true; // take the distance the anchors have when it connects
    float frequency = 1.0f;            // Hz
    float dampingRatio = 0.0f;
};

class Hinge2D : public Joint2D {
public:
    // Take `connectedAnchor` where `anchor` lies when it connects; off, the bodies are pulled
    // together until the two anchors meet.
    bool autoConfigureConnectedAnchor = true;
    bool useMotor = false;
    float motorSpeed = 0; // degrees per second
    float maxMotorTorque = 10000;
    bool useLimits = false;
    float lowerAngle = 0, upperAngle = 359; // degrees
    float jointAngle() const;
};

} // namespace engine
