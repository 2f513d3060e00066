#pragma once
// Small scenes for the physics tests: a ground slab, boxes, a two-wheeled bike.
#include "engine/app/Harness.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"

namespace engine::testing {

// A static slab whose top face is at y = 0.
inline SceneObject* ground(Scene& s, float halfSize = 50, PhysicsMaterial m = {}) {
    SceneObject* g = s.createObject("ground");
    g->tag = "street";
    g->transform().setPosition({0, -0.5f, 0});
    auto* c = g->addComponent<BoxCollider>();
    c->setSize({halfSize * 2, 1, halfSize * 2});
    c->setMaterial(m);
    return g;
}

inline RigidBody* box(Scene& s, const char* name, Vector3 pos, Vector3 size = {1, 1, 1}, float mass = 1,
                      PhysicsMaterial m = {}) {
    SceneObject* o = s.createObject(name);
    o->transform().setPosition(pos);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setMaterial(m);
    auto* rb = o->addComponent<RigidBody>();
    rb->setMass(mass);
    return rb;
}

struct BikeRig {
    float mass = 1000;
    float spring = 350000, damper = 45000, target = 0.9f, distance = 0.5f;
    float radius = 0.3f, wheelMass = 1000;
    float wheelBase = 1.4f;
    float height = 0.8f; // of the wheel colliders' centres above the ground at the start
};

// A body on two wheel colliders in its own centre plane, held upright as the bikes are: it
// rides along Z, and may only rise, fall and pitch.
inline RigidBody* bike(Scene& s, const BikeRig& b, const char* name = "mopo") {
    Scene::BuildScope scope(s);
    SceneObject* root = s.createObject(name);
    root->transform().setPosition({0, b.height, 0});
    auto* body = root->addComponent<BoxCollider>();
    body->setSize({0.3f, 0.4f, b.wheelBase});
    body->setCenter({0, 0.5f, 0});
    auto* rb = root->addComponent<RigidBody>();
    rb->setMass(b.mass);
    rb->setCenterOfMass({0, 0, 0});
    rb->setConstraints(BodyLocks::FreezePositionX | BodyLocks::FreezeRotationY | BodyLocks::FreezeRotationZ);
    const char* names[2] = {"WheelFrontWheelCollider", "WheelBackWheelCollider"};
    float zs[2] = {b.wheelBase / 2, -b.wheelBase / 2};
    for (int i = 0; i < 2; ++i) {
        SceneObject* w = s.createObject(names[i], root);
        w->transform().setLocalPosition({0, 0, zs[i]});
        auto* wc = w->addComponent<WheelCollider>();
        wc->radius = b.radius;
        wc->mass = b.wheelMass;
        wc->suspensionDistance = b.distance;
        wc->suspensionSpring = {b.spring, b.damper, b.target};
    }
    return rb;
}

inline WheelCollider* wheel(Harness& h, const char* name) { return h.component<WheelCollider>(name); }

// A rig on a wide slab, settled on its springs for two seconds: where the driving and braking
// tests start.
struct SettledBike {
    explicit SettledBike(const BikeRig& rig = {})
        : h([rig](Scene& s) {
              ground(s, 200);
              bike(s, rig);
          }) {
        h.fixedSteps(100);
    }
    Harness h;
    RigidBody& body() { return *h.component<RigidBody>("mopo"); }
    WheelCollider& front() { return *wheel(h, "WheelFrontWheelCollider"); }
    WheelCollider& rear() { return *wheel(h, "WheelBackWheelCollider"); }
};

// A body of `mass` kg on light wheels (spin inertia 0.9 kg m^2, small beside the body).
inline BikeRig lightWheels(float mass) {
    BikeRig rig;
    rig.mass = mass;
    rig.wheelMass = 20;
    return rig;
}

// Compression of a wheel's suspension from where it draws its wheel.
inline float compression(const WheelCollider& w) {
    Vector3 p;
    Quaternion q;
    w.getWorldPose(p, q);
    Vector3 centre = w.transform().transformPoint(w.center);
    return w.suspensionDistance - Vector3::dot(centre - p, w.transform().up());
}

} // namespace engine::testing
