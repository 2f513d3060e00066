/*
 * Runs the rider in two states, told apart by timer. At 0, update() keeps the body on the seat and
 * feeds the animator, which calls ikPass() to place hands and feet. A fall or a finish goes
 * through kaatuunytt(), which detaches the rider, makes him limp, sets live.crash on the bike and
 * starts timer. When it has run down, update() ends the limp state and clears the crash flag. The
 * calls from outside arrive as messages by name.
 */
#include "game/bike/BikeAnimation.hpp"
#include "game/progress/EndScreen.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/turbosound.hpp"

namespace game {

using namespace engine;

void BikeAnimation::awake() {
    if (SceneObject* bike = myBike.get()) {
        BikeScript.reset(bike->getComponent<BikeControl>());
        bikeRigidbody = bike->getComponent<RigidBody>();
    }
    if (SceneObject* body = player.get()) {
        animator = body->getComponent<Animator>();
        // The seat pose as placed in the scene; update() measures its shifts from here, so they do
        // not add up.
        myPosition = body->transform().localPosition();
        myRotation = body->transform().localRotation();
        ragdoll_.collect(*body);
        if (animator) animator->addIKListener(*this, [this](Animator&, int) { ikPass(); });
    }
    // Holds only until the first update(), which finds timer at 0 and passes false.
    DisableRagdoll(true);
    findHandles();
    // The bike may come into the scene after the rider wakes: look again once it is there.
    startRoutine(lookForHandles());
}

// Runs twice, and the second search replaces both results. A grip that is not found becomes null,
// which ikPass() skips.
void BikeAnimation::findHandles() {
    // The grips of this rider's own bike first, then any in the scene.
    auto find = [this](const char* name) -> SceneObject* {
        if (SceneObject* bike = myBike.get())
            if (Transform* own = bike->transform().findInDescendants(name)) return &own->object();
        return scene().find(name);
    };
    ikPoints.leftHand.reset(find("Lefthandle"));
    ikPoints.rightHand.reset(find("Righthandle"));
}

Routine BikeAnimation::lookForHandles() {
    co_await WaitSeconds{1.0f};
    findHandles();
}

// Read the argument as "limp": true lets the body fall, false ends the fall. update() passes false
// on every frame while timer is 0.
void BikeAnimation::DisableRagdoll(bool active) {
    // The fall starts from the animation's pose of this moment, drawn or not.
    if (active && !ragdoll_.limp() && animator) animator->poseNow();
    // A fall starts with the rider on the seat, legs about the frame: the parts inside it wait to
    // come clear before they collide with it.
    ragdoll_.setLimp(active, myBike.get());
}

void BikeAnimation::fixedUpdate() { ragdoll_.fixedStep(); }

void BikeAnimation::update() {
    BikeControl* bike = BikeScript.get();
    SceneObject* body = player.get();
    // Component::time() is spelled out because the field named time hides it in this class.
    if (timer != 0) timer = math::moveTowards(timer, 0.0f, Component::time().deltaTime());
    if (timer == 0) {
        DisableRagdoll(false);
        if (body && bike) {
            float offset = 0;
            // A wheelie moves the rider 0.1 back and is tested first; an endo or full back input
            // moves him 0.1 forward.
            if (bike->drive().Wheelie > 0) offset = -0.1f;
            else if (bike->drive().Endo < -1 || bike->input.accelBack == -1) offset = 0.1f;
            Vector3 seat = myPosition + Vector3{0, 0, offset};
            // Covers a tenth of the remaining way per frame: from 0 toward -0.1 the seat goes to
            // -0.01, then -0.019, so the shift eases in.
            body->transform().setLocalPosition(Vector3::lerp(body->transform().localPosition(), seat, 0.1f));
            body->transform().setLocalRotation(myRotation);
        }
        if (bike && bike->live.crash && bikeRigidbody) {
            // The rest after a fall is over: push the bike upright where it lies.
            bikeRigidbody->addForce({0, bike->drive().speed * 100, 0});
            // Keeps only the heading, taken from this object and not from the bike; pitch and roll
            // become 0.
            bikeRigidbody->setRotation(Quaternion::euler(0, transform().eulerAngles().y, 0));
            // Ends the camera's crash view too, since BikeCamera follows the fallen rider while
            // this is set.
            bike->live.crash = false;
        }
    }
    // kaatuunytt() disables the animator, so after a fall nothing below runs until it is enabled
    // again.
    if (!animator || !animator->enabled()) return;
    steer = 0;
    if (bike && bike->drive().grounded) {
        grounded = true;
        groundedTime = 2;
    } else {
        // Falls from 2 at 10 per second, so grounded stays true for 0.2 seconds after the wheels
        // leave the road and a small bump does not start the air animation.
        groundedTime = math::moveTowards(groundedTime, 0.0f, Component::time().deltaTime() * 10);
        if (groundedTime == 0) grounded = false;
    }
    speed = bike ? bike->drive().speed : 0;
    animator->setFloat("speed", speed);
    animator->setFloat("right", steer);
    // While drifting, the false set by driftaany() must stand; this line would overwrite it on the
    // next frame.
    if (!drifting) animator->setBool("grounded", grounded);
}

void BikeAnimation::ikPass() {
    if (!animator) return;
    if (!ikActive) {
        animator->setIKPositionWeight(IKGoal::RightHand, 0);
        animator->setIKRotationWeight(IKGoal::RightHand, 0);
        return;
    }
    struct G {
        IKGoal goal;
        SceneObject* target;
    } goals[] = {{IKGoal::RightHand, ikPoints.rightHand.get()},
                 {IKGoal::LeftHand, ikPoints.leftHand.get()},
                 {IKGoal::RightFoot, ikPoints.rightFoot.get()},
                 {IKGoal::LeftFoot, ikPoints.leftFoot.get()}};
    BikeControl* bike = BikeScript.get();
    for (auto& g : goals) {
        animator->setIKPositionWeight(g.goal, 1);
        animator->setIKRotationWeight(g.goal, 1);
        if (!g.target) continue;
        // Below 30 km/h the animation places the left foot (down on the road).
        if (g.goal == IKGoal::LeftFoot && !(bike && bike->drive().speed > 30)) continue;
        animator->setIKPosition(g.goal, g.target->transform().position());
        animator->setIKRotation(g.goal, g.target->transform().rotation());
    }
}

// May be called again while the rider is down: he is made limp and pushed again and the rest
// starts over, but the sound and the menu do not repeat.
void BikeAnimation::kaatuunytt() {
    BikeControl* bike = BikeScript.get();
    // The parent is lost below, so a later call finds none and plays no second sound.
    if (transform().parent()) {
        // A finish uses the same fall but sends "soitaennatys" to sound1 in place of the crash
        // sound.
        if (isgoal != 0) {
            if (SceneObject* s = scene().find("sound1")) s->sendMessage("soitaennatys");
        } else if (crashSound) {
            crashSound->play();
        }
        transform().setParent(nullptr, true);
    }
    // Comes before the animator is switched off, because the fall takes its starting pose from it.
    DisableRagdoll(true);
    if (animator) animator->setEnabled(false);
    if (bike) bike->live.crash = true;
    // Must not stay 0, or the next update() would end the fall at once.
    timer = RestTime;
    if (Transform* first = transform().getChild(0))
        if (Transform* part = first->getChild(0))
            if (auto* rb = part->object().getComponent<RigidBody>()) {
                SceneObject* cam = scene().find("Main Camera");
                Vector3 forward = cam ? cam->transform().forward() : Vector3::forward();
                // Along the camera's view and growing with speed: at 20 the force is 20 * 500 =
                // 10000, at a standstill it is zero.
                Vector3 push = forward * (bike ? bike->drive().speed : 0.0f) * 500.0f;
                // The push is the whole rider's, shared among the jointed parts.
                if (!ragdoll_.push(push)) rb->addForce(push);
            }
    // This is the field, not the clock: it becomes 1 at the first fall, and everything below
    // happens once.
    if (time != 0) return;
    time = 1;
    if (SceneObject* s4 = scene().find("sound4")) {
        if (auto* src = s4->getComponent<AudioSource>()) src->mute = true;
        if (auto* turbo = s4->getComponent<turbosound>()) turbo->ready = 0;
    }
    SceneObject* menu = scene().find("gamemenu");
    // Moves the menu's first child far aside; the menu itself is brought to the centre further
    // down.
    if (menu)
        if (Transform* panel = menu->transform().getChild(0)) panel->setLocalPosition({9990, 0, 0});
    if (bike) bike->live.ready = 0;
    for (const char* name : {"Low", "High"})
        if (SceneObject* o = scene().find(name))
            if (auto* src = o->getComponent<AudioSource>()) src->mute = true;
    // After a finish sound1 stays audible, because it was sent the message above.
    if (!isgoal)
        if (SceneObject* o = scene().find("sound1"))
            if (auto* src = o->getComponent<AudioSource>()) src->mute = true;
    if (menu) {
        menu->transform().setLocalPosition({0, 0, 0});
        showTutorial(scene(), false);
    }
}

void BikeAnimation::maaliin1() {
    // Set before the call, since kaatuunytt() reads it to choose the sounds.
    isgoal = 1;
    kaatuunytt();
}

// kaatuunytt() only asks whether isgoal is zero, so 3 plays out there exactly as 1 does.
void BikeAnimation::maaliin3() {
    isgoal = 3;
    kaatuunytt();
}

void BikeAnimation::driftaany() {
    drifting = 1;
    if (animator) animator->setBool("grounded", false);
}

const MessageTable* BikeAnimation::messages() const {
    static const MessageTable t = Messages<BikeAnimation>()
                                      .on("kaatuunytt", &BikeAnimation::kaatuunytt)
                                      .on("maaliin1", &BikeAnimation::maaliin1)
                                      .on("maaliin3", &BikeAnimation::maaliin3)
                                      .on("driftaany", &BikeAnimation::driftaany)
                                      .on("DisableRagdoll", &BikeAnimation::DisableRagdoll)
                                      .table;
    return &t;
}

} // namespace game
