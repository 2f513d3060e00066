// The bicycle's rider, in the motorbike rider's build (capsule limbs, boxed torso, the helmet
// and visor) on the bone paths the bicycle rider's animation and ragdoll use.
#include <memory>

#include "content/bicycle/Bicycle.hpp"
#include "content/bikemodels/MeshKit.hpp"
#include "content/bikemodels/RagdollParts.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bicycle/biker_logic_mecanim.hpp"

namespace content::bicycle {

using namespace engine;

namespace {

// Where the rider sits, in the frame pivot's space.
constexpr Vector3 kSeat{0, 0.6f, 0.25f};
// Degrees of forward pitch at the spine. The built figure and the clips share it, so a stunt that
// ends on this value hands back to the riding pose without a jump.
constexpr float kSpineLean = 45;

struct RiderPaint {
    MaterialPtr suit = makeMaterial("ridersuit", Color::rgb8(40, 110, 200));
    MaterialPtr dark = makeMaterial("riderdark", Color::rgb8(35, 35, 42));
    MaterialPtr skin = makeMaterial("riderskin", Color::rgb8(225, 180, 150));
    MaterialPtr helmet = makeMaterial("riderhelmet", Color::rgb8(250, 200, 40));
    MaterialPtr visor = makeMaterial("ridervisor", Color(0.2f, 0.25f, 0.3f, 1));
    MaterialPtr shoe = makeMaterial("ridershoe", Color::rgb8(240, 240, 240));
};

// Position and angles are local to the parent, so a bone's offset turns with the bones above it.
// The chest's 0.2 along a spine leaning 45 degrees comes out as about 0.14 up and 0.14 forward.
SceneObject* bone(Scene& s, const char* name, SceneObject* parent, Vector3 at, Vector3 euler = {}) {
    SceneObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles(euler);
    return o;
}

// Draws a tapering capsule from the bone's own origin to `to`, which callers also use as the next
// bone's position, so the limb ends exactly at the joint.
void limb(SceneObject* b, Vector3 to, float radius, const MaterialPtr& m, bool collider) {
    MeshKit k;
    k.capsule(m, {0, 0, 0}, to, radius, radius * 0.85f, 12);
    k.attach(b, b->name + " mesh");
    if (!collider) return;
    auto* c = b->addComponent<SphereCollider>();
    // A single sphere at the limb's middle stands in for the whole length. On the forearm, about
    // 0.25 long, it has a radius of 0.046, so the ends near elbow and wrist stay uncovered.
    c->setCenter(to * 0.5f);
    c->setRadius(radius * 1.15f);
}

// root/Hips/... under `root`. The ragdoll's figure has colliders and, as the motorbike rider,
// a kinematic body on each main bone held to its parent bone's by a joint (masses as his).
SceneObject* figure(Scene& s, SceneObject* root, bool ragdoll) {
    const bool colliders = ragdoll;
    const RiderPaint p;
    // The height 0.06 is also the resting height in the clips' Hips position keys; change one and
    // the rider will jump when a stunt starts or ends.
    SceneObject* hips = bone(s, "Hips", root, {0, 0.06f, 0});
    {
        MeshKit k;
        k.roundedBox(p.dark, {0, 0, 0}, {0.3f, 0.16f, 0.22f}, 0.065f);
        k.attach(hips, "hips mesh");
        if (colliders) hips->addComponent<BoxCollider>()->setSize({0.3f, 0.16f, 0.22f});
    }
    // Bodies are made from the hips outwards, because each joint below needs its parent's body to
    // exist already. The masses add up to 72: hips 20, chest 15, head 5, each arm 3 and 2, each
    // leg 7 and 4.
    RigidBody* hipsBody = ragdoll ? ragdollPart(hips, 20) : nullptr;
    SceneObject* spine = bone(s, "Spine", hips, {0, 0.07f, 0}, {kSpineLean, 0, 0});
    SceneObject* chest = bone(s, "Chest", spine, {0, 0.2f, 0});
    {
        MeshKit k;
        k.roundedBox(p.suit, {0, -0.06f, 0}, {0.34f, 0.42f, 0.2f}, 0.085f);
        k.roundedBox(p.helmet, {0, -0.02f, 0.098f}, {0.08f, 0.3f, 0.012f}, 0.005f);
        for (float x : {-0.155f, 0.155f}) k.add(*meshes::sphere(0.07f, 12, 7), p.suit, {x, 0.1f, 0});
        k.attach(chest, "chest mesh");
        if (colliders) {
            auto* box = chest->addComponent<BoxCollider>();
            box->setCenter({0, -0.06f, 0});
            box->setSize({0.32f, 0.4f, 0.18f});
        }
    }
    // Declared outside the branch because the head and both upper arms are jointed to it further
    // down. It stays null for the riding figure, which never reaches those calls.
    RigidBody* chestBody = nullptr;
    if (ragdoll) {
        chestBody = ragdollPart(chest, 15);
        // The Spine bone has no body of its own, so the chest is held directly to the hips; the
        // head likewise skips the neck and is held to the chest.
        ragdollCone(chest, hipsBody, {0, 1, 0}, 30, 15);
    }
    // The neck takes back 0.7 of the lean, 31.5 of the 45 degrees, which leaves the head pitched
    // 13.5 degrees down, towards the road ahead.
    SceneObject* neck = bone(s, "Neck", chest, {0, 0.16f, 0.01f}, {-kSpineLean * 0.7f, 0, 0});
    SceneObject* head = bone(s, "Head", neck, {0, 0.07f, 0});
    {
        MeshKit k;
        // A vented cycling helmet over sunglasses.
        k.capsule(p.skin, {0, -0.08f, 0}, {0, 0.03f, 0}, 0.045f, 0.045f, 10);
        k.add(*meshes::sphere(0.13f, 20, 12), p.helmet, {0, 0.1f, -0.01f}, {}, {1, 0.95f, 1.15f});
        k.add(*meshes::sphere(0.1f, 16, 10), p.skin, {0, 0.05f, 0.035f}, {}, {0.95f, 1.0f, 0.95f});
        k.roundedBox(p.visor, {0, 0.075f, 0.115f}, {0.17f, 0.045f, 0.04f}, 0.015f);
        for (float x : {-0.045f, 0.0f, 0.045f})
            k.roundedBox(p.dark, {x, 0.215f, -0.02f}, {0.018f, 0.025f, 0.2f}, 0.008f);
        k.attach(head, "head mesh");
        if (colliders) {
            auto* c = head->addComponent<SphereCollider>();
            c->setCenter({0, 0.1f, 0});
            c->setRadius(0.13f);
        }
    }
    if (ragdoll) {
        ragdollPart(head, 5);
        ragdollCone(head, chestBody, {0, 1, 0}, 40, 30);
    }
    // Both sides come from one body of code: side is -1 for left and 1 for right, and multiplying
    // the sideways offsets by x mirrors them.
    for (int side : {-1, 1}) {
        const float x = static_cast<float>(side);
        const bool left = side < 0;
        SceneObject* shoulder = bone(s, left ? "lShoulder" : "rShoulder", chest, {0.17f * x, 0.1f, 0});
        SceneObject* arm = bone(s, left ? "lArm" : "rArm", shoulder, {0.02f * x, 0, 0});
        // Given in the arm's space, which inherits the spine's lean. At 45 degrees this offset
        // becomes about 0.24 down and 0.13 forward, so the upper arm hangs from the shoulder
        // instead of pointing ahead.
        const Vector3 elbow{0.02f * x, -0.08f, 0.26f};
        limb(arm, elbow, 0.05f, p.suit, colliders);
        SceneObject* fore = bone(s, left ? "lForearm" : "rForearm", arm, elbow);
        const Vector3 wrist{0.0f, -0.12f, 0.22f};
        limb(fore, wrist, 0.04f, p.suit, colliders);
        if (ragdoll) {
            RigidBody* armBody = ragdollPart(arm, 3);
            // The direction from shoulder to elbow serves as the joint's axis, so it follows the
            // limb if the elbow is moved.
            ragdollCone(arm, chestBody, elbow.normalized(), 70, 30);
            ragdollPart(fore, 2);
            ragdollHinge(fore, armBody, 70);
        }
        // Hands and feet carry a mesh but no body or collider, so in the ragdoll they simply move
        // with the forearm and calf.
        SceneObject* hand = bone(s, left ? "lHand" : "rHand", fore, wrist);
        MeshKit k;
        k.roundedBox(p.dark, {0, 0, 0.03f}, {0.06f, 0.08f, 0.09f}, 0.025f);
        k.capsule(p.dark, {-0.028f, -0.022f, 0.07f}, {0.028f, -0.022f, 0.07f}, 0.021f, 0.021f, 10);
        k.attach(hand, hand->name + " mesh");

        // The legs hang from the hips and not from the spine, so the forward lean does not reach
        // them.
        SceneObject* thigh = bone(s, left ? "lUpperLeg" : "rUpperLeg", hips, {0.1f * x, -0.04f, 0.04f});
        const Vector3 knee{0.02f * x, -0.22f, 0.36f};
        limb(thigh, knee, 0.07f, p.dark, colliders);
        SceneObject* calf = bone(s, left ? "lLeg" : "rLeg", thigh, knee);
        const Vector3 ankle{0, -0.42f, -0.12f};
        limb(calf, ankle, 0.055f, p.dark, colliders);
        if (ragdoll) {
            RigidBody* thighBody = ragdollPart(thigh, 7);
            ragdollCone(thigh, hipsBody, knee.normalized(), 50, 15);
            ragdollPart(calf, 4);
            ragdollHinge(calf, thighBody, 70);
        }
        SceneObject* foot = bone(s, left ? "lFoot" : "rFoot", calf, ankle);
        MeshKit f;
        f.panel(p.shoe, {{-0.06f, -0.065f}, {0.16f, -0.065f}, {0.17f, -0.03f}, {0.08f, 0.005f}, {-0.05f, 0.01f}}, 0.09f,
                0, 0.025f, 0.03f);
        f.roundedBox(p.dark, {0, -0.062f, 0.05f}, {0.095f, 0.014f, 0.23f}, 0.006f);
        f.attach(foot, foot->name + " mesh");
    }
    return hips;
}

// Makes a clip without keys; the caller adds only the bones that the pose should drive.
std::shared_ptr<AnimationClip> pose(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// Base: the lean; 1: the stunts the pedal controls ask for; 2: pedalling backwards; 3: the
// right foot down on the road.
std::shared_ptr<AnimatorController> riderController() {
    auto leanL = pose("leanleft", 1, true);
    // An euler key sets all three angles, so the Spine keys repeat the forward lean beside the
    // sideways one. Leaving it at zero would sit the rider upright.
    leanL->eulerKey("Hips", 0, {0, 0, 12}).eulerKey("Spine", 0, {kSpineLean, 0, 6});
    auto centre = pose("centre", 1, true);
    centre->eulerKey("Hips", 0, {0, 0, 0}).eulerKey("Spine", 0, {kSpineLean, 0, 0});
    auto leanR = pose("leanright", 1, true);
    leanR->eulerKey("Hips", 0, {0, 0, -12}).eulerKey("Spine", 0, {kSpineLean, 0, -6});
    auto ride = std::make_shared<BlendTree>();
    ride->parameter = "lean";
    // The lean parameter runs from -1 for left to 1 for right. A value of 0.5 falls midway between
    // centre and right, which rolls the hips by about -6 degrees.
    ride->add(leanL, -1).add(centre, 0).add(leanR, 1);

    auto idle = pose("seated", 1, true);
    idle->eulerKey("Spine", 0, {kSpineLean, 0, 0});
    auto hop = pose("bunnyHop", 0.5f, false);
    // The hips rise 0.14 in the first 0.15 seconds while the back opens from 45 to 20 degrees,
    // then both settle by the end of the clip.
    hop->positionKey("Hips", 0, {0, 0.06f, 0})
        .positionKey("Hips", 0.15f, {0, 0.2f, -0.05f})
        .positionKey("Hips", 0.5f, {0, 0.06f, 0})
        .eulerKey("Spine", 0, {kSpineLean, 0, 0})
        .eulerKey("Spine", 0.15f, {20, 0, 0})
        .eulerKey("Spine", 0.5f, {kSpineLean, 0, 0});
    auto manual = pose("manual", 1.2f, false);
    // The weight goes back: the hips slide 0.18 to the rear as the back opens to 15 degrees, then
    // they return slowly over the remaining 0.9 seconds.
    manual->positionKey("Hips", 0, {0, 0.06f, 0})
        .positionKey("Hips", 0.3f, {0, 0.04f, -0.18f})
        .positionKey("Hips", 1.2f, {0, 0.06f, 0})
        .eulerKey("Spine", 0.3f, {15, 0, 0})
        .eulerKey("Spine", 1.2f, {kSpineLean, 0, 0});
    auto flip = pose("backflip360", 1.8f, false);
    // Two equal keys hold the tuck from 0.3 to 1.5 seconds. The clip bends only the rider's back;
    // it does not turn the rider over.
    flip->eulerKey("Spine", 0, {kSpineLean, 0, 0})
        .eulerKey("Spine", 0.3f, {70, 0, 0})
        .eulerKey("Spine", 1.5f, {70, 0, 0})
        .eulerKey("Spine", 1.8f, {kSpineLean, 0, 0});
    auto turn = pose("rightflip180", 1.2f, false);
    turn->eulerKey("Spine", 0, {kSpineLean, 0, 0})
        .eulerKey("Spine", 0.3f, {30, -20, 0})
        .eulerKey("Spine", 1.2f, {kSpineLean, 0, 0});

    auto back = pose("backpedal", 0.8f, true);
    // The first and last keys are equal, so the loop repeats without a jerk.
    back->positionKey("Hips", 0, {0, 0.06f, 0})
        .positionKey("Hips", 0.4f, {0, 0.04f, 0})
        .positionKey("Hips", 0.8f, {0, 0.06f, 0});
    auto foot = pose("footdown", 1, true);
    foot->eulerKey("rUpperLeg", 0, {55, 0, -14})
        .eulerKey("rLeg", 0, {-8, 0, 0})
        .positionKey("Hips", 0, {0.05f, 0.04f, 0});

    auto c = std::make_shared<AnimatorController>("bicyclerider");
    for (const char* f : {"lean", "moveAlong", "reverseSpeed"}) c->addFloat(f);
    for (const char* t : {"bunnyHop", "manual", "backflip360", "rightflip180"}) c->addTrigger(t);
    c->addLayer("Base").addState("ride", ride);
    // This reference is last used before the next addLayer call, so it does not depend on how the
    // controller stores its layers.
    AnimatorLayer& stunts = c->addLayer("Stunts");
    stunts.addState("seated", idle);
    // Each name serves as both the state and the trigger that enters it, so a new stunt needs an
    // entry here and the same name in the trigger list above. The first entry spells out std::pair
    // so that the list's type can be deduced.
    for (const auto& [state, clip] :
         {std::pair{"bunnyHop", hop}, {"manual", manual}, {"backflip360", flip}, {"rightflip180", turn}}) {
        stunts.addState(state, clip);
        stunts.addAnyStateTransition(state).when(state).fade(0.08f);
        stunts.addTransition(state, "seated").after(1.0f).fade(0.15f);
    }
    c->addLayer("Reverse", 0).addState("backpedal", back);
    c->addLayer("FootDown", 0).addState("footdown", foot);
    return c;
}

// These names must match the ones figure() gives its bones; rename a bone in both places, and in
// the clips' keys too.
HumanBones riderBones() {
    HumanBones b;
    b.leftUpperLeg = "lUpperLeg";
    b.leftLowerLeg = "lLeg";
    b.leftFoot = "lFoot";
    b.rightUpperLeg = "rUpperLeg";
    b.rightLowerLeg = "rLeg";
    b.rightFoot = "rFoot";
    b.leftUpperArm = "lArm";
    b.leftLowerArm = "lForearm";
    b.leftHand = "lHand";
    b.rightUpperArm = "rArm";
    b.rightLowerArm = "rForearm";
    b.rightHand = "rHand";
    b.head = "Head";
    b.chest = "Chest";
    b.elbowBend = {0, -1, -0.3f};
    return b;
}

} // namespace

// Call this once the handlebar and pedals are under the bike, since the grips and pedals are
// looked up by name. Being a child of the frame, the rider tips with it in a wheelie. The seat's
// 0.25 ahead of the rear axle is -0.27 in the bike's space, right over the saddle.
SceneObject* buildBicycleRider(Scene& s, SceneObject* frame, SceneObject* bike) {
    // The figure's pivot, which the pedal controls shift sideways with the steering.
    SceneObject* pivot = bone(s, "rider", frame, kSeat);
    // The animator sits below the pivot and moves the hips, so the clips' offsets add to the
    // sideways shift and do not overwrite it.
    SceneObject* anim = s.createObject("char_anim", pivot);
    SceneObject* root = s.createObject("root", anim);
    SceneObject* hips = figure(s, root, false);

    auto* animator = anim->addComponent<Animator>(riderController());
    animator->setBones(riderBones());
    auto* logic = anim->addComponent<game::biker_logic_mecanim>();
    logic->bikeRideOn = bike;
    // This is the template's name, not an object; it has to be the one buildRagdoll is registered
    // under.
    logic->ragDoll = bicyclepaths::ragdoll;
    logic->fakeCharPhysJoint = &hips->transform();
    logic->IK_rightWeight = 1;
    logic->IK_leftWeight = 1;
    auto find = [bike](const char* n) { return bike->transform().findInDescendants(n); };
    // The grips belong to the handlebar and the pedals to the turning cranks, so these targets
    // move with the steering and the pedalling.
    logic->IK_leftHandTarget = find("grip_l");
    logic->IK_rightHandTarget = find("grip_r");
    logic->IK_leftLegTarget = find("pedal_l");
    logic->IK_rightLegTarget = find("pedal_r");
    // The rider looks down the road, a few metres ahead of the bars.
    SceneObject* look = bone(s, "camPoint", frame, {0, 0.8f, 5});
    logic->camPoint = &look->transform();
    return pivot;
}

SceneObject* buildRagdoll(Scene& s) {
    SceneObject* doll = s.createObject("char_ragDoll");
    SceneObject* root = s.createObject("root", doll);
    // Uses the same builder as the riding figure, so the bone names and proportions of the two
    // agree.
    SceneObject* hips = figure(s, root, true);
    // The figure sits with its hips at the instance's origin, where the rider's hips were.
    hips->transform().setLocalPosition({0, 0, 0});
    return doll;
}

} // namespace content::bicycle
