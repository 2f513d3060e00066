// The rider: an animated body of capsules on the bone names the ride looks up, pinned to the
// grips and pegs by IK, with a ragdoll the fall switches on: a body on each main bone, held to
// its parent bone by a cone-twist joint (spine, neck, shoulders, hips) or a hinge (elbows,
// knees) with limits about the seated pose.
#include <memory>
#include <string>

#include "content/bikemodels/BikeParts.hpp"
#include "content/bikemodels/MeshKit.hpp"
#include "content/bikemodels/RagdollParts.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeAnimation.hpp"

namespace content {

using engine::MaterialPtr;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

SceneObject* bone(engine::Scene& s, const char* name, SceneObject* parent, Vector3 at, Quaternion rotation = {}) {
    SceneObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalRotation(rotation);
    return o;
}

// A smooth ball for helmets and joints, finer than MeshKit's.
void dome(MeshKit& k, const MaterialPtr& m, Vector3 at, float radius, Vector3 scale = Vector3::one(),
          int segments = 14) {
    k.add(*engine::meshes::sphere(radius, segments, segments * 3 / 5), m, at, {}, scale);
}

// A limb segment from the bone's origin to where its child starts, narrowing toward the child,
// drawn and given a collider.
void limb(SceneObject* b, Vector3 to, float radius, const MaterialPtr& m) {
    MeshKit k;
    k.capsule(m, {0, 0, 0}, to, radius, radius * 0.85f, 10);
    k.attach(b, b->name + " mesh");
    auto* c = b->addComponent<engine::SphereCollider>();
    c->setCenter(to * 0.5f);
    c->setRadius(radius * 1.1f);
}

// The seat pose: the spine leans into the bars, more when tucked at speed; in the air the rider
// rises off the seat.
std::shared_ptr<engine::AnimatorController> riderController(float lean) {
    auto sit = std::make_shared<engine::AnimationClip>("sit", 2.0f, true);
    sit->eulerKey(" Spine", 0.0f, {lean, 0, 0})
        .eulerKey(" Spine", 1.0f, {lean + 2, 0, 0})
        .eulerKey(" Spine", 2.0f, {lean, 0, 0})
        .eulerKey(" Head", 0.0f, {-lean * 0.6f, 0, 0});
    auto tuck = std::make_shared<engine::AnimationClip>("tuck", 1.0f, true);
    tuck->eulerKey(" Spine", 0.0f, {lean + 18, 0, 0}).eulerKey(" Head", 0.0f, {-lean - 10, 0, 0});
    auto air = std::make_shared<engine::AnimationClip>("air", 1.0f, true);
    air->eulerKey(" Spine", 0.0f, {lean + 8, 0, 0})
        .eulerKey(" Head", 0.0f, {-lean * 0.6f, 0, 0})
        .positionKey(" Pelvis", 0.0f, {0, 0.16f, -0.04f});

    auto ride = std::make_shared<engine::BlendTree>();
    ride->parameter = "speed";
    ride->add(sit, 0).add(tuck, 140);

    auto c = std::make_shared<engine::AnimatorController>("rider");
    c->addFloat("speed");
    c->addFloat("right");
    c->addBool("grounded", true);
    engine::AnimatorLayer& base = c->addLayer("Base");
    base.addState("ride", ride);
    base.addState("air", air);
    base.addTransition("ride", "air").whenNot("grounded").fade(0.25f);
    base.addTransition("air", "ride").when("grounded").fade(0.2f);
    return c;
}

// The shop's helmet over the plain one, and the rider menu's three other shapes, on the head.
void helmets(engine::Scene& s, SceneObject* head, const Palette& p) {
    SceneObject* helmet = s.createObject("helmet", head);
    MeshKit h;
    dome(h, p.helmet, {0, 0.13f, 0}, 0.16f, {1, 1, 1.15f});
    h.roundedBox(p.accent, {0, 0.27f, -0.02f}, {0.04f, 0.03f, 0.2f}, 0.012f);
    h.attach(helmet, "helmet mesh")->enabled = false;
    // The rider menu's three other helmet shapes (children 1 to 3 of the head), hidden
    // until the chosen helmet asks for one: open face, full face, motocross.
    for (int shape = 1; shape <= 3; ++shape) {
        SceneObject* o = s.createObject("helmet" + std::to_string(shape), head);
        MeshKit m;
        const float r = 0.158f + 0.006f * shape;
        dome(m, p.helmet, {0, 0.13f, -0.005f}, r, {1, 1, 1.12f});
        if (shape == 1) {
            // Open face: a short peak and a flip-down visor.
            m.roundedBox(p.helmet, {0, 0.22f, 0.14f}, {0.22f, 0.02f, 0.1f}, 0.009f, Quaternion::euler(-8, 0, 0));
            dome(m, p.glass, {0, 0.13f, 0.06f}, 0.125f, {1.1f, 0.5f, 0.95f});
        } else if (shape == 2) {
            // Full face: a deep chin bar under a wide visor.
            dome(m, p.helmet, {0, 0.04f, 0.07f}, 0.11f, {1.15f, 0.6f, 0.95f});
            dome(m, p.glass, {0, 0.14f, 0.065f}, 0.125f, {1.12f, 0.45f, 0.95f});
        } else {
            // Motocross: a long peak, a jutting chin and goggles.
            m.roundedBox(p.helmet, {0, 0.24f, 0.18f}, {0.18f, 0.022f, 0.2f}, 0.01f, Quaternion::euler(-12, 0, 0));
            m.capsule(p.helmet, {0, 0.05f, 0.1f}, {0, 0.0f, 0.2f}, 0.06f, 0.04f);
            m.roundedBox(p.glass, {0, 0.14f, 0.16f}, {0.24f, 0.07f, 0.06f}, 0.025f);
        }
        m.attach(o, "helmet" + std::to_string(shape) + " mesh");
        o->setActive(false);
    }
}

// Arms reach forward and down to the grips; IK finishes the job.
void arms(engine::Scene& s, SceneObject* spine, engine::RigidBody* spineBody, const Palette& p) {
    for (int side : {-1, 1}) {
        const float x = static_cast<float>(side);
        const bool left = side < 0;
        SceneObject* upper = bone(s, left ? " L UpperArm" : " R UpperArm", spine, {0.2f * x, 0.42f, 0});
        const Vector3 elbow{0.03f * x, -0.16f, 0.22f};
        limb(upper, elbow, 0.055f, p.rider);
        engine::RigidBody* upperBody = ragdollPart(upper, 3);
        ragdollCone(upper, spineBody, elbow.normalized(), 70, 30);
        SceneObject* fore = bone(s, left ? " L ForeArm" : " R ForeArm", upper, elbow);
        const Vector3 wrist{0.0f, -0.12f, 0.23f};
        limb(fore, wrist, 0.045f, p.rider);
        ragdollPart(fore, 2);
        ragdollHinge(fore, upperBody, 70);
        SceneObject* hand = bone(s, left ? " L Hand" : " R Hand", fore, wrist);
        // A glove: gauntlet over the cuff, the palm, the fingers curled round the grip.
        MeshKit k;
        k.capsule(p.riderDark, {0, 0, 0}, wrist.normalized() * -0.05f, 0.05f, 0.047f, 8);
        k.roundedBox(p.riderDark, {0, 0, 0.04f}, {0.075f, 0.09f, 0.1f}, 0.03f);
        k.capsule(p.riderDark, {-0.032f, -0.025f, 0.085f}, {0.032f, -0.025f, 0.085f}, 0.024f, 0.024f, 10);
        k.attach(hand, hand->name + " mesh");
    }
}

// Legs: the right foot on its peg; the left one reaches for the road, as it does at a
// standstill, until IK puts it on the peg at speed.
void legs(engine::Scene& s, SceneObject* pelvis, engine::RigidBody* pelvisBody, const Palette& p) {
    for (int side : {-1, 1}) {
        const float x = static_cast<float>(side);
        const bool left = side < 0;
        SceneObject* thigh = bone(s, left ? " L Thigh" : " R Thigh", pelvis, {0.12f * x, -0.02f, 0.02f});
        const Vector3 knee = left ? Vector3{0.08f * x, -0.22f, 0.34f} : Vector3{0.05f * x, -0.1f, 0.4f};
        limb(thigh, knee, 0.075f, p.riderDark);
        engine::RigidBody* thighBody = ragdollPart(thigh, 7);
        ragdollCone(thigh, pelvisBody, knee.normalized(), 50, 15);
        SceneObject* calf = bone(s, left ? " L Calf" : " R Calf", thigh, knee);
        const Vector3 ankle = left ? Vector3{0.06f * x, -0.44f, -0.02f} : Vector3{0.02f * x, -0.38f, -0.16f};
        limb(calf, ankle, 0.06f, p.riderDark);
        ragdollPart(calf, 4);
        ragdollHinge(calf, thighBody, 70);
        SceneObject* foot = bone(s, left ? " L Foot" : " R Foot", calf, ankle);
        // A boot: its shaft up the shin, a toe and a heel.
        MeshKit k;
        k.capsule(p.seat, {0, 0, 0}, ankle.normalized() * -0.2f, 0.064f, 0.06f, 8);
        k.panel(p.seat,
                {{-0.07f, -0.075f}, {0.17f, -0.075f}, {0.19f, -0.04f}, {0.1f, 0.0f}, {0.03f, 0.05f}, {-0.06f, 0.06f}},
                0.105f, 0, 0.03f, 0.04f);
        k.attach(foot, foot->name + " mesh");
    }
}

// The thud of the fall.
engine::AudioSource* crashSound(SceneObject* player) {
    auto* crash = player->addComponent<engine::AudioSource>();
    engine::synth::NoiseBurst thud;
    thud.seconds = 0.6f;
    thud.decay = 0.3f;
    thud.lowPass = 0.25f;
    thud.volume = 0.8f;
    thud.seed = 31;
    crash->clip = engine::synth::noiseBurst(thud);
    return crash;
}

} // namespace

