// The bicycle: one rigid body on two wheel colliders, its weight low under the wheels so that it
// rights itself, and a visible frame that pivots about the rear axle for the wheelie. The front
// wheel rides in the fork (it lifts with the frame), the rear one on its collider.
#include <cmath>

#include "content/bicycle/Bicycle.hpp"
#include "content/bikemodels/MeshKit.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bicycle/bicycle_code.hpp"
#include "game/bicycle/pedalControls.hpp"

namespace content::bicycle {

using namespace engine;

namespace {

// The layout in the root's space: the origin is at axle height, +Z forward, ground at -kRadius.
constexpr float kRadius = 0.34f;
constexpr Vector3 kRearAxle{0, 0, -0.52f};
constexpr Vector3 kFrontAxle{0, 0, 0.52f};
constexpr Vector3 kBottomBracket{0, -0.04f, -0.1f};
constexpr Vector3 kSeatTop{0, 0.56f, -0.27f};
constexpr Vector3 kHeadTop{0, 0.62f, 0.46f};
constexpr Vector3 kHeadBottom{0, 0.42f, 0.49f};
constexpr float kMass = 400;

struct Paint {
    MaterialPtr frame, accent, tyre, rim, metal, seat, dark;
};

Paint paintFor(bool swingArm) {
    Paint p;
    p.frame = makeMaterial("bicycleframe", swingArm ? Color::rgb8(40, 170, 90) : Color::rgb8(220, 60, 45));
    p.accent = makeMaterial("bicycleaccent", Color::rgb8(245, 245, 245));
    p.tyre = makeMaterial("bicycletyre", Color::rgb8(25, 25, 27));
    p.rim = makeMaterial("bicyclerim", Color::rgb8(190, 192, 198));
    p.metal = makeMaterial("bicyclemetal", Color::rgb8(120, 122, 128));
    p.seat = makeMaterial("bicycleseat", Color::rgb8(30, 30, 30));
    p.dark = makeMaterial("bicycledark", Color::rgb8(55, 55, 60));
    return p;
}

SceneObject* node(Scene& s, const char* name, SceneObject* parent, Vector3 local) {
    SceneObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(local);
    return o;
}

// A spoked wheel about its own X axis: a knobbly tyre round a box-section rim, laced to the hub.
void wheel(SceneObject* o, const Paint& p) {
    MeshKit k;
    constexpr float knob = 0.008f;
    k.torus(p.tyre, {0, 0, 0}, kRadius - 0.026f, 0.026f - knob * 0.5f, 40, 12);
    constexpr int knobs = 30;
    for (int i = 0; i < knobs; ++i) {
        const Quaternion q = Quaternion::euler(i * 360.0f / knobs, 0, 0);
        const float across = i % 2 ? 0.012f : -0.012f;
        k.box(p.tyre, Vector3{across, 0, 0} + q * Vector3{0, kRadius - knob * 0.5f - 0.002f, 0},
              {0.022f, knob + 0.004f, 0.02f}, q);
    }
    k.lathe(p.rim, {0, 0, 0}, {},
            {{-0.013f, kRadius - 0.045f},
             {0.013f, kRadius - 0.045f},
             {0.009f, kRadius - 0.062f},
             {-0.009f, kRadius - 0.062f}},
            40, true, 30);
    k.lathe(p.metal, {0, 0, 0}, {},
            {{-0.05f, 0.008f}, {-0.05f, 0.025f}, {-0.035f, 0.03f}, {0.035f, 0.03f}, {0.05f, 0.025f}, {0.05f, 0.008f}},
            14, true, 30);
    constexpr int spokes = 16;
    for (int i = 0; i < spokes; ++i) {
        const float a = 360.0f * i / spokes;
        const float side = i % 2 ? 0.035f : -0.035f;
        const Vector3 hub = Vector3{side, 0, 0} + Quaternion::euler(a, 0, 0) * Vector3{0, 0.028f, 0};
        const Vector3 rim = Quaternion::euler(a + (i % 4 < 2 ? 14.0f : -14.0f), 0, 0) * Vector3{0, kRadius - 0.06f, 0};
        k.tube(p.rim, {hub, rim}, 0.0035f, 4, 0);
    }
    k.attach(o, o->name + " mesh");
}

WheelCollider* wheelCollider(SceneObject* o) {
    auto* w = o->addComponent<WheelCollider>();
    w->radius = kRadius;
    w->mass = 8;
    w->suspensionDistance = 0.15f;
    w->suspensionSpring = {40000, 5000, 0.3f};
    w->forceAppPointDistance = 0.1f;
    // Knobbly tyres: a sprint at full push does not spin the rear wheel.
    w->forwardFriction = {0.4f, 1.6f, 0.8f, 1.2f, 1.0f};
    w->sidewaysFriction = {0.2f, 1.1f, 0.5f, 0.8f, 1.0f};
    w->wheelDampingRate = 0.5f;
    return w;
}

// The frame tubes, in the frame pivot's space (the pivot sits at the rear axle).
void frameTubes(MeshKit& k, const Paint& p, bool swingArm) {
    auto f = [](Vector3 v) { return v - kRearAxle; };
    const float tube = 0.022f;
    k.rod(p.frame, f(kSeatTop + Vector3{0, -0.06f, 0}), f(kHeadTop + Vector3{0, -0.04f, 0}), tube); // top tube
    k.rod(p.frame, f(kBottomBracket), f(kHeadBottom), tube * 1.2f);                                 // down tube
    k.rod(p.frame, f(kBottomBracket), f(kSeatTop + Vector3{0, -0.04f, 0}), tube);                   // seat tube
    k.rod(p.frame, f(kHeadBottom), f(kHeadTop), tube * 1.3f);                                       // head tube
    if (!swingArm) {
        for (float x : {-0.05f, 0.05f}) {
            k.rod(p.frame, f(kBottomBracket + Vector3{x, 0, 0}), f(kRearAxle + Vector3{x, 0, 0}),
                  0.013f); // chain stays
            k.rod(p.frame, f(kSeatTop + Vector3{x * 0.5f, -0.1f, 0}), f(kRearAxle + Vector3{x, 0, 0}),
                  0.012f); // seat stays
        }
    } else {
        // The shock from the top tube down to the swing arm.
        k.rod(p.dark, f(kSeatTop + Vector3{0, -0.12f, 0.2f}), f(kBottomBracket + Vector3{0, 0.12f, -0.18f}), 0.025f);
        k.rod(p.accent, f(kSeatTop + Vector3{0, -0.16f, 0.14f}), f(kBottomBracket + Vector3{0, 0.16f, -0.13f}), 0.012f);
    }
    // Seat post and saddle.
    k.rod(p.metal, f(kSeatTop + Vector3{0, -0.06f, 0}), f(kSeatTop), 0.014f);
    // A saddle: wide at the back, a narrow nose, the top gently dished.
    {
        const Vector3 at = f(kSeatTop);
        k.panel(p.seat,
                {{at.z + 0.15f, at.y + 0.02f},
                 {at.z + 0.14f, at.y + 0.045f},
                 {at.z - 0.02f, at.y + 0.04f},
                 {at.z - 0.1f, at.y + 0.055f},
                 {at.z - 0.11f, at.y + 0.0f}},
                0.12f, at.x, 0.03f, 0.02f);
        k.roundedBox(p.accent, at + Vector3{0, 0.052f, -0.06f}, {0.1f, 0.008f, 0.06f}, 0.004f);
    }
    // Chain, from the chainring to the rear sprocket.
    for (float y : {0.1f, -0.1f})
        k.rod(p.metal, f(kBottomBracket + Vector3{0.06f, y, 0}), f(kRearAxle + Vector3{0.06f, y * 0.45f, 0}), 0.005f,
              4);
    k.disc(p.metal, f(kRearAxle + Vector3{0.06f, 0, 0}), 0.045f, 0.01f, 14);
}

// Handlebar and fork, in the bar's own space (at the head tube's top).
void barAndFork(Scene& s, SceneObject* bar, const Paint& p) {
    MeshKit k;
    const Vector3 axle = kFrontAxle - kHeadTop;
    k.rod(p.metal, {0, 0, 0}, {0, 0.12f, -0.04f}, 0.016f);                               // stem riser
    k.rod(p.dark, {-0.32f, 0.14f, -0.06f}, {0.32f, 0.14f, -0.06f}, 0.013f);              // bar
    k.capsule(p.seat, {-0.32f, 0.14f, -0.06f}, {-0.22f, 0.14f, -0.06f}, 0.019f, 0.018f); // grips
    k.capsule(p.seat, {0.32f, 0.14f, -0.06f}, {0.22f, 0.14f, -0.06f}, 0.019f, 0.018f);
    for (float x : {-0.055f, 0.055f}) {
        k.rod(p.metal, {x, -0.04f, 0}, {x, axle.y + 0.22f, axle.z * 0.6f}, 0.02f); // stanchions
    }
    k.roundedBox(p.frame, {0, -0.04f, 0}, {0.16f, 0.04f, 0.06f}, 0.015f); // crown
    k.attach(bar, "handlebar mesh");
    SceneObject* lower = node(s, "fullSusp_forge", bar, {0, axle.y + 0.16f, axle.z * 0.8f});
    MeshKit legs;
    for (float x : {-0.055f, 0.055f}) legs.rod(p.dark, {x, 0.1f, 0}, {x, -0.16f, axle.z * 0.2f}, 0.024f);
    legs.attach(lower, "fork legs mesh");
    node(s, "grip_l", bar, {-0.27f, 0.14f, -0.06f});
    node(s, "grip_r", bar, {0.27f, 0.14f, -0.06f});
}

// Cranks and pedals about the bottom bracket; the assembly turns as the rider pedals.
SceneObject* pedals(Scene& s, SceneObject* frame, const Paint& p) {
    SceneObject* assembly = node(s, "bicycle_pedals", frame, kBottomBracket - kRearAxle);
    MeshKit k;
    k.lathe(p.metal, {0.07f, 0, 0}, {}, {{-0.004f, 0.1f}, {0.004f, 0.1f}, {0.004f, 0.02f}, {-0.004f, 0.02f}}, 32, true);
    k.rod(p.metal, {-0.08f, 0, 0}, {0.08f, 0, 0}, 0.015f, 8);
    k.rod(p.metal, {0.08f, 0, 0}, {0.08f, -0.17f, 0}, 0.012f, 6);
    k.rod(p.metal, {-0.08f, 0, 0}, {-0.08f, 0.17f, 0}, 0.012f, 6);
    k.attach(assembly, "cranks mesh");
    for (int side : {-1, 1}) {
        SceneObject* pedal = node(s, side > 0 ? "pedal_r" : "pedal_l", assembly, {0.12f * side, -0.17f * side, 0});
        MeshKit m;
        m.box(p.dark, {0, 0, 0}, {0.09f, 0.02f, 0.1f});
        m.attach(pedal, pedal->name + " mesh");
    }
    return assembly;
}

} // namespace

SceneObject* buildBicycle(Scene& s, bool swingArm) {
    const Paint paint = paintFor(swingArm);
    SceneObject* bike = s.createObject("rigid_bike");
    auto* rb = bike->addComponent<RigidBody>();
    rb->setMass(kMass);
    // Heavy to pitch, light to turn: flips need many pushes, a 180 needs a few.
    rb->setInertiaTensor({15000, 120, 260});
    auto* box = bike->addComponent<BoxCollider>();
    box->setCenter({0, 0.22f, -0.02f});
    box->setSize({0.26f, 0.64f, 1.04f});
    box->setMaterial({0.3f, 0.0f});

    SceneObject* com = node(s, "CoM", bike, {0, -0.6f, 0});
    SceneObject* rearColl = node(s, "coll_rear_wheel", bike, kRearAxle);
    SceneObject* frontColl = node(s, "coll_front_wheel", bike, kFrontAxle);
    auto* rear = wheelCollider(rearColl);
    auto* front = wheelCollider(frontColl);
    SceneObject* rearWheel = node(s, "rear_wheel", rearColl, {0, 0, 0});
    wheel(rearWheel, paint);

    SceneObject* frame = node(s, "bicycle_frame", bike, kRearAxle);
    MeshKit tubes;
    frameTubes(tubes, paint, swingArm);
    tubes.attach(frame, "frame mesh");

    SceneObject* bar = node(s, "handlebar", frame, kHeadTop - kRearAxle);
    barAndFork(s, bar, paint);
    SceneObject* holder = node(s, "etupaikka", bar, kFrontAxle - kHeadTop);
    SceneObject* frontWheel = node(s, "front_wheel", holder, {0, 0, 0});
    wheel(frontWheel, paint);

    SceneObject* swing = nullptr;
    if (swingArm) {
        swing = node(s, "swingarm", frame, kBottomBracket - kRearAxle + Vector3{0, 0.08f, 0});
        MeshKit arm;
        const Vector3 axle = kRearAxle - (kBottomBracket + Vector3{0, 0.08f, 0});
        for (float x : {-0.05f, 0.05f}) arm.rod(paint.frame, {x, 0, 0}, {x, axle.y, axle.z}, 0.02f);
        arm.rod(paint.frame, {-0.05f, 0, 0}, {0.05f, 0, 0}, 0.03f);
        arm.attach(swing, "swingarm mesh");
    }

    SceneObject* cranks = pedals(s, frame, paint);
    auto* pc = cranks->addComponent<game::pedalControls>();
    pc->pedalLeft = cranks->transform().find("pedal_l");
    pc->pedalRight = cranks->transform().find("pedal_r");
    pc->CoM = &com->transform();
    pc->stuntBike = &bike->transform();

    auto* c = bike->addComponent<game::bicycle_code>();
    c->coll_frontWheel = front;
    c->coll_rearWheel = rear;
    c->meshFrontWheel = &frontWheel->transform();
    c->meshRearWheel = &rearWheel->transform();
    c->CoM = &com->transform();
    c->normalCoM = -0.6f;
    c->rearPendulumn = swing ? &swing->transform() : nullptr;
    c->steeringWheel = &bar->transform();
    c->mainparenttii = &frame->transform();
    c->frontBrakePower = 100;
    c->LegsPower = 10;
    c->airRes = 6;

    SceneObject* rider = buildBicycleRider(s, frame, bike);
    pc->veloMan = &rider->transform();
    return bike;
}

} // namespace content::bicycle
