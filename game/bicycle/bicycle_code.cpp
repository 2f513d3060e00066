/*
 * Runs a ride from the first physics step to its end screen. start() looks up the scene's objects
 * and scales the tuning values, then fixedUpdate() turns the control hub's inputs into wheel
 * torques, grip and weight. Wheelie and bikeSpeed are the link between the two loops: the physics
 * step writes them, and update() turns them into the gauge, the sounds and the over-the-top
 * ending. A hub restart is served in fixedUpdate() and its request cleared in lateUpdate(). Each
 * ending goes through endRide(), whose rideOver flag stops both loops.
 */
#include "game/bicycle/bicycle_code.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/camSwitcher.hpp"
#include "game/bicycle/controlHub.hpp"
#include "game/bicycle/cyclesound.hpp"
#include "game/bicycle/floatingtext.hpp"
#include "game/bicycle/pedalControls.hpp"
#include "game/progress/EndScreen.hpp"

namespace game {

using namespace engine;

namespace {

template <class T>
T* findOn(Scene& s, const char* name) {
    // A missing object and a missing component both give null, so callers test a single pointer.
    SceneObject* o = s.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

// The steering limit by speed: 20 degrees standing, 1 degree from 100 km/h, eased between.
float steeringLimit(float kmh) {
    // At 50 km/h t is 0.5, the curve gives 0.5 and the limit is 20 - 9.5 = 10.5 degrees. Without
    // the clamp the curve would turn back beyond 100 km/h and the limit would widen again.
    float t = math::clamp(kmh / 100.0f, 0.0f, 1.0f);
    return 20.0f - 19.0f * (3 * t * t - 2 * t * t * t);
}

} // namespace

void bicycle_code::start() {
    body_ = object().getComponent<RigidBody>();
    Store& p = prefs();
    // A store that never saw the bike shop holds no bicycle values: keep the bicycle's own, or
    // a fresh profile could not ride at all.
    if (p.getInt("wheelie") > 0) wheeliearvo = p.getInt("wheelie");
    if (p.getInt("speed") > 0) speedarvo = p.getInt("speed");
    // A NaN or infinite record could never be beaten by the comparison in payWheelie(), so such a
    // value counts as 0.
    myrecord = engine::finiteOr0(p.getFloat("myrecord"));
    coins = p.getInt("coins");
    // This and hiddenAtStart are the baselines that endFigures() subtracts to get what this ride
    // alone brought in.
    coinsAtStart = coins;
    hiddenAtStart = p.getInt("howmanyhiddenfound");
    lastAt_ = transform().position();
    Scene& s = scene();
    currentwheelie = findOn<Text>(s, "currentwheelie");
    recordtext = findOn<Text>(s, "record");
    cointext = findOn<Text>(s, "coins");
    sound1 = s.find("sound1");
    sound_ = sound1 ? sound1->getComponent<cyclesound>() : nullptr;
    anglee = findOn<Slider>(s, "angleslider1");
    angleecolor = findOn<UiImage>(s, "anglefill");
    if (cointext) cointext->text = std::to_string(coins);
    showRecord();
    rearPend = rearPendulumn != nullptr;

    if (coll_frontWheel) {
        // The collider's rest position: fixedUpdate() sets the wheel from it afresh each step, so
        // the small forward offset of a wheelie never adds up.
        eturenkaanpaikka = coll_frontWheel->transform().localPosition();
        frontWheelAPD = coll_frontWheel->forceAppPointDistance;
    }
    if (meshFrontWheel) eturenkaanalkupaikka = meshFrontWheel->localPosition();

    auto own = [this](const char* name) { return transform().findInDescendants(name); };
    eturenkaanpaikka2 = own("etupaikka");
    eturenkaanpaikka2b = own("fullSusp_forge");
    ctrlHub = s.find("gameScenario");
    outsideControls = ctrlHub ? ctrlHub->getComponent<controlHub>() : nullptr;
    if (Transform* t = own("bicycle_pedals")) pedals = &t->object();
    linkToStunt = pedals ? pedals->getComponent<pedalControls>() : nullptr;

    if (body_) {
        if (CoM) {
            // The inertia tensor is read first and written back, so it stays the same whatever
            // moving the centre of mass does to it.
            Vector3 inertia = body_->inertiaTensor();
            body_->setCenterOfMass(CoM->localPosition());
            body_->setInertiaTensor(inertia);
        }
        body_->setInterpolation(BodySmoothing::Interpolate);
    }
    // The scaling is done in place, so a second start() would scale again. The default 30 becomes
    // a rear torque of 600 at full pedal, frontBrakePower goes from 100 to 3000 and LegsPower from
    // 10 to 200.
    speedarvo = engine::mulSaturating(speedarvo, 20); // a stored value may be any int
    frontBrakePower *= 30;
    LegsPower *= 20;
    if (coll_frontWheel && coll_rearWheel) {
        normalFrontSuspSpring = static_cast<int>(coll_frontWheel->suspensionSpring.spring);
        normalRearSuspSpring = static_cast<int>(coll_rearWheel->suspensionSpring.spring);
        baseDistance = coll_frontWheel->transform().localPosition().z - coll_rearWheel->transform().localPosition().z;
        if (meshRearWheel) {
            Vector3 m = meshRearWheel->localPosition();
            meshRearWheel->setLocalPosition({m.x, m.y - 0.25f * coll_rearWheel->suspensionDistance, m.z});
        }
        Vector3 r = coll_rearWheel->transform().localPosition();
        // Brings the rear collider a twentieth closer to its parent's height: a y of -0.4 becomes
        // -0.38. baseDistance uses only z and is not affected.
        coll_rearWheel->transform().setLocalPosition({r.x, r.y - r.y / 20, r.z});
    }
}

// CoM is only a marker: moving it changes nothing in the physics until this copies its place to
// the body.
void bicycle_code::comFollows() {
    if (body_ && CoM) body_->setCenterOfMass(CoM->localPosition());
}

void bicycle_code::showRecord() {
    if (recordtext) recordtext->text = "Record: " + std::to_string(engine::roundSaturating(myrecord)) + "m";
}

// Pays one wheelie and closes it. Clearing eturengasoliylhaal makes the payment happen once, since
// both callers test it, and mytime is zeroed last because the payment, the best and the record all
// read it.
void bicycle_code::payWheelie() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    eturengasoliylhaal = 0;
    // Ten coins a metre, rounded: 12.34 pays 123.
    const int payment = static_cast<int>(math::round(mytime * 10));
    bestWheelie = std::max(bestWheelie, mytime);
    Store& p = prefs();
    // The balance is read from the store again, so coins that other objects stored during the ride
    // are not overwritten by the older field.
    coins = engine::addSaturating(p.getInt("coins"), payment);
    p.setInt("coins", coins);
    if (cointext) cointext->text = std::to_string(coins);
    if (currentwheelie) currentwheelie->text.clear();
    floatingText(scene(), coinprefab, {0, -140, 0}, std::to_string(payment) + " Coins", NAN);
    if (mytime > myrecord) {
        myrecord = mytime;
        p.setFloat("myrecord", myrecord);
        showRecord();
    }
    mytime = 0;
}

// The order of the steps matters. bikeSpeed is renewed in step 9, so the wheelie steps before it
// use the previous step's speed, and later steps overwrite torques, brakes and the marker set by
// earlier ones.
void bicycle_code::fixedUpdate() {
    RigidBody* rb = body_;
    controlHub* hub = outsideControls;
    // These parts are required and the step does nothing without them; the optional ones are
    // tested where they are used.
    if (!rb || !hub || !coll_frontWheel || !coll_rearWheel || !CoM || rideOver) return;
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    const float dt = time().deltaTime();
    const float V = hub->Vertical;
    const bool stunt = linkToStunt && linkToStunt->stuntIsOn;
    if (!crashed) {
        rideSeconds += dt;
        const Vector3 at = transform().position();
        // A put-back to the start is no distance ridden.
        if (const float step = Vector3::distance(at, lastAt_); step < 5) rideDistance += step;
        // Moves on even when the step was too long to count, so the next one is measured from the
        // new place.
        lastAt_ = at;
    }

    // 1. Jump timer.
    if (hyppasi == 1 && ++hyppylaskuri > 50) {
        // The count passes 50 on the 51st step of a jump, and the flag is down before the ground
        // test below reads it.
        hyppasi = 0;
        hyppylaskuri = 0;
    }
    // 2. Anything but the bicycle itself under it counts as ground. Only a jump asks, so between
    // jumps the wheels' own contact answers and the probe's ray is saved.
    if (hyppasi == 1) {
        RaycastQuery own;
        own.ignoreHierarchy = &transform();
        ilmassa = physics().raycast(transform().position(), -transform().up(), hit, 0.8f, own) ? 0 : 1;
    } else {
        ilmassa = front.isGrounded() || rear.isGrounded() ? 0 : 1;
    }
    // 3.
    ApplyLocalPositionToVisuals(coll_frontWheel);
    // These calls also refresh isFrontWheelInAir, which the front brake and coasting steps below
    // depend on.
    ApplyLocalPositionToVisuals(coll_rearWheel);

    // 4. The wheelie angle.
    Wheelie = math::clamp(Wheelie, 0.0f, 130.0f);
    // In the air during a jump neither branch touches Wheelie, so the angle is frozen until the
    // ground is found or the jump timer runs out.
    if (!(ilmassa == 1 && hyppasi == 1)) {
        if (keuliinyt == 1) {
            // The slower the bicycle, the faster the front rises: at full pedal with wheeliearvo
            // 30 it gains 60 degrees a second at 25 km/h and 30 at 50 km/h. The speed test also
            // keeps the divisor well away from zero.
            if (V > 0.7f && bikeSpeed > 2) Wheelie += V * dt * static_cast<float>(wheeliearvo) / (bikeSpeed / 50);
            else Wheelie = math::moveTowards(Wheelie, 0.0f, 20.3f * dt);
        } else {
            // Pedalling lets the front down gently: from 45 degrees it takes about 2.2 seconds,
            // against half a second without.
            Wheelie = math::moveTowards(Wheelie, 0.0f, (V > 0.2f ? 20.3f : 90.3f) * dt);
        }
    } else if (keuliinyt == 1) {
        // Pulling up in the air after a jump turns the whole bicycle instead.
        rb->addTorque(transform().right() * -2500000.0f);
        rb->addForce({0, 500, 0});
    }
    // 5.
    if (mainparenttii) {
        deltaRotation1 = Quaternion::euler(-Wheelie, 0, 0);
        mainparenttii->setLocalRotation(deltaRotation1);
    }
    // 6. The swing arm follows the rear wheel up and down.
    if (rearPend && rearPendulumn && meshRearWheel) {
        // A hundredth of wheel height is one degree of arm, less a fixed 8: a mesh at y 0.3 gives
        // 22 degrees.
        Vector3 e = rearPendulumn->localEulerAngles();
        rearPendulumn->setLocalEulerAngles({100 * meshRearWheel->localPosition().y - 8, e.y, e.z});
    }
    // 7. Wheelie distance, paid when the front wheel is down again.
    if (Wheelie > 1) {
        eturengasoliylhaal = 1;
        // Counted per physics step without dt, so the fixed step length affects the payout: at 20
        // km/h each step adds 0.1.
        mytime += bikeSpeed * 0.005f;
        if (currentwheelie) currentwheelie->text = std::to_string(static_cast<long long>(math::round(mytime))) + " M";
    } else {
        if (suspensionFront_down && meshFrontWheel) {
            Vector3 leg = suspensionFront_down->localPosition();
            suspensionFront_down->setLocalPosition({leg.x, meshFrontWheel->localPosition().y - 0.15f, leg.z});
        }
        if (meshFrontWheel && bikeSpeed > 0) meshFrontWheel->rotate(Vector3::right(), bikeSpeed);
        // The flag still being set at this low angle means the front wheel has just come down.
        if (eturengasoliylhaal == 1) payWheelie();
    }
    // 8. Air and spin drag.
    const float speed = rb->velocity().magnitude();
    if (!crashed) {
        // Both grow with speed in metres per second: at 21 m/s with airRes 4 the drag is 0.4 and
        // the angular drag 8.05.
        rb->setDrag(speed / 210 * airRes);
        rb->setAngularDrag(speed / 20 + 7);
    }
    // 9.
    bikeSpeed = std::nearbyint(speed * 3.6f * 10) / 10;
    front.forceAppPointDistance = std::max(frontWheelAPD - bikeSpeed / 1000, 0.001f);

    // A working copy of the marker's position. Later steps read it again because the branches
    // between may have moved the marker, and a change counts only once it is written back.
    Vector3 m = CoM->localPosition();
    // 10. Pedalling.
    if (!crashed) {
        if (V > 0 && !isReverseOn) {
            front.brakeTorque = 0;
            rear.motorTorque = V * static_cast<float>(speedarvo);
            m = {m.x, normalCoM, tmpMassShift};
            CoM->setLocalPosition(m);
            comFollows();
        } else if (isReverseOn) {
            // The speed term works against the legs and so limits reversing: with LegsPower at 200
            // and full pedal the torque is -100 at rest and reaches 0 at 2 km/h.
            rear.motorTorque = bikeSpeed * 50 - 0.5f * LegsPower * V;
            m = {m.x, normalCoM, tmpMassShift};
            CoM->setLocalPosition(m);
            comFollows();
        }
    }
    // 11.
    if (keuliinyt != 1) RearSuspensionRestoration();
    // 12. Front brake: the rider's weight goes up and forward over the bars.
    if (!crashed && V < 0 && !isFrontWheelInAir) {
        // Negative Vertical is the front brake, so the sign is turned to give a positive torque.
        front.brakeTorque = -V * frontBrakePower;
        rear.motorTorque = 0;
        if (bikeSpeed > 1) {
            // The rise builds up from step to step because m starts at the marker's present place.
            // With a brake power of 3000 and no weight shift it is 0.015 a step, so going from
            // -0.6 to the -0.2 limit takes 27 steps.
            m.y += frontBrakePower / 200000 + tmpMassShift / 50 - (hub->rearBrakeOn ? 0.0025f : 0.0f);
            m.z += 0.0025f;
        } else {
            Vector3 e = transform().localEulerAngles();
            // Euler angles wrap at 360, so each test needs both ends: within 45 degrees of roll
            // and 5 of pitch, a bicycle that has all but stopped gets its low centre of mass back.
            if ((e.z < 45 || e.z > 315) && (e.x < 5 || e.x > 355)) m.y = normalCoM;
        }
        if (m.y >= -0.2f) m.y = -0.2f;
        const float tip = rb->mass() / 500 + 0.2f;
        if (m.z >= tip) m.y = tip;
        CoM->setLocalPosition(m);
        comFollows();
        forgeBlocked = true;
    } else {
        FrontSuspensionRestoration(0);
    }
    // 13. Rear brake: the rear steps out as the grip goes.
    if (!crashed && hub->rearBrakeOn) {
        rear.brakeTorque = 0.5f * frontBrakePower;
        // Not pedalling: the drive of the last pedal stroke must not push against the brake.
        if (V <= 0) rear.motorTorque = 0;
        m = CoM->localPosition();
        const float pitch = transform().localEulerAngles().x;
        // A pitch between 180 and 350 is more than 10 degrees negative, the direction in which a
        // wheelie tilts the frame. The weight then starts again from the rider's own shift before
        // moving forward.
        if (pitch > 180 && pitch < 350) m.z = tmpMassShift;
        front.forceAppPointDistance = 0.25f;
        // Grip fades step by step, more slowly but with a lower ceiling at speed: at 30 km/h the
        // gain grows by 0.022 a step up to 0.8, which leaves a rear stiffness of 0.1.
        stiffPowerGain = std::min(stiffPowerGain + 0.025f - bikeSpeed / 10000, 0.9f - bikeSpeed / 300);
        m.z = std::min(m.z + 0.05f, 0.5f);
        CoM->setLocalPosition(m);
        rear.sidewaysFriction.stiffness = 0.9f - stiffPowerGain;
    } else {
        rear.brakeTorque = 0;
        // Grip returns gradually after the brake is let go: a gain of 0.8 is gone in about 16
        // steps.
        stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
        front.sidewaysFriction.stiffness = 1 - stiffPowerGain;
        rear.sidewaysFriction.stiffness = 1 - stiffPowerGain;
    }
    // 14.
    if (!crashed && hub->reverse && bikeSpeed <= 0) {
        // The request is taken down as it is served, or the direction would flip on every step at
        // standstill. While the bicycle still rolls, this step leaves it waiting.
        hub->reverse = false;
        isReverseOn = !isReverseOn;
    }
    // 15.
    front.transform().setLocalPosition(Wheelie > 5 ? eturenkaanpaikka + Vector3{0, 0, 0.1f} : eturenkaanpaikka);
    // 16. Steering.
    tempMaxWheelAngle = steeringLimit(bikeSpeed);
    if (crashed || hub->Horizontal == 0) front.steerAngle = 0;
    else front.steerAngle = tempMaxWheelAngle * hub->Horizontal;
    if (steeringWheel) {
        const float x = steeringWheel->localEulerAngles().x;
        // The handlebar is shown straight during a wheelie, though the collider keeps its steering
        // angle.
        steeringWheel->setLocalEulerAngles({x, Wheelie > 0 ? 0.0f : front.steerAngle, 0});
    }
    // 17. Weight shift.
    m = CoM->localPosition();
    if (hub->VerticalMassShift != 0) {
        // tmpMassShift outlives this step: the pedalling branch of the next one puts the marker
        // back to it. A full shift of 1 moves the weight by 0.08 lengthwise and, below, 0.025
        // sideways.
        tmpMassShift = hub->VerticalMassShift / 12.5f;
        m.z = tmpMassShift;
    }
    if (hub->HorizontalMassShift != 0) m.x = hub->HorizontalMassShift / 40;
    CoM->setLocalPosition(m);
    if (hub->VerticalMassShift != 0 || hub->HorizontalMassShift != 0) comFollows();
    // 18. Coasting.
    if ((!crashed && V == 0 && !hub->rearBrakeOn && !stunt) || (V < 0 && isFrontWheelInAir)) {
        // Also reached with the front brake pulled and its wheel off the ground, where step 12 did
        // not act.
        CoM->setLocalPosition({m.x, normalCoM, tmpMassShift});
        front.motorTorque = rear.motorTorque = 0;
        front.brakeTorque = rear.brakeTorque = 0;
        comFollows();
    }
    // Rolling to a stop, the rider's foot holds the bicycle where it stands: the wheels alone
    // would let it creep away on the slightest tilt.
    if (!crashed && V == 0 && !isReverseOn && bikeSpeed < standstillSpeed)
        rear.brakeTorque = std::max(rear.brakeTorque, 0.1f * frontBrakePower);
    m = CoM->localPosition();
    // With no shift asked for, gentle pedalling or none brings the weight back to the middle;
    // pedalling above 0.9, the rear brake or a stunt keeps it where it is.
    if (hub->VerticalMassShift == 0 && V >= 0 && V <= 0.9f && !hub->rearBrakeOn && !stunt) {
        m.z = 0;
        tmpMassShift = 0;
    }
    if (hub->HorizontalMassShift == 0 && V <= 0 && !hub->rearBrakeOn) m.x = 0;
    CoM->setLocalPosition(m);
    // 19. Back on the wheels.
    if (hub->restartBike) {
        // A full restart first goes back to the start point, then shares the rest with the
        // ordinary one, which stands the bicycle up where it is.
        if (hub->fullRestartBike) {
            rb->setPosition({0, 1, -11});
            rb->setRotation(Quaternion::identity());
        }
        crashed = false;
        rb->setPosition(rb->position() + Vector3{0, 0.1f, 0});
        // Only the heading is kept; pitch and roll are dropped so that it stands upright.
        rb->setRotation(Quaternion::euler(0, rb->rotation().eulerAngles().y, 0));
        rb->setVelocity({});
        rb->setAngularVelocity({});
        CoM->setLocalPosition({0, normalCoM, 0});
        front.motorTorque = rear.motorTorque = 0;
        front.brakeTorque = rear.brakeTorque = 0;
        comFollows();
        // The request itself stays up until lateUpdate(), so that others can still read it in this
        // frame.
        restartHandled_ = true;
    }
    // 20.
    if (crashed) rear.motorTorque = 0;
}

// Poses the wheel's model, which is its first child. A ray down the suspension finds the ground
// and the model sits one radius above it, or hangs at full travel when nothing is hit. The ray
// overwrites the shared hit member.
void bicycle_code::ApplyLocalPositionToVisuals(WheelCollider* wheel) {
    if (!wheel) return;
    Transform& t = wheel->transform();
    // Set before the test for a model, so that a front wheel without one still reports its
    // contact.
    if (wheel == coll_frontWheel) isFrontWheelInAir = !wheel->isGrounded();
    if (t.childCount() == 0) return;
    Transform* model = t.getChild(0);
    wheelCCenter = t.transformPoint(wheel->center);
    // Without a swing arm the rear model keeps its place on the bicycle and is only turned.
    const bool rigidRear = wheel == coll_rearWheel && !rearPend;
    if (!rigidRear) {
        RaycastQuery q;
        q.ignoreHierarchy = &transform();
        const Vector3 up = t.up();
        if (physics().raycast(wheelCCenter, -up, hit, wheel->suspensionDistance + wheel->radius, q))
            model->setPosition(hit.point + up * wheel->radius);
        else model->setPosition(wheelCCenter - up * wheel->suspensionDistance);
    }
    Vector3 e = model->localEulerAngles();
    // Revolutions a minute to degrees in this step: 60 rpm over 0.02 s is 7.2 degrees.
    const float spin = time().deltaTime() * wheel->rpm() / 60 * 360;
    model->setLocalEulerAngles({e.x + spin, wheel->steerAngle - e.z, e.z});
}

void bicycle_code::RearSuspensionRestoration() {
    if (coll_rearWheel) coll_rearWheel->suspensionSpring.spring = static_cast<float>(normalRearSuspSpring);
}

// After a front brake, and at the start of a ride, the first call drops the spring to sprWeakness;
// each call then adds 500 until the normal value is reached. The last addition may overshoot: with
// a normal of 1200 the spring goes 500, 1000, 1500 and stays there.
void bicycle_code::FrontSuspensionRestoration(int sprWeakness) {
    if (!coll_frontWheel) return;
    JointSpring& s = coll_frontWheel->suspensionSpring;
    if (forgeBlocked) {
        s.spring = static_cast<float>(sprWeakness);
        forgeBlocked = false;
    }
    if (s.spring < static_cast<float>(normalFrontSuspSpring)) s.spring += 500;
}

void bicycle_code::update() {
    if (rideOver) return;
    // 1. Over the top.
    if (Wheelie > 110) {
        endRide(End::OverTheTop);
        // endRide() has handed this object over for destruction, so the rest of the frame is
        // skipped.
        return;
    }
    // 2.
    if (angleecolor) angleecolor->color = Wheelie > 80 ? Color::red() : Color::green();
    // 3. Pedalling or freewheeling, louder and higher with speed.
    const float V = outsideControls ? outsideControls->Vertical : 0.0f;
    if (sound_) {
        // At 40 km/h both values are 1.0 when pedalling, against 0.5 and 0.81 when freewheeling.
        if (bikeSpeed > 1 && V > 0) sound_->play(false, 0.6f + 0.01f * bikeSpeed, 0.6f + 0.01f * bikeSpeed);
        else if (bikeSpeed > 1) sound_->play(true, 0.1f + 0.01f * bikeSpeed, 0.01f + 0.02f * bikeSpeed);
        else sound_->stopall();
    }
    // 4.
    if (anglee) anglee->setValueWithoutNotify(Wheelie);
}

void bicycle_code::lateUpdate() {
    // The rider has seen the restart request by now; it is served.
    if (restartHandled_ && outsideControls) {
        outsideControls->restartBike = false;
        outsideControls->fullRestartBike = false;
    }
    // A frame can pass without a physics step. The flag is then still false and the request stays
    // up until a step has served it.
    restartHandled_ = false;
}

void bicycle_code::gameOver() { endRide(End::Crash); }

const char* bicycle_code::endTitle(End why) {
    switch (why) {
    case End::OverTheTop: return "Over the top!";
    case End::RoadEnd: return "End of the road!";
    case End::Crash: break;
    }
    return "You came off!";
}

std::string bicycle_code::endFigures() const {
    // prefs() is not callable on a const object, hence the cast; the store is only read here.
    Store& p = const_cast<bicycle_code*>(this)->prefs();
    const auto whole = [](float v) { return std::to_string(static_cast<long long>(math::round(v))); };
    const int stunts = linkToStunt ? linkToStunt->stuntsDone : 0;
    const int found = p.getInt("howmanyhiddenfound");
    return "Distance: " + whole(rideDistance) + " m in " + formatNumber(rideSeconds, "0.0") + " s\n" +
           "Best wheelie: " + whole(bestWheelie) + " m (record " + whole(myrecord) + " m)\n" +
           "Coins earned: " + std::to_string(static_cast<long long>(p.getInt("coins")) - coinsAtStart) + "\n" +
           "Stunts: " + std::to_string(stunts) + "\n" + "Hidden items: " + std::to_string(found - hiddenAtStart) +
           " found (" + std::to_string(found) + "/10)";
}

// The first reason wins and later calls return at once. The wheelie has to be paid before
// endFigures() is called, as the coins, best wheelie and record it prints come from that payment,
// and the bicycle itself is destroyed last.
void bicycle_code::endRide(End why) {
    if (rideOver) return;
    // A wheelie still up at the end of the road is paid; one that went over is lost.
    if (why == End::RoadEnd && eturengasoliylhaal == 1) payWheelie();
    rideOver = true;
    Scene& s = scene();
    showEndScreen(s, endTitle(why), endFigures());
    if (SceneObject* ad = s.find("interstitialad")) ad->sendMessage("GameOver");
    time().timeScale = 0;
    if (SceneObject* o = s.find("gameScenarioo")) s.destroy(o);
    if (SceneObject* o = s.find("gameScenario")) s.destroy(o);
    if (auto* cam = findOn<camSwitcher>(s, "camSwitcher")) s.destroy(cam);
    s.destroy(&object());
}

Routine bicycle_code::crashThenGameOver() {
    co_await WaitSeconds{crashMenuDelay};
    // If the ride ended in some other way during the wait, rideOver makes this call do nothing.
    gameOver();
}

void bicycle_code::onCollisionEnter(const Collision& c) {
    if (c.tag() == "este") {
        if (crashPending_ || rideOver) return;
        // Stays set from the first hit, so a tumble over several obstacles starts one countdown,
        // not one for each contact.
        crashPending_ = true;
        // The rider comes off at once and is seen falling; the menu follows.
        if (Transform* rider = transform().findInDescendants("char_anim")) rider->object().sendMessage("createRagDoll");
        crashed = true;
        if (SceneObject* counter = scene().find("gameScenarioo")) counter->sendMessage("tarkastaenkka");
        startRoutine(crashThenGameOver());
    } else if (c.tag() == "nollaus") {
        // Only the position changes; velocity and rotation carry on as they were.
        if (SceneObject* place = scene().find("spawnplace"))
            if (body_) body_->setPosition(place->transform().position());
    }
}

void bicycle_code::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("hiddenitem")) other.object().sendMessage("koskee");
    // The single-player maps end in a fence; the line before it ends the ride as ridden out.
    else if (other.object().compareTag("roadend") && ismultiplayer == 0 && !crashed && !crashPending_)
        endRide(End::RoadEnd);
}

const MessageTable* bicycle_code::messages() const {
    // Built on the first call and kept, so the returned pointer stays valid and all bicycles can
    // share it.
    static const MessageTable t = Messages<bicycle_code>()
                                      .on("gameOver", &bicycle_code::gameOver)
                                      .on("RearSuspensionRestoration", &bicycle_code::RearSuspensionRestoration)
                                      .on("FrontSuspensionRestoration", &bicycle_code::FrontSuspensionRestoration)
                                      .table;
    return &t;
}

} // namespace game