SceneObject* buildRider(engine::Scene& s, SceneObject* parent, SceneObject* bike, const BikeLook& look,
                        const BikeLayout& at, const Palette& p) {
    SceneObject* player = s.createObject("Player", parent);
    player->transform().setLocalPosition(at.seat);

    // The animated body; its first child is the pelvis, whose body the fall throws forward.
    SceneObject* body = s.createObject("body", player);
    const float lean = look.style == BikeStyle::Sport ? 38.0f : look.style == BikeStyle::Cruiser ? 5.0f : 22.0f;

    SceneObject* pelvis = bone(s, " Pelvis", body, {0, 0.1f, 0});
    {
        MeshKit k;
        k.roundedBox(p.riderDark, {0, 0, 0}, {0.32f, 0.18f, 0.24f}, 0.07f);
        k.attach(pelvis, "pelvis mesh");
        auto* box = pelvis->addComponent<engine::BoxCollider>();
        box->setSize({0.3f, 0.16f, 0.22f});
    }
    // The heaviest part: the fall's push lands on it and the joints share it out.
    engine::RigidBody* pelvisBody = ragdollPart(pelvis, 20);

    SceneObject* spine = bone(s, " Spine", pelvis, {0, 0.08f, 0}, Quaternion::euler(lean, 0, 0));
    {
        MeshKit k;
        // A rounded chest, shoulders, stripes down the front and sides, and the back protector's
        // hump.
        k.roundedBox(p.rider, {0, 0.26f, 0}, {0.36f, 0.44f, 0.22f}, 0.09f);
        for (float x : {-0.165f, 0.165f}) {
            dome(k, p.rider, {x, 0.42f, 0}, 0.075f, Vector3::one(), 12);
            k.roundedBox(p.accent, {x * 1.08f, 0.25f, 0}, {0.012f, 0.3f, 0.07f}, 0.005f);
        }
        k.roundedBox(p.accent, {0, 0.3f, 0.108f}, {0.12f, 0.28f, 0.012f}, 0.005f);
        k.roundedBox(p.riderDark, {0, 0.3f, -0.108f}, {0.2f, 0.32f, 0.045f}, 0.02f, Quaternion::euler(-4, 0, 0));
        k.attach(spine, "torso mesh");
        auto* box = spine->addComponent<engine::BoxCollider>();
        box->setCenter({0, 0.26f, 0});
        box->setSize({0.34f, 0.42f, 0.2f});
    }
    engine::RigidBody* spineBody = ragdollPart(spine, 15);
    ragdollCone(spine, pelvisBody, {0, 1, 0}, 30, 15);
    SceneObject* head = bone(s, " Head", spine, {0, 0.5f, 0.02f}, Quaternion::euler(-lean * 0.6f, 0, 0));
    {
        MeshKit k;
        // The neck, and a full-face helmet: shell, chin bar and visor.
        k.capsule(p.skin, {0, -0.07f, 0}, {0, 0.03f, 0}, 0.05f, 0.05f, 10);
        dome(k, p.helmet, {0, 0.12f, 0}, 0.14f, {1, 1, 1.1f});
        dome(k, p.helmet, {0, 0.035f, 0.06f}, 0.1f, {1.1f, 0.6f, 0.95f});
        dome(k, p.glass, {0, 0.125f, 0.055f}, 0.115f, {1.12f, 0.5f, 0.95f});
        k.attach(head, "head mesh");
        auto* c = head->addComponent<engine::SphereCollider>();
        c->setCenter({0, 0.12f, 0});
        c->setRadius(0.14f);
        helmets(s, head, p);
    }
    ragdollPart(head, 5);
    ragdollCone(head, spineBody, {0, 1, 0}, 40, 30);

    arms(s, spine, spineBody, p);

    legs(s, pelvis, pelvisBody, p);

    auto* animator = body->addComponent<engine::Animator>(riderController(lean));
    (void)animator;

    engine::AudioSource* crash = crashSound(player);

    auto* anim = player->addComponent<game::BikeAnimation>();
    anim->myBike.reset(bike);
    anim->player.reset(body);
    anim->crashSound = crash;
    anim->ikActive = true;
    anim->RestTime = 5;
    // What the ride end's sponsor reel pays: the 10 000 its offer promises.
    anim->rewardcoins = 10000;
    if (engine::Transform* l = bike->transform().findInDescendants("Leftfootback"))
        anim->ikPoints.leftFoot.reset(&l->object());
    if (engine::Transform* r = bike->transform().findInDescendants("Rightfootback"))
        anim->ikPoints.rightFoot.reset(&r->object());
    return player;
}

} // namespace content
