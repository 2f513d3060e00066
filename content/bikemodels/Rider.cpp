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

// A limb segment from the bone's origin to where its child starts, drawn and given a collider.
void limb(SceneObject* b, Vector3 to, float radius, const MaterialPtr& m) {
    MeshKit k;
    const float length = to.magnitude();
    k.add(*engine::meshes::capsule(radius, length + 2 * radius, 10, 6), m, to * 0.5f,
          Quaternion::fromToRotation(Vector3::up(), to));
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
    h.ball(p.helmet, {0, 0.13f, 0}, 0.16f, {1, 1, 1.15f});
    h.box(p.accent, {0, 0.2f, -0.02f}, {0.04f, 0.04f, 0.3f});
    h.attach(helmet, "helmet mesh")->enabled = false;
    // The rider menu's three other helmet shapes (children 1 to 3 of the head), hidden
    // until the chosen helmet asks for one: open face, full face, motocross.
    for (int shape = 1; shape <= 3; ++shape) {
        SceneObject* o = s.createObject("helmet" + std::to_string(shape), head);
        MeshKit m;
        m.ball(p.helmet, {0, 0.13f, -0.005f}, 0.158f + 0.006f * shape, {1, 1, 1.12f});
        if (shape == 1) {
            m.box(p.helmet, {0, 0.22f, 0.12f}, {0.22f, 0.02f, 0.08f});
            m.box(p.glass, {0, 0.12f, 0.15f}, {0.2f, 0.06f, 0.03f});
        } else if (shape == 2) {
            m.box(p.helmet, {0, 0.03f, 0.1f}, {0.2f, 0.08f, 0.1f});
            m.box(p.glass, {0, 0.13f, 0.155f}, {0.24f, 0.09f, 0.04f});
        } else {
            m.box(p.helmet, {0, 0.24f, 0.17f}, {0.16f, 0.02f, 0.18f}, Quaternion::euler(-12, 0, 0));
            m.box(p.helmet, {0, 0.02f, 0.15f}, {0.08f, 0.07f, 0.12f});
            m.box(p.glass, {0, 0.14f, 0.16f}, {0.22f, 0.06f, 0.05f});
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
        MeshKit k;
        k.box(p.riderDark, {0, 0, 0.04f}, {0.07f, 0.09f, 0.1f});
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
        MeshKit k;
        k.box(p.seat, {0, -0.03f, 0.06f}, {0.1f, 0.08f, 0.24f});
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
        k.box(p.riderDark, {0, 0, 0}, {0.32f, 0.18f, 0.24f});
        k.attach(pelvis, "pelvis mesh");
        auto* box = pelvis->addComponent<engine::BoxCollider>();
        box->setSize({0.3f, 0.16f, 0.22f});
    }
    // The heaviest part: the fall's push lands on it and the joints share it out.
    engine::RigidBody* pelvisBody = ragdollPart(pelvis, 20);

    SceneObject* spine = bone(s, " Spine", pelvis, {0, 0.08f, 0}, Quaternion::euler(lean, 0, 0));
    {
        MeshKit k;
        k.box(p.rider, {0, 0.26f, 0}, {0.36f, 0.44f, 0.22f});
        k.box(p.accent, {0, 0.3f, 0.112f}, {0.12f, 0.3f, 0.01f});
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
        k.rod(p.skin, {0, -0.06f, 0}, {0, 0.04f, 0}, 0.05f);
        k.ball(p.helmet, {0, 0.12f, 0}, 0.14f, {1, 1, 1.1f});
        k.box(p.glass, {0, 0.11f, 0.12f}, {0.2f, 0.07f, 0.06f});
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
