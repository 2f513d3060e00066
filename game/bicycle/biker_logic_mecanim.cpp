/*
 * Poses the bicycle's rider each frame and swaps it for a limp figure in a fall. update() turns
 * the hub's inputs into the animator's lean and moveAlong values, uses the bicycle's speed to
 * choose between riding, foot down and reverse, and leaves limb weights that ikPass() applies when
 * the animator calls back. The spare figure goes round a loop: start() builds and parks it,
 * createRagDoll() puts it where the hidden hips were, and the hub's restartBike parks it again.
 * ragdollLaunched, set by the fall and cleared by the restart, keeps one crash from launching
 * twice.
 */
#include "game/bicycle/biker_logic_mecanim.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/ui/Gui.hpp"
#include "game/bicycle/bicycle_code.hpp"
#include "game/bicycle/controlHub.hpp"
#include "game/bike/Ragdoll.hpp"

namespace game {

using namespace engine;

namespace {
// Layer numbers count from 0, so a layer exists only when layerCount() is greater than its number;
// each use below is guarded that way.
constexpr int kReverseLayer = 2;
constexpr int kFootDownLayer = 3;
// Where the figure waits, inactive, out of sight and reach.
const Vector3 kDollParking{0, -500, 0};
// update() finds a fallen figure by this name, so takeRagdoll() has to give it back to a figure
// that was parked.
constexpr const char* kDollName = "char_ragDoll(Clone)";
// Shorter than the figure's own name, so the name's storage is kept for when it comes back.
constexpr const char* kParkedDollName = "parked ragdoll";

// Visits the children depth first, each parent before its own children; the starting transform
// itself is not passed to f.
template <class F>
void eachBelow(Transform& t, F&& f) {
    for (Transform* c : t.children()) {
        f(*c);
        eachBelow(*c, f);
    }
}

// Clears the motion of the root and of each body below it, so no speed from an earlier fall or
// from the move to a new place carries over.
void stillBodies(SceneObject& o) {
    auto still = [](SceneObject& d) {
        for (auto& comp : d.components())
            if (auto* b = dynamic_cast<RigidBody*>(comp.get())) {
                b->setVelocity({});
                b->setAngularVelocity({});
            }
    };
    still(o);
    eachBelow(o.transform(), [&](Transform& t) { still(t.object()); });
}
} // namespace

// A fall builds nothing: the figure is made here, with the rider, and only put in place then.
void biker_logic_mecanim::buildRagdoll() {
    if (ragDoll.empty() || ismultiplayer == 1) return;
    SceneObject* d = scene().instantiate(ragDoll, kDollParking);
    if (!d) return;
    doll_.reset(d);
    dollPoses_.clear();
    // The pose is recorded straight after the figure is made, before any fall can bend it. The
    // root is left out because parking and taking set its place directly.
    eachBelow(d->transform(), [&](Transform& t) {
        dollPoses_.push_back({Ref<SceneObject>(&t.object()), Ref<SceneObject>(&t.parent()->object()), t.localPosition(),
                              t.localRotation()});
    });
    parkRagdoll();
}

// Resets a used or new figure for the next fall. It is renamed first of all so that update()'s
// search by name no longer finds it, even while restartBike stays set for several frames.
void biker_logic_mecanim::parkRagdoll() {
    SceneObject* d = doll_.get();
    if (!d) return;
    dollParked_ = true;
    d->name = kParkedDollName;
    stillBodies(*d);
    d->setActive(false);
    for (DollPose& p : dollPoses_)
        if (SceneObject* o = p.o.get()) {
            // A limb let go in the fall is taken back first.
            if (SceneObject* up = p.parent.get(); up && o->transform().parent() != &up->transform())
                o->transform().setParent(&up->transform(), false);
            // These values are relative to the recorded parent, so they are written only after the
            // limb hangs under that parent again.
            o->transform().setLocalPosition(p.position);
            o->transform().setLocalRotation(p.rotation);
        }
    d->transform().setPositionAndRotation(kDollParking, Quaternion{});
}

// Hands out the parked figure if there is one. If it is in use or was never built, a fresh copy is
// made from the template, and with no template the result is null.
SceneObject* biker_logic_mecanim::takeRagdoll(Vector3 at, Quaternion turn) {
    SceneObject* d = dollParked_ ? doll_.get() : nullptr;
    if (!d) return ragDoll.empty() ? nullptr : scene().instantiate(ragDoll, at, turn);
    dollParked_ = false;
    d->name = kDollName;
    d->transform().setPositionAndRotation(at, turn);
    // Bodies are stilled while the figure is still inactive, so it wakes at its new place without
    // old motion.
    stillBodies(*d);
    d->setActive(true);
    return d;
}

void biker_logic_mecanim::start() {
    ctrlHub = scene().find("gameScenario");
    if (ctrlHub) outsideControls.reset(ctrlHub->getComponent<controlHub>());
    myAnimator = object().getComponent<Animator>();
    lookPoint = camPoint;
    if (bikeRideOn) bikeStatusCrashed.reset(bikeRideOn->getComponent<bicycle_code>());
    if (myAnimator) {
        if (myAnimator->layerCount() > kReverseLayer) myAnimator->setLayerWeight(kReverseLayer, 0);
        // The callback reads the weights and targets at the time it runs, so whatever update()
        // last wrote is what the limbs follow.
        myAnimator->addIKListener(*this, [this](Animator&, int) { ikPass(); });
    }
    buildRagdoll();
}

// The player's own bicycle is "rigid_bike" in the template and "mopo" once the spawner names it.
bool biker_logic_mecanim::ownBicycle() const {
    return bikeRideOn && (bikeRideOn->name == "rigid_bike" || bikeRideOn->name == "mopo");
}

RigidBody* biker_logic_mecanim::bikeBody() const {
    return bikeRideOn ? bikeRideOn->getComponent<RigidBody>() : nullptr;
}

float biker_logic_mecanim::footDownWeight() const {
    return myAnimator && myAnimator->layerCount() > kFootDownLayer ? myAnimator->getLayerWeight(kFootDownLayer) : 0.0f;
}

void biker_logic_mecanim::update() {
    // An online rider (ismultiplayer 1) or one without fakeCharPhysJoint skips the whole frame,
    // including the crash check and the restart.
    if (ismultiplayer == 1 || !fakeCharPhysJoint) return;
    controlHub* hub = outsideControls.get();
    Animator* a = myAnimator;
    const float t = time().deltaTime();
    const float H = hub ? hub->Horizontal : 0.0f, V = hub ? hub->Vertical : 0.0f;
    const float HM = hub ? hub->HorizontalMassShift : 0.0f, VM = hub ? hub->VerticalMassShift : 0.0f;
    auto lean = [&] {
        if (a) a->setFloat("lean", bikerLeanAngle);
    };
    auto move = [&] {
        if (a) a->setFloat("moveAlong", bikerMoveAlong);
    };
    // 1. Every case that holds applies, in this order.
    if (H < 0 && bikerLeanAngle > -1) {
        // The lean moves 8 units a second towards the input and stops at it: with t = 0.02 and H =
        // -1, 0 becomes -0.16. A lean already beyond the input goes to it in one step, as max(-0.8
        // - 0.16, -0.3) gives -0.3.
        bikerLeanAngle = std::max(bikerLeanAngle - 8 * t, H);
        lean();
    }
    if (H > 0 && bikerLeanAngle < 1) {
        bikerLeanAngle = std::min(bikerLeanAngle + 8 * t, H);
        lean();
    }
    if (V > 0 && bikerMoveAlong < 1) {
        bikerMoveAlong = std::min(bikerMoveAlong + 3 * t, V);
        move();
    }
    if (V < 0 && bikerMoveAlong > -1) {
        bikerMoveAlong = std::max(bikerMoveAlong - 3 * t, V);
        move();
    }
    // Steering and weight shift drive the same lean value in turn, so when both point the same way
    // one frame can move it by 14 * t, within each one's own clamp.
    if (HM < 0 && bikerLeanAngle > -1) {
        bikerLeanAngle = std::max(bikerLeanAngle - 6 * t, HM);
        lean();
    }
    if (HM > 0 && bikerLeanAngle < 1) {
        bikerLeanAngle = std::min(bikerLeanAngle + 6 * t, HM);
        lean();
    }
    if (VM > 0 && bikerMoveAlong < 1) {
        bikerMoveAlong = std::min(bikerMoveAlong + 3 * t, VM);
        move();
    }
    if (VM < 0 && bikerMoveAlong > -1) {
        bikerMoveAlong = std::max(bikerMoveAlong - 3 * t, VM);
        move();
    }
    // 2. Back on the bicycle.
    if (hub && hub->restartBike) {
        // The figure goes back to wait for the next fall; one made without the parked one goes.
        if (SceneObject* doll = scene().find(kDollName)) {
            if (doll == doll_.get()) parkRagdoll();
            else scene().destroy(doll);
        }
        // createRagDoll() switched the hips off to hide the rider; this brings the body back.
        if (Transform* hips = transform().find("root/Hips")) hips->object().setActive(true);
        // The crash test below runs in this same frame, so the bicycle's crashed flag must already
        // be clear when restartBike arrives, or the rider falls again at once.
        ragdollLaunched = false;
    }
    // 3.
    bikerComeback();
    // 4.
    bicycle_code* bike = bikeStatusCrashed.get();
    if (ownBicycle() && bike && bike->crashed && !ragdollLaunched) createRagDoll();
    // 5.
    lookPoint = camPoint;
    // 6.
    RigidBody* rb = bikeBody();
    // Speed in km/h, rounded to one decimal: 1.4 m/s is 5.04 and becomes 5.0, which still counts
    // as standing in the tests against 5.
    const float S = rb ? std::nearbyint(rb->velocity().magnitude() * 3.6f * 10) / 10 : 0.0f;
    const bool reverseOn = bike && bike->isReverseOn;
    // 7. Foot down.
    float w = 0;
    if (S > 5 || reverseOn) {
        // Grows by a fixed amount per frame, not per second. When the animator has the foot-down
        // layer, the next step replaces this weight with 1 or 0.
        if (IK_rightLegWeight < 1) IK_rightLegWeight += 0.01f;
    } else {
        reverseSpeed = 0;
        if (a) a->setFloat("reverseSpeed", 0);
        Vector3 e = bikeRideOn ? bikeRideOn->transform().localEulerAngles() : Vector3{};
        // Angles are taken as 0 to 360, so a roll of -10 reads 350 and passes. The foot goes down
        // only within 15 degrees of roll and 10 of pitch.
        if ((e.z <= 15 || e.z >= 345) && (e.x <= 10 || e.x >= 350)) {
            // Fades the foot in as the bicycle slows: 0 at 5 km/h, 0.5 at 2.5 and 1 at rest. The
            // right foot's pull to its pedal is dropped so that the layer can move the leg.
            w = (5 - S) / 5;
            IK_rightLegWeight = 0;
        }
    }
    // 8. Pedalling backwards.
    if (a && a->layerCount() > kFootDownLayer) {
        // reverseOn can be true only with a bicycle, so bike is not null here. w is still 0 in
        // this case, which keeps the foot-down layer out while both feet are released from the
        // pedals.
        if (S <= 5 && reverseOn) {
            a->setLayerWeight(kFootDownLayer, w);
            a->setLayerWeight(kReverseLayer, 1);
            IK_rightLegWeight = 0;
            IK_leftLegWeight = 0;
            // Reaches full pace at a bikeSpeed of 3: 1.5 gives 0.5. The same number sets the
            // animator's playback speed, so the legs stop when the bicycle does.
            reverseSpeed = std::min(bike->bikeSpeed / 3, 1.0f);
            a->setFloat("reverseSpeed", reverseSpeed);
            a->speed = reverseSpeed;
        } else if (S > 5) {
            reverseSpeed = 0;
            a->setFloat("reverseSpeed", 0);
            a->setLayerWeight(kFootDownLayer, w);
            a->setLayerWeight(kReverseLayer, 0);
            // Undoes the slowed playback that reversing left behind; without it the riding
            // animations would keep that pace.
            a->speed = 1;
            IK_rightLegWeight = 1;
            IK_leftLegWeight = 1.401298e-45f;
        } else {
            a->setLayerWeight(kFootDownLayer, w);
        }
    }
}

// Eases lean and shift back towards 0 while their inputs are exactly 0. It takes one step per
// call, so sending it as a message adds to the step update() already makes.
void biker_logic_mecanim::bikerComeback() {
    controlHub* hub = outsideControls.get();
    Animator* a = myAnimator;
    const float t = time().deltaTime();
    if (!hub) return;
    if (hub->Horizontal == 0 && hub->HorizontalMassShift == 0) {
        if (bikerLeanAngle > 0) {
            bikerLeanAngle -= 6 * t;
            if (a) a->setFloat("lean", bikerLeanAngle);
        }
        // Runs after the positive case, so an overshoot is taken back in the same call: with 6 * t
        // = 0.12, 0.05 goes to -0.07 and returns to 0.05. The lean therefore rests within one step
        // of 0.
        if (bikerLeanAngle < 0) {
            bikerLeanAngle += 6 * t;
            if (a) a->setFloat("lean", bikerLeanAngle);
        }
    }
    if (hub->Vertical == 0 && hub->VerticalMassShift == 0) {
        if (bikerMoveAlong > 0) {
            bikerMoveAlong -= 2 * t;
            if (a) a->setFloat("moveAlong", bikerMoveAlong);
        }
        if (bikerMoveAlong < 0) {
            bikerMoveAlong += 2 * t;
            if (a) a->setFloat("moveAlong", bikerMoveAlong);
        }
    }
}

void biker_logic_mecanim::ikPass() {
    Animator* a = myAnimator;
    if (!a) return;
    struct Goal {
        IKGoal goal;
        Transform* target;
        float weight;
    } goals[] = {{IKGoal::RightHand, IK_rightHandTarget, IK_rightWeight},
                 {IKGoal::LeftHand, IK_leftHandTarget, IK_leftWeight},
                 {IKGoal::RightFoot, IK_rightLegTarget, IK_rightLegWeight},
                 {IKGoal::LeftFoot, IK_leftLegTarget, IK_leftLegWeight}};
    for (const Goal& g : goals) {
        // A limb without a target is passed over, so nothing is written for its goal in this pass.
        if (!g.target) continue;
        a->setIKPositionWeight(g.goal, g.weight);
        a->setIKRotationWeight(g.goal, g.weight);
        a->setIKPosition(g.goal, g.target->position());
        a->setIKRotation(g.goal, g.target->rotation());
    }
    if (lookPoint) {
        a->setLookAtWeight(0.35f);
        a->setLookAtPosition(lookPoint->position());
    }
}

// Maps stunt names to animator triggers; only "bannyhope" differs from its trigger. Other names
// are ignored.
void biker_logic_mecanim::PlayA(const std::string& name) {
    if (!myAnimator) return;
    if (name == "bannyhope") myAnimator->setTrigger("bunnyHop");
    else if (name == "manual" || name == "backflip360" || name == "rightflip180") myAnimator->setTrigger(name);
}

void biker_logic_mecanim::createRagDoll() {
    if (ragdollLaunched) return;
    Transform* hips = transform().find(kBones[0]);
    // Leaves before the latch is set, so update() tries again next frame if the bicycle is still
    // crashed.
    if (!hips) return;
    // The figure takes the animation's pose of this moment, whether the frames were drawn or not
    // (a headless ride leaves the bones unposed).
    if (myAnimator) myAnimator->poseNow();
    std::array<Quaternion, kBones.size()> pose;
    for (size_t i = 0; i < kBones.size(); ++i)
        if (Transform* b = transform().find(kBones[i])) pose[i] = b->localRotation();
    // The place is read before the hips are switched off and before the figure is moved there.
    const Vector3 at = hips->position();
    const Quaternion turn = hips->rotation();
    hips->object().setActive(false);
    if (SceneObject* doll = takeRagdoll(at, turn)) {
        Transform* dollHips = doll->transform().find(kBones[0]);
        for (size_t i = 0; i < kBones.size(); ++i)
            if (Transform* b = doll->transform().find(kBones[i])) b->setLocalRotation(pose[i]);
        // The figure goes limp in the rider's pose (its joints' rest pose) and carries on at the
        // speed the bicycle had before whatever stopped it, up off the saddle and tumbling over
        // the bars as one body.
        Ragdoll limbs;
        limbs.collect(*doll);
        limbs.setLimp(true);
        bicycle_code* bike = bikeStatusCrashed.get();
        const Transform& frame = bikeRideOn ? bikeRideOn->transform() : transform();
        // bikeSpeed is in km/h: 36 gives 10 m/s forward, ragdollLift upward and a spin of 12 about
        // the bicycle's right axis.
        const float speed = bike ? bike->bikeSpeed / 3.6f : 0.0f;
        limbs.launch(frame.forward() * speed + Vector3{0, ragdollLift, 0}, frame.right() * (speed * 1.2f),
                     dollHips ? dollHips->position() : at);
    }
    // Set even when no figure could be had, so a missing template hides the rider once and is not
    // retried each frame.
    ragdollLaunched = true;
    bicycle_code* bike = bikeStatusCrashed.get();
    // When the fall was asked for by message the bicycle does not know of it yet, so it is marked
    // crashed here. A fall started by update() finds crashed already set and skips this.
    if (ownBicycle() && bike && !bike->crashed) {
        bike->crashed = true;
        if (RigidBody* rb = bikeBody()) rb->setCenterOfMass({0, -0.2f, 0});
    }
}

const MessageTable* biker_logic_mecanim::messages() const {
    static const MessageTable t = Messages<biker_logic_mecanim>()
                                      .on("PlayA", &biker_logic_mecanim::PlayA)
                                      .on("createRagDoll", &biker_logic_mecanim::createRagDoll)
                                      .on("bikerComeback", &biker_logic_mecanim::bikerComeback)
                                      .table;
    return &t;
}

} // namespace game
