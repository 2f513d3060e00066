/*
 * Runs the ridden bike: builds its wheel colliders, loads its values from the store, and turns
 * throttle, brake and tilt into forces, gears, wheelies, endos and drifts. fixedUpdate works out
 * speed, intent and torque; update then turns that intent into pitch angles and poses the bike
 * from them. The two sides talk through shared state in drive_, input and stunts_, so a value
 * written late in one step is read early in the next. awake must come before start, and parts that
 * need scene lookups wait until findparts2 sets live.ready.
 */
#include "game/bike/BikeControl.hpp"
#include "game/bike/EngineSound.hpp"

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/gyro.hpp"
#include "game/progress/BikeBuild.hpp"
#include "game/progress/FirstRunSetup.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

namespace {

// Seconds counted for one physics step. Code reached from fixedUpdate uses this fixed figure while
// code reached from update uses the frame's deltaTime, so the timers and rates here are right only
// while fixedUpdate runs 50 times a second.
constexpr float kStep = 0.02f;

// Gives null for an empty reference, so callers can test and use a part in one condition even
// before findparts2 has filled it in.
engine::Transform* tf(const engine::Ref<engine::SceneObject>& r) {
    engine::SceneObject* o = r.get();
    return o ? &o->transform() : nullptr;
}

template <class T>
T* componentOf(engine::SceneObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

// Rolling noise and skids keep their place when the clip does not change.
void setClip(engine::AudioSource& a, const engine::ClipPtr& clip) {
    if (a.clip != clip) a.clip = clip;
}

} // namespace

const engine::MessageTable* BikeControl::messages() const {
    // Built once, on the first call, and shared by all bikes. The strings are the names other
    // objects pass to sendMessage, so renaming a method is harmless but changing a string cuts off
    // its senders. The two coroutines are reached through their start methods.
    static const engine::MessageTable table = [] {
        engine::Messages<BikeControl> m;
        m.on("ShiftUp", &BikeControl::ShiftUp)
            .on("ShiftDown", &BikeControl::ShiftDown)
            .on("laskearvoo", &BikeControl::laskearvoo)
            .on("findparts2", &BikeControl::startFindparts2)
            .on("cleartext", &BikeControl::startCleartext)
            .on("createstunt", &BikeControl::createstunt)
            .on("createstuntnew", &BikeControl::createstuntnew)
            .on("tekiuuenstuntin", &BikeControl::tekiuuenstuntin)
            .on("paukkuu", &BikeControl::paukkuu)
            .on("paukkuuturbo", &BikeControl::paukkuuturbo)
            .on("voittiradan", &BikeControl::voittiradan);
        return m.table;
    }();
    return &table;
}

// Bike points live on the bike itself; a scene may hold several bikes' worth of names, so our
// own tree wins over the first match in the scene.
engine::SceneObject* BikeControl::findOwnOrScene(std::string_view name) const {
    if (engine::Transform* t = transform().findInDescendants(name)) return &t->object();
    return scene().find(name);
}

// -- creation -------------------------------------------------------------------------------------

void BikeControl::awake() {
    BikeSetting& s = bikeSetting;
    if (s.automaticGear) drive_.NeutralGear = false;

    body_.myRigidbody = object().getComponent<engine::RigidBody>();
    if (s.bikeSteer) {
        // The rest pitch of the steering is kept because driftState rebuilds the whole rotation as
        // (keulakulma, turn, 0). Without it the fork would lose its rake the first time the bars
        // turn.
        drive_.keulakulma = s.bikeSteer->localEulerAngles().x;
        steerRest_ = s.bikeSteer->localRotation();
    }

    ConnectWheel& cw = bikeWheels.wheels;
    // Index 0 is the front wheel and index 1 the driven rear one. wheelStep, engineAndWheels and
    // the dust arrays all rely on this order.
    body_.wheels[0] = SetWheelComponent(cw.wheelFront, cw.AxleFront, false, 35, 0);
    body_.wheels[1] = SetWheelComponent(cw.wheelBack, cw.AxleBack, true, 0, 0);

    s.stiffness = performance.omastiffness;
    for (WheelComponent& w : body_.wheels) {
        if (!w.collider) continue;
        engine::Transform& ct = w.collider->transform();
        Vector3 p = ct.localPosition();
        // Puts the collider on the bike's centre line whatever the sideways offset of the wheel
        // model; height and position along the bike stay as they were.
        ct.setLocalPosition({0, p.y, p.z});
        w.pos_y = p.y;

        engine::WheelCollider& c = *w.collider;
        const WheelColliderSetting setup;
        c.suspensionDistance = setup.suspensionDistance;
        c.suspensionSpring = setup.suspensionSpring;
        c.radius = bikeWheels.setting.Radius;
        c.mass = bikeWheels.setting.Weight;
        c.forwardFriction = setup.forwardFriction;
        c.forwardFriction.stiffness = s.stiffness;
        c.sidewaysFriction = setup.sidewaysFriction;
        c.sidewaysFriction.stiffness = s.stiffness;
    }
}

// The collider goes on a new child of the bike rather than on the wheel, so the visible wheel can
// spin and change parent without moving it. The child's name matters: findparts2 looks up
// "WheelBackWheelCollider", which is the rear wheel's name plus the suffix added here. Without a
// wheel the result has no collider, and the other methods skip it.
WheelComponent BikeControl::SetWheelComponent(engine::Transform* wheel, engine::Transform* axle, bool drive,
                                              float maxSteer, float /*pos_y*/) {
    WheelComponent w;
    w.wheel = wheel;
    w.axle = axle;
    w.drive = drive;
    w.maxSteer = maxSteer;
    if (axle) w.startPos = axle->localPosition();
    if (!wheel) return w;

    engine::SceneObject* holder = scene().createObject(wheel->object().name + "WheelCollider", &object());
    holder->transform().setPositionAndRotation(wheel->position(), transform().rotation());
    w.collider = holder->addComponent<engine::WheelCollider>();
    w.pos_y = holder->transform().localPosition().y;
    // Keeps the last ordinary collider found on the wheel. wheelStep enables it only during a
    // crash, when the wheel collider is switched off.
    for (engine::Collider* c : wheel->object().getComponents<engine::Collider>())
        if (!dynamic_cast<engine::WheelCollider*>(c)) w.meshCollider = c;
    return w;
}

// -- start ----------------------------------------------------------------------------------------

void BikeControl::start() {
    engine::Store& store = prefs();
    engine::Scene& sc = scene();

    level.coinskerroin = multiplier(store.getInt("coinskerroin"));
    level.expkerroin = multiplier(store.getInt("expkerroin"));
    level.mopo = store.getInt("mopo");
    level.maa = store.getInt("maa");
    // The bike rides as the garage built it: the stored base values with its parts, tuning
    // and upgrade levels, the same figures the garage's bars show.
    const bikebuild::RideValues values = bikebuild::rideValues(store, level.mopo);
    performance.acc = values.acc;
    stunts_.comborecord = store.getInt("combo");

    if (body_.myRigidbody) {
        using C = engine::BodyLocks;
        // In maa 1000 the bike is turned to zero yaw and held on X, so it rides along Z. Elsewhere
        // it keeps its rotation, is held on Z and rides along X. Both cases lock yaw and roll and
        // leave rotation about X free.
        if (level.maa == 1000) {
            transform().setLocalEulerAngles({0, 0, 0});
            body_.myRigidbody->setRotation(transform().rotation());
            body_.myRigidbody->setConstraints(C::FreezePositionX | C::FreezeRotationY | C::FreezeRotationZ);
        } else {
            body_.myRigidbody->setConstraints(C::FreezePositionZ | C::FreezeRotationY | C::FreezeRotationZ);
        }
    }
    // Read after the turn above, because resetUpright takes the direction of the road from this
    // yaw and measures distance along it from rideStart_.
    drive_.rideYaw = transform().eulerAngles().y;
    rideStart_ = transform().position();

    found_.sound1.reset(sc.find("sound1"));

    performance.speedarvo = values.speed;
    stunts_.driftausmeterrecord = store.getInt("driftmeter");
    bikeSetting.LimitForwardSpeed = static_cast<float>(performance.speedarvo);

    found_.stuntparentnew.reset(sc.find("stuntplace3a"));
    found_.cameraa.reset(sc.find("Main Camera"));
    hud_.find();
    tilt_.reset(componentOf<gyro>(found_.cameraa.get()));

    score.coins = store.getInt("coins");
    hud_.showCoins();
    // A sequence never grows past six presses: room for it up front keeps presses allocation-free.
    stunts_.temppustring.reserve(8);

    stunts_.myrecord = store.getFloat("myrecord");
    stunts_.myrecord2 = store.getFloat("myrecord2");
    stunts_.totalwheelies = store.getFloat("totalwheelies");

    found_.bikespawn.reset(sc.find("bikespawn"));
    tutorialPlace_.reset(sc.find("tutopaikka"));
    stunts_.mytime = stunts_.mytime2 = 0;

    // The lookups finish about a second later. Until then the found_ parts filled by the routine
    // are empty, and code that uses them has to cope with null.
    startRoutine(findparts2());
    store.setInt("playedthegame", 1);
    // The records and totals a ride writes as it goes exist from its start, with the values they
    // read as, so the first payout of a new profile makes no key in the middle of a step.
    for (const char* key : {"coins", "combo", "driftmeter"})
        if (!store.hasKey(key)) store.setInt(key, store.getInt(key));
    for (const char* key : {"myrecord", "myrecord2", "totalwheelies"})
        if (!store.hasKey(key)) store.setFloat(key, store.getFloat(key));

    // maa 0 and maa 1000 fall outside this range, so they get no time limit here and keep the
    // trainingmode object.
    if (level.maa >= 1 && level.maa <= 999) {
        levelTimeLimit();
        if (engine::SceneObject* t = sc.findAny("trainingmode")) sc.destroy(t);
    }

    // Comes after the reads above because it uses level.mopo and performance.speedarvo.
    laskearvoo();
}

// Also runs on a message, to take up new grip, wheelie, endo and power values during a ride. Top
// speed and performance.acc are not read again: they stay as start stored them, and maxspeed and
// the HUD range are set from that same speed.
void BikeControl::laskearvoo() {
    const bikebuild::RideValues values = bikebuild::rideValues(prefs(), level.mopo);
    performance.grip = values.grip;
    performance.wheeliearvo = values.wheelie;
    performance.endoarvo = values.endo;
    bikeSetting.speedWheelie = static_cast<float>(performance.wheeliearvo);
    bikeSetting.speedWheelie2 = static_cast<float>(performance.endoarvo);
    bikeSetting.bikePower = static_cast<float>(values.acc);
    bikeSetting.shiftPower = bikeSetting.bikePower;
    performance.maxspeed = performance.speedarvo;
    hud_.setRanges(static_cast<float>(performance.speedarvo));
}

engine::Routine BikeControl::findparts2() {
    co_await engine::WaitSeconds{1.0f};
    engine::Scene& sc = scene();
    found_.playerr.reset(sc.find("Player"));
    if (auto* a = componentOf<engine::AudioSource>(sc.find("LowCrashSound"))) a->volume = 1;

    found_.stuntosa1.reset(sc.find(" R Thigh"));
    found_.stuntosa2.reset(sc.find(" R Calf"));
    found_.stuntosa3.reset(sc.find(" L Thigh"));
    found_.stuntosa4.reset(sc.find(" L Calf"));
    found_.stuntosa5.reset(sc.find(" L UpperArm"));
    found_.stuntosa5b.reset(sc.find(" R UpperArm"));
    found_.stuntosa6.reset(sc.find(" L ForeArm"));
    found_.stuntosa7.reset(sc.find(" L Hand"));
    found_.stuntosa7b.reset(sc.find(" R Hand"));
    found_.stuntosa8.reset(sc.find(" Pelvis"));
    found_.stuntosa10kasi2.reset(sc.find(" R Hand"));
    found_.stuntosa11.reset(sc.find(" R Foot"));
    found_.stuntosa12.reset(sc.find(" L Foot"));

    found_.lefthandle.reset(findOwnOrScene("Lefthandle"));
    found_.righthandle.reset(findOwnOrScene("Righthandle"));
    found_.takajalkatappi1.reset(findOwnOrScene("Leftfootback"));
    found_.takajalkatappi2.reset(findOwnOrScene("Rightfootback"));
    found_.takapenkkipaikka.reset(findOwnOrScene("backseatgizmo"));
    found_.tuli.reset(findOwnOrScene("tuli"));
    // The routine can be started again by message, so the old pointers are cleared first;
    // otherwise a missing "tuli" would leave showFlame using the previous flame.
    flameHolder_ = nullptr;
    flame_ = nullptr;
    if (engine::Transform* t = tf(found_.tuli))
        if (engine::Transform* c0 = t->getChild(0)) {
            flameHolder_ = c0;
            flame_ = c0->object().getComponentInChildren<engine::ParticleSystem>(true);
        }

    if (engine::SceneObject* h = sc.find("savehelmetbutton")) h->sendMessage("loadracehelmet");

    found_.wheelbackkii.reset(findOwnOrScene("WheelBack"));
    found_.mymain2.reset(findOwnOrScene(" Main2"));
    found_.wheelbackkipaikka.reset(findOwnOrScene("WheelBackWheelCollider"));
    riderAnimator_.reset(nullptr);
    // The animator named by the rider's BikeAnimation wins; the first one found in the rider's
    // children is the fallback.
    if (engine::SceneObject* p = found_.playerr.get()) {
        if (auto* rider = p->getComponent<BikeAnimation>(); rider && rider->animator)
            riderAnimator_.reset(rider->animator);
        else riderAnimator_.reset(p->getComponentInChildren<engine::Animator>(true));
    }
    // Set last, once the lookups are done. It lets leanAndSpeed put the rear wheel back on its
    // collider and lets the engine sound start.
    live.ready = 1;
}

engine::Routine BikeControl::cleartext() {
    co_await engine::WaitSeconds{1.0f};
    hud_.clearLanding();
}

// -- gears ----------------------------------------------------------------------------------------

void BikeControl::ShiftUp() {
    float now = static_cast<float>(time().timeSinceLevelLoad());
    // Both shifts share this lockout: 0.5 s after a shift up, 0.1 s after a shift down. The
    // automatic box calls the shift methods on every step its condition holds, so this is what
    // keeps it from running through the gears in a few steps.
    if (now < drive_.shiftDelay) return;
    // The cast to int comes before the subtraction so that an empty gear list gives -1 and the
    // shift is refused; an unsigned size would wrap to a huge number.
    if (drive_.currentGear >= static_cast<int>(bikeSetting.gears.size()) - 1) return;
    if (bikeSounds.switchGear) bikeSounds.switchGear->play();
    drive_.shiftDelay = now + 0.5f;
    ++drive_.currentGear;
    drive_.shiftTime = 0.5f;
}

void BikeControl::ShiftDown() {
    float now = static_cast<float>(time().timeSinceLevelLoad());
    if (now < drive_.shiftDelay) return;
    // In neutral the gear index may not go below reverse either: there is no gear -1.
    if (drive_.currentGear <= 0) return;
    if (bikeSounds.switchGear) bikeSounds.switchGear->play();
    --drive_.currentGear;
    showFlame();
    if (engine::SceneObject* s = found_.sound1.get()) s->sendMessage("soitapauke");
    drive_.shiftTime = 1;
    drive_.shiftDelay = now + 0.1f;
}

void BikeControl::showFlame() {
    if (!flameHolder_) return;
    flameHolder_->object().setActive(true);
    if (flame_ && !flame_->isPlaying()) flame_->play();
}

bool BikeControl::resetUpright() {
    engine::RigidBody* rb = body_.myRigidbody;
    // Without a body, during a crash, or while the bike is disabled or kinematic, nothing is
    // changed and the caller gets false.
    if (!rb || live.crash || !enabled() || rb->isKinematic()) return false;
    const Quaternion upright = Quaternion::euler(0, drive_.rideYaw, 0);
    // Back on the bike's own line across the track: the body may only move along it and up, and
    // a bike set down beside the road would fall off the slab.
    const Vector3 along = upright * Vector3::forward();
    const Vector3 at = rb->position();
    // Projects the bike onto its line. With along (1,0,0), a start at (10,2,0) and the bike at
    // (35,3,4), ahead is 25 and the point is (35,2,0); the next lines put its own height back,
    // giving (35,3,0).
    const float ahead = Vector3::dot(at - rideStart_, along);
    Vector3 onLine = rideStart_ + along * ahead;
    onLine.y = at.y;
    rb->setPosition(onLine);
    rb->setRotation(upright);
    // Rolling on at the speed it had along the road; no spin, no slide across it.
    const Vector3 v = rb->velocity();
    rb->setVelocity(along * Vector3::dot(v, along) + Vector3{0, v.y, 0});
    rb->setAngularVelocity({0, 0, 0});
    rb->addForce({0, 500000, 0});
    // The angles must be cleared along with the body rotations below, because update rebuilds
    // those rotations from the angles each frame and the old tilt would come straight back.
    drive_.Wheelie = 0;
    drive_.Endo = 0;
    drive_.flipRotate = 0;
    if (bikeSetting.MainBody) bikeSetting.MainBody->setLocalRotation(Quaternion::identity());
    if (bikeSetting.MainBody2) bikeSetting.MainBody2->setLocalRotation(Quaternion::identity());
    ++drive_.resets;
    checkRules(BikeCheck::AfterReset);
    return true;
}

// The lookup by name covers a fall in the first second, before findparts2 has found the rider.
// leanAndSpeed calls this on each step its limit is passed, so the rider may get the message
// several times for one fall.
void BikeControl::crashRider() {
    engine::SceneObject* p = found_.playerr.get();
    if (!p) p = scene().find("Player");
    if (p) p->sendMessage("kaatuunytt");
}

// -- physics step ---------------------------------------------------------------------------------

// The step in its order: the clocks and tricks, then the rider's lean and the body's speed, then
// the engine through the gearbox to the rear wheel; last, the controller checks its own rules.
void BikeControl::fixedUpdate() {
    const Vector3 forward = transform().forward();
    clocksAndTricks(forward);
    leanAndSpeed(forward);
    engineAndWheels();
    checkRules(BikeCheck::AfterStep);
}

// The level clock, the push at full throttle, the trick and pause and backfire timers, the pose
// under way and the drift's running count.
void BikeControl::clocksAndTricks(const Vector3& forward) {
    BikeSetting& s = bikeSetting;
    engine::RigidBody* rb = body_.myRigidbody;

    // Nobody can ride for the target while reading the card, so the clock waits for it.
    if (level.levelClock && !tutorialUp()) level.haastetimer -= kStep;

    // Speed and brake here are still those of the previous step, since leanAndSpeed updates them
    // later. With a limit of 200 the push acts between 5 and 180, and only at exactly full
    // throttle with the rear wheel down; an acc of 50 gives a force of 5000.
    if (rb && drive_.speed > 5 && drive_.speed < s.LimitForwardSpeed - 20 && input.accelFwd == 1 && drive_.Endo > -1 &&
        !drive_.brake)
        rb->addForce(forward * static_cast<float>(performance.acc * 100));

    trickTimeout();

    // The counter rises only while the flag is set, and the flag drops on step 201, about 4 s
    // later. Until then the tail scrape in leanAndSpeed is held off. The next timer works the same
    // way and runs 301 steps, about 6 s.
    if (live.olipaussil == 1 && ++live.paussitimer > 200) {
        live.olipaussil = 0;
        live.paussitimer = 0;
    }
    if (stunts_.paukkui == 1 && ++stunts_.paukkuitimer > 300) {
        stunts_.paukkui = 0;
        stunts_.paukkuitimer = 0;
    }

    trickPose();

    // At speed 100 the first counter gains 0.5 a step, or 25 a second; the second gains 0.1 a step
    // at a factor of 1. driftState clears both after payDrift.
    if (drive_.suttaa == 1) {
        stunts_.suttauslaskuri2 += drive_.speed * 0.005f;
        stunts_.suttauslaskuri += stunts_.driftauskerroin * 0.1f;
    }
}

// The tilt and the wheelie and endo intent it gives, the body's speed, the tail scrape and the
// overturn that throw the rider, and the wheelie measured.
void BikeControl::leanAndSpeed(const Vector3& forward) {
    BikeSetting& s = bikeSetting;
    engine::RigidBody* rb = body_.myRigidbody;

    if (gyro* g = tilt_.get()) input.kallistusarvo = g->leanFor(*this);
    // Comes after the gyro reading, which would overwrite it. With the phone held level, 0.2 is
    // still above the 0.05 that tiltIntent asks for, so this bike lifts its front wheel on full
    // throttle alone.
    if (level.mopo == 12 && input.accelFwd == 1) input.kallistusarvo += 0.2f;

    // The rear wheel follows the endo pitch while the rear is up or sliding.
    if (engine::Transform* rear = tf(found_.wheelbackkii)) {
        // The parent is compared first so that setParent runs only on a change. Going back to the
        // collider's object also copies its position, which removes any offset picked up during
        // the endo.
        if (drive_.Endo < -1 || drive_.suttaa == 1) {
            if (engine::Transform* m2 = tf(found_.mymain2); m2 && rear->parent() != m2) rear->setParent(m2);
        } else if (live.ready == 1) {
            if (engine::Transform* holder = tf(found_.wheelbackkipaikka)) {
                if (rear->parent() != holder) rear->setParent(holder);
                rear->setPosition(holder->position());
            }
        }
    }

    tiltIntent();

    // This flag means full throttle and full brake held together. Braking alone shows up as a
    // negative accel instead, because engineAndWheels takes the throttle first and reads accelBack
    // only when the throttle is 0.
    drive_.brake = input.accelFwd == 1 && input.accelBack == -1;

    // Carries the bike along when the throttle is not full, braking included. With only the brake
    // held, wheelStep adds -8000 for each of the two wheels, so -16000 meets +15500 and the rest
    // of the slowing comes from brake torque. Changing either force changes how the bike stops.
    if (rb && drive_.speed > 5 && drive_.speed < s.LimitForwardSpeed - 5 && drive_.accel != 1)
        rb->addForce(forward * 15500.0f);

    // Speed is the velocity's length times 3, so 20 m/s reads 60, and the limits and thresholds
    // compared with it use this scale. Vertical movement counts too, so a falling bike gains
    // speed.
    drive_.speed = rb ? rb->velocity().magnitude() * 3 : 0;
    hud_.updateSpeedBar();

    // The rider is thrown on the 31st step in a row above 105 degrees, about 0.6 s. Dropping back
    // below, or the pause flag being set, starts the count again and stops the scrape sound.
    if (drive_.Wheelie > 105 && live.olipaussil == 0) {
        stunts_.tailsoi = 1;
        if (engine::SceneObject* so = found_.sound1.get()) so->sendMessage("soitalicence2");
        if (++stunts_.mykillertimer > 30) crashRider();
    } else if (stunts_.tailsoi == 1) {
        stunts_.mykillertimer = 0;
        stunts_.tailsoi = 0;
        if (engine::SceneObject* so = found_.sound1.get()) so->sendMessage("lopetatail");
    }

    if (drive_.Endo < -90) crashRider();

    measureWheelie();

    // The locks that keep the bike on its line are released so that it can tumble freely.
    if (live.crash && rb) {
        rb->setConstraints(engine::BodyLocks::None);
        rb->setCenterOfMass({0, 0, 0});
    }
}

// The automatic box, the wheels, the revs and the torque on the rear wheel, and the engine note.
void BikeControl::engineAndWheels() {
    BikeSetting& s = bikeSetting;

    drive_.accel = input.accelFwd != 0 ? input.accelFwd : input.accelBack;

    // Gear 0 is reverse. The box moves between it and gear 1 only near a standstill, and the rpm
    // rule shifts down only from gear 2 or higher, so low revs alone can't put a rolling bike into
    // reverse.
    if (s.automaticGear) {
        if (drive_.currentGear == 0 && drive_.accel > 0) {
            if (drive_.speed < 5) ShiftUp();
        } else if (drive_.currentGear == 1 && drive_.accel < 0) {
            if (drive_.speed < 1) ShiftDown();
        } else if (drive_.motorRPM > s.shiftUpRPM && drive_.accel > 0 && drive_.speed > 10 && !drive_.brake) {
            ShiftUp();
        } else if (drive_.motorRPM < s.shiftDownRPM && drive_.currentGear >= 2) {
            ShiftDown();
        }
    }

    // Settles at 5500 times accel. From rest at full throttle it goes 550, 1045, 1490 and so on.
    // The torque code uses it as a ceiling on wheel rpm, and wheelStep sets it to 0 under braking
    // so the drive has to build up again.
    drive_.wantedRPM = drive_.accel * 5500 * 0.1f + drive_.wantedRPM * 0.9f;

    float feedbackSum = 0;
    int feedbackCount = 0;
    for (int i = 0; i < 2; ++i) wheelStep(i, feedbackSum, feedbackCount);

    const int gearCount = static_cast<int>(s.gears.size());
    const float ratio = gearCount > 0 ? s.gears[math::clamp(drive_.currentGear, 0, gearCount - 1)] : 0.0f;
    const float feedback = feedbackCount > 0 ? feedbackSum / feedbackCount : 0.0f;
    // Moves 5 % of the way to wheel rpm times gear ratio each step: from 2000, a wheel at 1000 rpm
    // in a ratio of 3 gives 1900 + 150 = 2050.
    drive_.motorRPM = drive_.motorRPM * 0.95f + std::fabs(feedback * ratio) * 0.05f;
    // The rev limiter: past the red line the engine drops back rather than sitting on it.
    if (drive_.motorRPM > 5500) drive_.motorRPM = 5200;

    const int last = static_cast<int>(drive_.efficiencyTable.size()) - 1;
    const int entry = math::clamp(static_cast<int>(drive_.motorRPM / drive_.efficiencyTableStep), 0, last);
    const float efficiency = drive_.efficiencyTable[entry];

    if (engine::WheelCollider* c = body_.wheels[1].collider) {
        if (std::fabs(c->rpm()) > std::fabs(drive_.wantedRPM)) {
            c->motorTorque = 0;
        } else if (!drive_.brake && drive_.accel != 0 && !drive_.NeutralGear && drive_.Endo > -1 &&
                   ((drive_.speed < s.LimitForwardSpeed && drive_.currentGear > 0) ||
                    (drive_.speed < s.LimitBackwardSpeed && drive_.currentGear == 0))) {
            // Nine tenths of the last torque is carried over, so under steady drive it builds up
            // towards ten times the single-step figure. The branches that set it to 0 also clear
            // this build-up.
            c->motorTorque = drive_.curTorque * ratio * efficiency + c->motorTorque * 0.9f;
        } else {
            c->motorTorque = 0;
            // Runs after wheelStep and so replaces the brake torque set there for this step. It
            // also holds the top speed: at the limit the drive condition fails and the rear wheel
            // is braked.
            c->brakeTorque = 2000;
        }
    }

    if (live.ready == 1) engineSound();
}

// Tilt above 0.05 asks for a wheelie, below -0.05 for an endo, and in between for neither. Pulling
// up while the rear is raised lowers it first and leaves both intents as they were. With a tilt of
// 0.5, speedWheelie2 at 50 and Endo at -20, that is 0.5 * 50 * 2 * 0.02 * 4.3 = 4.3 degrees a
// step.
void BikeControl::tiltIntent() {
    BikeSetting& s = bikeSetting;
    const float k = input.kallistusarvo;
    const bool tooFast = k > 0.05f && drive_.Wheelie < 120 && drive_.speed > s.LimitForwardSpeed - 5;
    hud_.showTooFast(tooFast);
    if (k > 0.05f && drive_.Wheelie < 120) {
        if (drive_.Endo < -1) {
            float f = drive_.Endo < -40 ? (input.accelBack == -1 ? 4.3f : 2.3f) : (input.accelBack == -1 ? 6.3f : 4.3f);
            drive_.Endo = math::moveTowards(drive_.Endo, 0, k * s.speedWheelie2 * 2 * kStep * f);
        } else {
            input.shift = true;
            input.shift2 = false;
        }
    } else if (k < -0.05f) {
        input.shift = false;
        input.shift2 = true;
        // Runs after the parenting in leanAndSpeed, so while the rider leans forward without a
        // wheelie, this parent is the one that holds.
        if (drive_.Wheelie < 1)
            if (engine::Transform* rear = tf(found_.wheelbackkii))
                if (engine::Transform* m2 = tf(found_.mymain2); m2 && rear->parent() != m2) rear->setParent(m2);
    } else {
        if (drive_.Endo < -1) {
            float d = drive_.Endo < -40 ? s.speedWheelie2 * kStep * (input.accelBack == -1 ? 3.0f : 1.0f)
                                        : s.speedWheelie2 * 2 * kStep * (input.accelBack != -1 ? 4.3f : 9.3f) * 0.1f;
            drive_.Endo = math::moveTowards(drive_.Endo, 0, d);
        }
        input.shift = false;
        input.shift2 = false;
    }
    hud_.updateAngleBar();
}

void BikeControl::wheelStep(int index, float& feedbackSum, int& feedbackCount) {
    WheelComponent& w = body_.wheels[index];
    engine::WheelCollider* c = w.collider;
    if (!c) return;
    BikeSetting& s = bikeSetting;
    const bool rear = index == 1;
    const bool drifting = drive_.suttaa == 1;

    if (w.drive) {
        // In neutral, or with throttle and brake held in a low gear, the wheel's rpm does not tell
        // the engine's revs, so they are fed from the throttle instead.
        if (drive_.NeutralGear) feedbackSum += s.idleRPM * 2 * drive_.accel;
        else if (drive_.brake && drive_.currentGear < 2) feedbackSum += drive_.accel * s.idleRPM;
        else feedbackSum += c->rpm();
        ++feedbackCount;
    }

    // Swaps the colliders so that the wheel collider works while riding and the plain one while
    // crashed. Each is written only when it has to change.
    if (c->enabled() == live.crash) c->setEnabled(!live.crash);
    if (w.meshCollider && w.meshCollider->enabled() != live.crash) w.meshCollider->setEnabled(live.crash);

    auto easeSlip = [&](float rate) {
        if (!drifting && drive_.speed > 200) drive_.slip = 0.5f;
        else if (!drifting && drive_.speed > 120) drive_.slip = 1;
        else drive_.slip = math::lerp(drive_.slip, 1, rate);
    };
    // With throttle and brake held together the front wheel takes neither branch and keeps its
    // last brake torque, while the rear one is braked.
    if (drive_.accel < 0 || (drive_.brake && rear)) {
        if (drive_.brake && drive_.accel > 0) drive_.slip = math::lerp(drive_.slip, 1, 0.002f);
        else if (drive_.speed > 1) easeSlip(0.02f);
        else drive_.slip = math::lerp(drive_.slip, 1, 0.02f);
        if (body_.myRigidbody) body_.myRigidbody->addForce(transform().forward() * -8000.0f);
        c->brakeTorque = s.brakePower;
        drive_.wantedRPM = 0;
        w.rotation = drive_.w_rotate;
    } else if (!drive_.brake) {
        c->brakeTorque = drive_.accel == 0 ? 3000.0f : 0.0f;
        easeSlip(0.02f);
        drive_.w_rotate = w.rotation;
    }

    // slip divides the rear wheel's grip: with a stiffness of 1.5, a slip of 0.5 gives 3 and a
    // slip of 2 gives 0.75. The front wheel keeps the value set in awake, although both wheels
    // ease the shared slip.
    if (rear) {
        // A slip of 0 would be a wheel without grip at all, not an infinitely sticky one.
        const float st = drive_.slip > 0 ? s.stiffness / drive_.slip : s.stiffness;
        c->forwardFriction.stiffness = st;
        c->sidewaysFriction.stiffness = st;
    }

    // Not a gear change: shifting is the wheelie intent from tiltIntent, held back until the bike
    // moves, and pitchUpdate lifts the front wheel on it.
    if (input.shift && drive_.speed > 3) {
        drive_.shifting = true;
        drive_.curTorque = drive_.powerShift == 0 ? s.bikePower : s.shiftPower;
    } else {
        drive_.shifting = false;
        drive_.curTorque = s.bikePower;
    }

    if (!drive_.brake && w.wheel) {
        // At 300 rpm this is 300 * 360 / 60 * 0.02 = 36 degrees a step.
        w.rotation = std::fmod(w.rotation + kStep * c->rpm() * 360 / 60, 360.0f);
        w.wheel->setLocalRotation(Quaternion::euler(w.rotation, 0, 0));
    }

    engine::WheelHit hit;
    // During a wheelie the front wheel counts as off the ground even if its collider still
    // touches, so it raises no dust and its axle hangs down.
    const bool contact = c->getGroundHit(hit) && (rear || drive_.Wheelie == 0);
    Vector3 axlePos = w.axle ? w.axle->localPosition() : Vector3{};
    const float travel = bikeWheels.setting.Distance;
    if (contact) {
        spawnDust(index);
        driftState(index, hit.sidewaysSlip);
        if (hit.collider) groundFeedback(index, hit.sidewaysSlip, hit.collider->object());
        if (w.wheel && w.axle) {
            // The gap between the tyre and the ground along the bike's up axis. A wheel centre
            // 0.40 above the contact with a radius of 0.34 gives 0.06, and the axle drops by that
            // much, but never beyond the travel either side of its rest height.
            const float lift = Vector3::dot(w.wheel->position() - hit.point, transform().up()) - c->radius;
            axlePos.y = math::clamp(axlePos.y - lift, w.startPos.y - travel, w.startPos.y + travel);
        }
        if (body_.myRigidbody) body_.myRigidbody->setAngularDrag(live.crash ? 0.0f : 10.0f);
        // Each wheel overwrites this flag and the rear one is stepped last, so after the step it
        // tells of the rear wheel when that wheel has a collider.
        drive_.grounded = true;
    } else {
        drive_.grounded = false;
        if (engine::ParticleSystem* p = dust_[index]) p->stop();
        axlePos.y = w.startPos.y - travel;
        engine::WheelCollider* a = body_.wheels[0].collider;
        engine::WheelCollider* b = body_.wheels[1].collider;
        // Extra pull downwards when neither wheel touches. Both wheels come through here in the
        // air, so the bike gets it twice a step, 100000 in all.
        if (body_.myRigidbody && !(a && a->isGrounded()) && !(b && b->isGrounded()))
            body_.myRigidbody->addForce({0, -50000, 0});
    }
    if (w.axle) w.axle->setLocalPosition(axlePos);
}

void BikeControl::spawnDust(int index) {
    // Called on each step with contact, but the effect is made once per wheel and then reused. If
    // instantiating fails, the slot stays empty and the next contact tries again.
    if (bikeParticles.brakeParticlePrefab.empty() || body_.Particle[index]) return;
    const engine::Transform* at = body_.wheels[index].wheel ? body_.wheels[index].wheel : &transform();
    engine::SceneObject* p =
        scene().instantiate(bikeParticles.brakeParticlePrefab, at->position(), transform().rotation(), &transform());
    if (!p) return;
    p->name = "WheelParticle";
    body_.Particle[index] = p;
    dust_[index] = p->getComponentInChildren<engine::ParticleSystem>(true);
    dustSound_[index] = p->getComponent<engine::AudioSource>();
    if (!dustSound_[index]) dustSound_[index] = p->addComponent<engine::AudioSource>();
}

void BikeControl::driftState(int index, float /*sidewaysSlip*/) {
    BikeSetting& s = bikeSetting;
    if ((drive_.speed < 10 && drive_.suttaa == 1) || drive_.speed > s.LimitForwardSpeed - 25) drive_.suttaa = 0;
    if (input.accelFwd > 0 && drive_.speed > 4 && drive_.speed < s.LimitForwardSpeed - 25 && drive_.suttaa == 1)
        stunts_.suttauslopetuslaskuri = 0;

    bool ended = false;
    if (input.accelFwd < 0.1f && drive_.suttaa == 1) {
        // Counted once per step, on the driven wheel: a released throttle ends the drift after
        // 41 steps whether or not the front wheel is down.
        if (input.accelBack == 0 && body_.wheels[index].drive) stunts_.suttauslopetuslaskuri += 1;
        drive_.slip = 0.9f;
        if (stunts_.suttauslopetuslaskuri > 40) {
            drive_.suttaa = 0;
            stunts_.suttauslopetuslaskuri = 0;
            ended = true;
        }
    }

    engine::AudioSource* sound = dustSound_[index];
    if (drive_.suttaa == 1 && !ended) {
        stunts_.suttas = 1;
        if (engine::SceneObject* p = found_.playerr.get()) p->sendMessage("driftaany");
        // Tilt beyond 0.7 either way turns the bars 10 degrees one way and the body 10 degrees the
        // other, a tenth of the remaining way per call. Anything less puts both straight at once.
        const float k = input.kallistusarvo2 > 0.7f ? 10.0f : (input.kallistusarvo2 < -0.7f ? -10.0f : 0.0f);
        if (k != 0) {
            if (s.MainBody2)
                s.MainBody2->setLocalRotation(
                    Quaternion::slerp(s.MainBody2->localRotation(), Quaternion::euler(0, -k, 0), 0.1f));
            if (s.bikeSteer)
                s.bikeSteer->setLocalRotation(
                    Quaternion::slerp(s.bikeSteer->localRotation(), Quaternion::euler(drive_.keulakulma, k, 0), 0.1f));
        } else {
            if (s.MainBody2) s.MainBody2->setLocalRotation(Quaternion::identity());
            if (s.bikeSteer) s.bikeSteer->setLocalRotation(Quaternion::euler(drive_.keulakulma, 0, 0));
        }
        if (sound) {
            sound->volume = 0.5f;
            if (!sound->isPlaying() && drive_.Endo > -1) sound->play();
        }
        if (index == 1) {
            showDriftMeters();
            if (drive_.Endo > -1) {
                if (engine::ParticleSystem* p = dust_[index]; p && !p->isPlaying()) p->play();
                // Halves the rear grip. This step's stiffness was already set in wheelStep, so it
                // takes effect from the next one.
                drive_.slip = 2;
            }
        }
    } else if (stunts_.suttas == 1) {
        // suttas remembers that a drift was running, so this ending runs once, on the first wheel
        // with ground contact after the drift stops. payDrift has to come before the counters are
        // cleared.
        stunts_.driftauskerroin = 1;
        stunts_.suttas = 0;
        clearRiderDrift();
        drive_.slip = 0.5f;
        input.accelBack = 0;
        payDrift();
        stunts_.suttauslaskuri = 0;
        stunts_.suttauslaskuri2 = 0;
        if (drive_.Endo > -2 && s.bikeSteer) s.bikeSteer->setLocalRotation(Quaternion::euler(drive_.keulakulma, 0, 0));
    }
}

void BikeControl::groundFeedback(int index, float sidewaysSlip, const engine::SceneObject& ground) {
    const bool rear = index == 1;
    const bool drifting = drive_.suttaa == 1;
    const float side = std::fabs(sidewaysSlip);
    engine::ParticleSystem* dust = dust_[index];
    engine::AudioSource* sound = dustSound_[index];
    auto emit = [&] {
        if (dust && !dust->isPlaying()) dust->play();
    };
    auto play = [&] {
        if (sound && !sound->isPlaying()) sound->play();
    };

    bool surfaceRolls = false;
    // The loop does not stop at a match, so if two entries share a tag the later one decides. A
    // skid clip starts at once, while the rolling clip waits until the current sound has finished.
    for (const HitGround& g : bikeSetting.hitGround) {
        if (g.tag != ground.tag) continue;
        if (g.tag != "Street" && drive_.speed > 100 && !drifting) drive_.slip = 1.5f;
        if (sound) {
            if ((drive_.brake || side > 0.5f) && drive_.speed > 1) setClip(*sound, g.brakeSound);
            else if (sound->clip != g.groundSound && !sound->isPlaying()) sound->clip = g.groundSound;
        }
        if (dust) dust->startColor = g.brakeColor;
        surfaceRolls = g.grounded;
    }

    if (drive_.brake && rear && body_.wheels[index].wheel) {
        // wheelStep leaves the wheel's rotation alone while both controls are held, so the
        // spinning tyre is turned here, 30 degrees a step.
        body_.wheels[index].wheel->rotate(Vector3{-30, 0, 0});
        emit();
    }

    if (surfaceRolls && drive_.speed > 5 && !drive_.brake) {
        if (!drifting) emit();
        if (sound) sound->volume = 0.5f;
        play();
    } else {
        // v is the speed only when braking or sliding sideways, otherwise 0. A skid's volume
        // follows speed, 0.5 at 30 and full from 60. Without a skid and with the throttle closed,
        // the volume falls 0.2 a step, so 0.5 is silent after three.
        const float v = (drive_.brake || side > 0.6f) ? drive_.speed : 0.0f;
        if (v > 1 && (drive_.accel < 0 || (rear && (drive_.brake || side > 0.6f)))) {
            play();
            if (!drifting) emit();
            if (sound) sound->volume = math::clamp(drive_.speed / 60, 0.0f, 1.0f);
        } else if (v <= 1 && !(input.accelFwd > 0)) {
            if (dust) dust->stop();
            if (sound) sound->volume = math::moveTowards(sound->volume, 0, kStep * 10);
        }
    }
}

// -- frame ----------------------------------------------------------------------------------------

void BikeControl::update() {
    BikeSetting& s = bikeSetting;
    const float t = time().deltaTime();

    levelTargets();
    measureEndo();

    if (drive_.speed < 5) drive_.Endo = math::moveTowards(drive_.Endo, 0, s.speedWheelie2 * t * 3);

    if (input.accelFwd != 0) {
        const bool calm = !input.shift && drive_.Wheelie == 0 && drive_.Endo > -1;
        // Less grip lets the wheel spin up to a higher speed. Grip 45 gives a limit of 20, so
        // opening the throttle at 15 starts a drift; from grip 60 the limit is 0, which no speed
        // is below.
        const float gripLimit = performance.grip <= 19   ? 80.0f
                                : performance.grip <= 39 ? 40.0f
                                : performance.grip <= 59 ? 20.0f
                                                         : 0.0f;
        if (calm && drive_.speed < gripLimit) {
            drive_.suttaa = 1;
        } else if (input.shift2 && input.accelFwd == 1 && drive_.speed > 20 &&
                   drive_.speed < s.LimitForwardSpeed - 15 && drive_.Endo > -1) {
            // Full throttle while leaning forward starts a drift whatever the grip. A wheelie
            // above 10 degrees is dropped at once.
            drive_.suttaa = 1;
            if (drive_.Wheelie > 10) drive_.Wheelie = 0;
        }
    }

    if (live.crash) {
        if (s.MainBody) s.MainBody->setLocalRotation(Quaternion::identity());
        if (s.MainBody2) s.MainBody2->setLocalRotation(Quaternion::identity());
        // Zeroing the angles also ends the two conditions in leanAndSpeed that throw the rider,
        // and returning here leaves the tumbling body to the physics.
        drive_.Wheelie = drive_.Endo = 0;
        return;
    }

    const float roll = transform().eulerAngles().z;
    drive_.flipRotate = roll > 90 && roll < 270 ? 180.0f : 0.0f;

    // Clamped before pitchUpdate adds this frame's change, so the pose can pass maxWheelie by one
    // frame's rise before it is pulled back.
    drive_.Wheelie = math::clamp(drive_.Wheelie, 0.0f, s.maxWheelie);

    pitchUpdate(t);

    const float localRoll = transform().localEulerAngles().z;
    // The roll correction snaps the bike to upright or fully upside down, whichever is nearer: a
    // roll of 20 gets -20, a roll of 170 gets 180 - 170 = 10. The wheelie tilts MainBody only, not
    // the physics body.
    drive_.deltaRotation1 = Quaternion::euler(-drive_.Wheelie, 0, drive_.MotorRotation + drive_.flipRotate - localRoll);
    drive_.deltaRotation2 = Quaternion::euler(0, 0, drive_.flipRotate - localRoll);
    if (body_.myRigidbody) body_.myRigidbody->moveRotation(body_.myRigidbody->rotation() * drive_.deltaRotation2);
    if (s.MainBody) s.MainBody->setLocalRotation(drive_.deltaRotation1);
    // During a drift driftState turns MainBody2, so the endo pitch must not overwrite it.
    if (drive_.suttaa != 1 && s.MainBody2) s.MainBody2->setLocalRotation(Quaternion::euler(-drive_.Endo, 0, 0));
}

void BikeControl::pitchUpdate(float t) {
    BikeSetting& s = bikeSetting;
    const float v = drive_.speed;
    const float k = input.kallistusarvo;
    const float sw = s.speedWheelie;
    const float sw2 = s.speedWheelie2;
    // The rates divide by speed / 50: a slow bike lifts its wheel faster. Standing still the
    // rate would be infinite, so speed is kept off zero.
    const float per = std::fmax(v, 0.01f) / 50;
    const bool drifting = drive_.suttaa == 1;

    if (drive_.shifting) {
        if (drive_.Endo < -1) {
            drive_.Endo = math::moveTowards(drive_.Endo, 0, k * sw * 2 * t * 2.3f);
            return;
        }
        hud_.angleBarColour();
        if (input.accelFwd != 0 && v > 5 && v < s.LimitForwardSpeed - 5 && !drifting) {
            // With a tilt of 0.5, speedWheelie at 40 and a 0.02 s frame, speed 100 gives 0.4 / 2 *
            // 8.5 = 1.7 degrees, and speed 25 gives 6.8. Past 50 degrees the smaller factor makes
            // the rise easier to hold.
            drive_.Wheelie += k * sw * t / per * (drive_.Wheelie < 50 ? 8.5f : 5.0f);
        } else if ((input.accelFwd != 0 && v < 10) || v > s.LimitForwardSpeed - 5) {
            // Near top speed, or with the throttle open at a crawl, the front drops quickly. The
            // branch above has already taken normal riding from speed 5 up.
            drive_.Wheelie = math::moveTowards(drive_.Wheelie, 0, sw * 2 * t * 9.9f);
            drive_.suttaa = 0;
        } else if (drive_.Wheelie > 70 && input.accelBack != 0) {
            drive_.Wheelie += k * sw * t / per;
        } else if (drive_.Wheelie > 70) {
            // Past 70 degrees the bike is near balance and sinks slowly. With speedWheelie at 40
            // and a closed throttle that is 44 degrees a second, against 232 below 70.
            drive_.Wheelie = math::moveTowards(drive_.Wheelie, 0, sw * t * (input.accelFwd == 1 ? 0.3f : 1.1f));
        } else {
            drive_.Wheelie = math::moveTowards(drive_.Wheelie, 0, sw * 2 * t * (input.accelFwd == 1 ? 0.9f : 2.9f));
        }
    } else if (input.shift2 && v > 15 && !drive_.brake && !drifting) {
        // The front must come down to 1 degree or less before the rear can rise. The tilt is
        // negative here, so adding it drives Endo down: fast under full brake, slower without it
        // once past -30. Before that point, letting go of the brake lets the rear settle.
        if (drive_.Wheelie > 1) drive_.Wheelie = math::moveTowards(drive_.Wheelie, 0, sw * 2 * t * 11.3f);
        else if (input.accelBack == -1) drive_.Endo += k * sw2 * t / per * 9.5f;
        else if (drive_.Endo < -30) drive_.Endo += k * sw2 * t / per * 2;
        else drive_.Endo = math::moveTowards(drive_.Endo, 0, sw2 * 2 * t * 2.3f);
    } else {
        if (body_.myRigidbody) body_.myRigidbody->setCenterOfMass({0, 0, 0});
        // With any other keulii value the wheelie angle stays where it is once the rider stops
        // pulling.
        if (level.keulii == 0) drive_.Wheelie = math::moveTowards(drive_.Wheelie, 0, sw * 2 * t * 2.3f);
    }
}

// The engine layers follow the revs once the bike is live.
void BikeControl::engineSound() {
    if (live.ready == 1) updateEngineSound(*this);
}

} // namespace game
