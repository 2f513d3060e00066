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

constexpr float kStep = 0.02f;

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
    if (s.automaticGear) NeutralGear = false;

    myRigidbody = object().getComponent<engine::RigidBody>();
    if (s.bikeSteer) {
        keulakulma = s.bikeSteer->localEulerAngles().x;
        steerRest_ = s.bikeSteer->localRotation();
    }

    ConnectWheel& cw = bikeWheels.wheels;
    wheels[0] = SetWheelComponent(cw.wheelFront, cw.AxleFront, false, 35, 0);
    wheels[1] = SetWheelComponent(cw.wheelBack, cw.AxleBack, true, 0, 0);

    s.stiffness = omastiffness;
    for (WheelComponent& w : wheels) {
        if (!w.collider) continue;
        engine::Transform& ct = w.collider->transform();
        Vector3 p = ct.localPosition();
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
    for (engine::Collider* c : wheel->object().getComponents<engine::Collider>())
        if (!dynamic_cast<engine::WheelCollider*>(c)) w.meshCollider = c;
    return w;
}

// -- start ----------------------------------------------------------------------------------------

void BikeControl::start() {
    engine::Store& store = prefs();
    engine::Scene& sc = scene();

    coinskerroin = multiplier(store.getInt("coinskerroin"));
    expkerroin = multiplier(store.getInt("expkerroin"));
    mopo = store.getInt("mopo");
    maa = store.getInt("maa");
    // The bike rides as the garage built it: the stored base values with its parts, tuning
    // and upgrade levels, the same figures the garage's bars show.
    const bikebuild::RideValues values = bikebuild::rideValues(store, mopo);
    acc = values.acc;
    comborecord = store.getInt("combo");

    if (myRigidbody) {
        using C = engine::BodyLocks;
        if (maa == 1000) {
            transform().setLocalEulerAngles({0, 0, 0});
            myRigidbody->setRotation(transform().rotation());
            myRigidbody->setConstraints(C::FreezePositionX | C::FreezeRotationY | C::FreezeRotationZ);
        } else {
            myRigidbody->setConstraints(C::FreezePositionZ | C::FreezeRotationY | C::FreezeRotationZ);
        }
    }
    rideYaw = transform().eulerAngles().y;
    rideStart_ = transform().position();

    sound1.reset(sc.find("sound1"));

    speedarvo = values.speed;
    driftausmeterrecord = store.getInt("driftmeter");
    bikeSetting.LimitForwardSpeed = static_cast<float>(speedarvo);

    stuntparentnew.reset(sc.find("stuntplace3a"));
    cameraa.reset(sc.find("Main Camera"));
    hud_.find();
    tilt_.reset(componentOf<gyro>(cameraa.get()));

    coins = store.getInt("coins");
    hud_.showCoins();
    // A sequence never grows past six presses: room for it up front keeps presses allocation-free.
    temppustring.reserve(8);

    myrecord = store.getFloat("myrecord");
    myrecord2 = store.getFloat("myrecord2");
    totalwheelies = store.getFloat("totalwheelies");

    bikespawn.reset(sc.find("bikespawn"));
    tutorialPlace_.reset(sc.find("tutopaikka"));
    mytime = mytime2 = 0;

    startRoutine(findparts2());
    store.setInt("playedthegame", 1);
    // The records and totals a ride writes as it goes exist from its start, with the values they
    // read as, so the first payout of a new profile makes no key in the middle of a step.
    for (const char* key : {"coins", "combo", "driftmeter"})
        if (!store.hasKey(key)) store.setInt(key, store.getInt(key));
    for (const char* key : {"myrecord", "myrecord2", "totalwheelies"})
        if (!store.hasKey(key)) store.setFloat(key, store.getFloat(key));

    if (maa >= 1 && maa <= 999) {
        levelTimeLimit();
        if (engine::SceneObject* t = sc.findAny("trainingmode")) sc.destroy(t);
    }

    laskearvoo();
}

void BikeControl::laskearvoo() {
    const bikebuild::RideValues values = bikebuild::rideValues(prefs(), mopo);
    grip = values.grip;
    wheeliearvo = values.wheelie;
    endoarvo = values.endo;
    bikeSetting.speedWheelie = static_cast<float>(wheeliearvo);
    bikeSetting.speedWheelie2 = static_cast<float>(endoarvo);
    bikeSetting.bikePower = static_cast<float>(values.acc);
    bikeSetting.shiftPower = bikeSetting.bikePower;
    maxspeed = speedarvo;
    hud_.setRanges(static_cast<float>(speedarvo));
}

engine::Routine BikeControl::findparts2() {
    co_await engine::WaitSeconds{1.0f};
    engine::Scene& sc = scene();
    playerr.reset(sc.find("Player"));
    if (auto* a = componentOf<engine::AudioSource>(sc.find("LowCrashSound"))) a->volume = 1;

    stuntosa1.reset(sc.find(" R Thigh"));
    stuntosa2.reset(sc.find(" R Calf"));
    stuntosa3.reset(sc.find(" L Thigh"));
    stuntosa4.reset(sc.find(" L Calf"));
    stuntosa5.reset(sc.find(" L UpperArm"));
    stuntosa5b.reset(sc.find(" R UpperArm"));
    stuntosa6.reset(sc.find(" L ForeArm"));
    stuntosa7.reset(sc.find(" L Hand"));
    stuntosa7b.reset(sc.find(" R Hand"));
    stuntosa8.reset(sc.find(" Pelvis"));
    stuntosa10kasi2.reset(sc.find(" R Hand"));
    stuntosa11.reset(sc.find(" R Foot"));
    stuntosa12.reset(sc.find(" L Foot"));

    lefthandle.reset(findOwnOrScene("Lefthandle"));
    righthandle.reset(findOwnOrScene("Righthandle"));
    takajalkatappi1.reset(findOwnOrScene("Leftfootback"));
    takajalkatappi2.reset(findOwnOrScene("Rightfootback"));
    takapenkkipaikka.reset(findOwnOrScene("backseatgizmo"));
    tuli.reset(findOwnOrScene("tuli"));
    flameHolder_ = nullptr;
    flame_ = nullptr;
    if (engine::Transform* t = tf(tuli))
        if (engine::Transform* c0 = t->getChild(0)) {
            flameHolder_ = c0;
            flame_ = c0->object().getComponentInChildren<engine::ParticleSystem>(true);
        }

    if (engine::SceneObject* h = sc.find("savehelmetbutton")) h->sendMessage("loadracehelmet");

    wheelbackkii.reset(findOwnOrScene("WheelBack"));
    mymain2.reset(findOwnOrScene(" Main2"));
    wheelbackkipaikka.reset(findOwnOrScene("WheelBackWheelCollider"));
    riderAnimator_.reset(nullptr);
    if (engine::SceneObject* p = playerr.get()) {
        if (auto* rider = p->getComponent<BikeAnimation>(); rider && rider->animator)
            riderAnimator_.reset(rider->animator);
        else riderAnimator_.reset(p->getComponentInChildren<engine::Animator>(true));
    }
    ready = 1;
}

engine::Routine BikeControl::cleartext() {
    co_await engine::WaitSeconds{1.0f};
    hud_.clearLanding();
}

// -- gears ----------------------------------------------------------------------------------------

void BikeControl::ShiftUp() {
    float now = static_cast<float>(time().timeSinceLevelLoad());
    if (now < shiftDelay) return;
    if (currentGear >= static_cast<int>(bikeSetting.gears.size()) - 1) return;
    if (bikeSounds.switchGear) bikeSounds.switchGear->play();
    shiftDelay = now + 0.5f;
    ++currentGear;
    shiftTime = 0.5f;
}

void BikeControl::ShiftDown() {
    float now = static_cast<float>(time().timeSinceLevelLoad());
    if (now < shiftDelay) return;
    // In neutral the gear index may not go below reverse either: there is no gear -1.
    if (currentGear <= 0) return;
    if (bikeSounds.switchGear) bikeSounds.switchGear->play();
    --currentGear;
    showFlame();
    if (engine::SceneObject* s = sound1.get()) s->sendMessage("soitapauke");
    shiftTime = 1;
    shiftDelay = now + 0.1f;
}

void BikeControl::showFlame() {
    if (!flameHolder_) return;
    flameHolder_->object().setActive(true);
    if (flame_ && !flame_->isPlaying()) flame_->play();
}

bool BikeControl::resetUpright() {
    engine::RigidBody* rb = myRigidbody;
    if (!rb || crash || !enabled() || rb->isKinematic()) return false;
    const Quaternion upright = Quaternion::euler(0, rideYaw, 0);
    // Back on the bike's own line across the track: the body may only move along it and up, and
    // a bike set down beside the road would fall off the slab.
    const Vector3 along = upright * Vector3::forward();
    const Vector3 at = rb->position();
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
    Wheelie = 0;
    Endo = 0;
    flipRotate = 0;
    if (bikeSetting.MainBody) bikeSetting.MainBody->setLocalRotation(Quaternion::identity());
    if (bikeSetting.MainBody2) bikeSetting.MainBody2->setLocalRotation(Quaternion::identity());
    ++resets;
    return true;
}

void BikeControl::crashRider() {
    engine::SceneObject* p = playerr.get();
    if (!p) p = scene().find("Player");
    if (p) p->sendMessage("kaatuunytt");
}

// -- physics step ---------------------------------------------------------------------------------

void BikeControl::fixedUpdate() {
    BikeSetting& s = bikeSetting;
    engine::RigidBody* rb = myRigidbody;
    const Vector3 forward = transform().forward();

    // Nobody can ride for the target while reading the card, so the clock waits for it.
    if (levelClock && !tutorialUp()) haastetimer -= kStep;

    if (rb && speed > 5 && speed < s.LimitForwardSpeed - 20 && accelFwd == 1 && Endo > -1 && !brake)
        rb->addForce(forward * static_cast<float>(acc * 100));

    trickTimeout();

    if (olipaussil == 1 && ++paussitimer > 200) {
        olipaussil = 0;
        paussitimer = 0;
    }
    if (paukkui == 1 && ++paukkuitimer > 300) {
        paukkui = 0;
        paukkuitimer = 0;
    }

    trickPose();

    if (suttaa == 1) {
        suttauslaskuri2 += speed * 0.005f;
        suttauslaskuri += driftauskerroin * 0.1f;
    }

    if (gyro* g = tilt_.get()) kallistusarvo = g->leanFor(*this);
    if (mopo == 12 && accelFwd == 1) kallistusarvo += 0.2f;

    // The rear wheel follows the endo pitch while the rear is up or sliding.
    if (engine::Transform* rear = tf(wheelbackkii)) {
        if (Endo < -1 || suttaa == 1) {
            if (engine::Transform* m2 = tf(mymain2); m2 && rear->parent() != m2) rear->setParent(m2);
        } else if (ready == 1) {
            if (engine::Transform* holder = tf(wheelbackkipaikka)) {
                if (rear->parent() != holder) rear->setParent(holder);
                rear->setPosition(holder->position());
            }
        }
    }

    tiltIntent();

    brake = accelFwd == 1 && accelBack == -1;

    if (rb && speed > 5 && speed < s.LimitForwardSpeed - 5 && accel != 1) rb->addForce(forward * 15500.0f);

    speed = rb ? rb->velocity().magnitude() * 3 : 0;
    hud_.updateSpeedBar();

    if (Wheelie > 105 && olipaussil == 0) {
        tailsoi = 1;
        if (engine::SceneObject* so = sound1.get()) so->sendMessage("soitalicence2");
        if (++mykillertimer > 30) crashRider();
    } else if (tailsoi == 1) {
        mykillertimer = 0;
        tailsoi = 0;
        if (engine::SceneObject* so = sound1.get()) so->sendMessage("lopetatail");
    }

    if (Endo < -90) crashRider();

    measureWheelie();

    if (crash && rb) {
        rb->setConstraints(engine::BodyLocks::None);
        rb->setCenterOfMass({0, 0, 0});
    }

    accel = accelFwd != 0 ? accelFwd : accelBack;

    if (s.automaticGear) {
        if (currentGear == 0 && accel > 0) {
            if (speed < 5) ShiftUp();
        } else if (currentGear == 1 && accel < 0) {
            if (speed < 1) ShiftDown();
        } else if (motorRPM > s.shiftUpRPM && accel > 0 && speed > 10 && !brake) {
            ShiftUp();
        } else if (motorRPM < s.shiftDownRPM && currentGear >= 2) {
            ShiftDown();
        }
    }

    wantedRPM = accel * 5500 * 0.1f + wantedRPM * 0.9f;

    float feedbackSum = 0;
    int feedbackCount = 0;
    for (int i = 0; i < 2; ++i) wheelStep(i, feedbackSum, feedbackCount);

    const int gearCount = static_cast<int>(s.gears.size());
    const float ratio = gearCount > 0 ? s.gears[math::clamp(currentGear, 0, gearCount - 1)] : 0.0f;
    const float feedback = feedbackCount > 0 ? feedbackSum / feedbackCount : 0.0f;
    motorRPM = motorRPM * 0.95f + std::fabs(feedback * ratio) * 0.05f;
    // The rev limiter: past the red line the engine drops back rather than sitting on it.
    if (motorRPM > 5500) motorRPM = 5200;

    const int last = static_cast<int>(efficiencyTable.size()) - 1;
    const int entry = math::clamp(static_cast<int>(motorRPM / efficiencyTableStep), 0, last);
    const float efficiency = efficiencyTable[entry];

    if (engine::WheelCollider* c = wheels[1].collider) {
        if (std::fabs(c->rpm()) > std::fabs(wantedRPM)) {
            c->motorTorque = 0;
        } else if (!brake && accel != 0 && !NeutralGear && Endo > -1 &&
                   ((speed < s.LimitForwardSpeed && currentGear > 0) ||
                    (speed < s.LimitBackwardSpeed && currentGear == 0))) {
            c->motorTorque = curTorque * ratio * efficiency + c->motorTorque * 0.9f;
        } else {
            c->motorTorque = 0;
            c->brakeTorque = 2000;
        }
    }

    if (ready == 1) engineSound();
}

void BikeControl::tiltIntent() {
    BikeSetting& s = bikeSetting;
    const float k = kallistusarvo;
    const bool tooFast = k > 0.05f && Wheelie < 120 && speed > s.LimitForwardSpeed - 5;
    hud_.showTooFast(tooFast);
    if (k > 0.05f && Wheelie < 120) {
        if (Endo < -1) {
            float f = Endo < -40 ? (accelBack == -1 ? 4.3f : 2.3f) : (accelBack == -1 ? 6.3f : 4.3f);
            Endo = math::moveTowards(Endo, 0, k * s.speedWheelie2 * 2 * kStep * f);
        } else {
            shift = true;
            shift2 = false;
        }
    } else if (k < -0.05f) {
        shift = false;
        shift2 = true;
        if (Wheelie < 1)
            if (engine::Transform* rear = tf(wheelbackkii))
                if (engine::Transform* m2 = tf(mymain2); m2 && rear->parent() != m2) rear->setParent(m2);
    } else {
        if (Endo < -1) {
            float d = Endo < -40 ? s.speedWheelie2 * kStep * (accelBack == -1 ? 3.0f : 1.0f)
                                 : s.speedWheelie2 * 2 * kStep * (accelBack != -1 ? 4.3f : 9.3f) * 0.1f;
            Endo = math::moveTowards(Endo, 0, d);
        }
        shift = false;
        shift2 = false;
    }
    hud_.updateAngleBar();
}

void BikeControl::wheelStep(int index, float& feedbackSum, int& feedbackCount) {
    WheelComponent& w = wheels[index];
    engine::WheelCollider* c = w.collider;
    if (!c) return;
    BikeSetting& s = bikeSetting;
    const bool rear = index == 1;
    const bool drifting = suttaa == 1;

    if (w.drive) {
        if (NeutralGear) feedbackSum += s.idleRPM * 2 * accel;
        else if (brake && currentGear < 2) feedbackSum += accel * s.idleRPM;
        else feedbackSum += c->rpm();
        ++feedbackCount;
    }

    if (c->enabled() == crash) c->setEnabled(!crash);
    if (w.meshCollider && w.meshCollider->enabled() != crash) w.meshCollider->setEnabled(crash);

    auto easeSlip = [&](float rate) {
        if (!drifting && speed > 200) slip = 0.5f;
        else if (!drifting && speed > 120) slip = 1;
        else slip = math::lerp(slip, 1, rate);
    };
    if (accel < 0 || (brake && rear)) {
        if (brake && accel > 0) slip = math::lerp(slip, 1, 0.002f);
        else if (speed > 1) easeSlip(0.02f);
        else slip = math::lerp(slip, 1, 0.02f);
        if (myRigidbody) myRigidbody->addForce(transform().forward() * -8000.0f);
        c->brakeTorque = s.brakePower;
        wantedRPM = 0;
        w.rotation = w_rotate;
    } else if (!brake) {
        c->brakeTorque = accel == 0 ? 3000.0f : 0.0f;
        easeSlip(0.02f);
        w_rotate = w.rotation;
    }

    if (rear) {
        // A slip of 0 would be a wheel without grip at all, not an infinitely sticky one.
        const float st = slip > 0 ? s.stiffness / slip : s.stiffness;
        c->forwardFriction.stiffness = st;
        c->sidewaysFriction.stiffness = st;
    }

    if (shift && speed > 3) {
        shifting = true;
        curTorque = powerShift == 0 ? s.bikePower : s.shiftPower;
    } else {
        shifting = false;
        curTorque = s.bikePower;
    }

    if (!brake && w.wheel) {
        w.rotation = std::fmod(w.rotation + kStep * c->rpm() * 360 / 60, 360.0f);
        w.wheel->setLocalRotation(Quaternion::euler(w.rotation, 0, 0));
    }

    engine::WheelHit hit;
    const bool contact = c->getGroundHit(hit) && (rear || Wheelie == 0);
    Vector3 axlePos = w.axle ? w.axle->localPosition() : Vector3{};
    const float travel = bikeWheels.setting.Distance;
    if (contact) {
        spawnDust(index);
        driftState(index, hit.sidewaysSlip);
        if (hit.collider) groundFeedback(index, hit.sidewaysSlip, hit.collider->object());
        if (w.wheel && w.axle) {
            const float lift = Vector3::dot(w.wheel->position() - hit.point, transform().up()) - c->radius;
            axlePos.y = math::clamp(axlePos.y - lift, w.startPos.y - travel, w.startPos.y + travel);
        }
        if (myRigidbody) myRigidbody->setAngularDrag(crash ? 0.0f : 10.0f);
        grounded = true;
    } else {
        grounded = false;
        if (engine::ParticleSystem* p = dust_[index]) p->stop();
        axlePos.y = w.startPos.y - travel;
        engine::WheelCollider* a = wheels[0].collider;
        engine::WheelCollider* b = wheels[1].collider;
        if (myRigidbody && !(a && a->isGrounded()) && !(b && b->isGrounded())) myRigidbody->addForce({0, -50000, 0});
    }
    if (w.axle) w.axle->setLocalPosition(axlePos);
}

void BikeControl::spawnDust(int index) {
    if (bikeParticles.brakeParticlePrefab.empty() || Particle[index]) return;
    const engine::Transform* at = wheels[index].wheel ? wheels[index].wheel : &transform();
    engine::SceneObject* p =
        scene().instantiate(bikeParticles.brakeParticlePrefab, at->position(), transform().rotation(), &transform());
    if (!p) return;
    p->name = "WheelParticle";
    Particle[index] = p;
    dust_[index] = p->getComponentInChildren<engine::ParticleSystem>(true);
    dustSound_[index] = p->getComponent<engine::AudioSource>();
    if (!dustSound_[index]) dustSound_[index] = p->addComponent<engine::AudioSource>();
}

void BikeControl::driftState(int index, float /*sidewaysSlip*/) {
    BikeSetting& s = bikeSetting;
    if ((speed < 10 && suttaa == 1) || speed > s.LimitForwardSpeed - 25) suttaa = 0;
    if (accelFwd > 0 && speed > 4 && speed < s.LimitForwardSpeed - 25 && suttaa == 1) suttauslopetuslaskuri = 0;

    bool ended = false;
    if (accelFwd < 0.1f && suttaa == 1) {
        // Counted once per step, on the driven wheel: a released throttle ends the drift after
        // 41 steps whether or not the front wheel is down.
        if (accelBack == 0 && wheels[index].drive) suttauslopetuslaskuri += 1;
        slip = 0.9f;
        if (suttauslopetuslaskuri > 40) {
            suttaa = 0;
            suttauslopetuslaskuri = 0;
            ended = true;
        }
    }

    engine::AudioSource* sound = dustSound_[index];
    if (suttaa == 1 && !ended) {
        suttas = 1;
        if (engine::SceneObject* p = playerr.get()) p->sendMessage("driftaany");
        const float k = kallistusarvo2 > 0.7f ? 10.0f : (kallistusarvo2 < -0.7f ? -10.0f : 0.0f);
        if (k != 0) {
            if (s.MainBody2)
                s.MainBody2->setLocalRotation(
                    Quaternion::slerp(s.MainBody2->localRotation(), Quaternion::euler(0, -k, 0), 0.1f));
            if (s.bikeSteer)
                s.bikeSteer->setLocalRotation(
                    Quaternion::slerp(s.bikeSteer->localRotation(), Quaternion::euler(keulakulma, k, 0), 0.1f));
        } else {
            if (s.MainBody2) s.MainBody2->setLocalRotation(Quaternion::identity());
            if (s.bikeSteer) s.bikeSteer->setLocalRotation(Quaternion::euler(keulakulma, 0, 0));
        }
        if (sound) {
            sound->volume = 0.5f;
            if (!sound->isPlaying() && Endo > -1) sound->play();
        }
        if (index == 1) {
            showDriftMeters();
            if (Endo > -1) {
                if (engine::ParticleSystem* p = dust_[index]; p && !p->isPlaying()) p->play();
                slip = 2;
            }
        }
    } else if (suttas == 1) {
        driftauskerroin = 1;
        suttas = 0;
        clearRiderDrift();
        slip = 0.5f;
        accelBack = 0;
        payDrift();
        suttauslaskuri = 0;
        suttauslaskuri2 = 0;
        if (Endo > -2 && s.bikeSteer) s.bikeSteer->setLocalRotation(Quaternion::euler(keulakulma, 0, 0));
    }
}

void BikeControl::groundFeedback(int index, float sidewaysSlip, const engine::SceneObject& ground) {
    const bool rear = index == 1;
    const bool drifting = suttaa == 1;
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
    for (const HitGround& g : bikeSetting.hitGround) {
        if (g.tag != ground.tag) continue;
        if (g.tag != "Street" && speed > 100 && !drifting) slip = 1.5f;
        if (sound) {
            if ((brake || side > 0.5f) && speed > 1) setClip(*sound, g.brakeSound);
            else if (sound->clip != g.groundSound && !sound->isPlaying()) sound->clip = g.groundSound;
        }
        if (dust) dust->startColor = g.brakeColor;
        surfaceRolls = g.grounded;
    }

    if (brake && rear && wheels[index].wheel) {
        wheels[index].wheel->rotate(Vector3{-30, 0, 0});
        emit();
    }

    if (surfaceRolls && speed > 5 && !brake) {
        if (!drifting) emit();
        if (sound) sound->volume = 0.5f;
        play();
    } else {
        const float v = (brake || side > 0.6f) ? speed : 0.0f;
        if (v > 1 && (accel < 0 || (rear && (brake || side > 0.6f)))) {
            play();
            if (!drifting) emit();
            if (sound) sound->volume = math::clamp(speed / 60, 0.0f, 1.0f);
        } else if (v <= 1 && !(accelFwd > 0)) {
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

    if (speed < 5) Endo = math::moveTowards(Endo, 0, s.speedWheelie2 * t * 3);

    if (accelFwd != 0) {
        const bool calm = !shift && Wheelie == 0 && Endo > -1;
        const float gripLimit = grip <= 19 ? 80.0f : grip <= 39 ? 40.0f : grip <= 59 ? 20.0f : 0.0f;
        if (calm && speed < gripLimit) {
            suttaa = 1;
        } else if (shift2 && accelFwd == 1 && speed > 20 && speed < s.LimitForwardSpeed - 15 && Endo > -1) {
            suttaa = 1;
            if (Wheelie > 10) Wheelie = 0;
        }
    }

    if (crash) {
        if (s.MainBody) s.MainBody->setLocalRotation(Quaternion::identity());
        if (s.MainBody2) s.MainBody2->setLocalRotation(Quaternion::identity());
        Wheelie = Endo = 0;
        return;
    }

    const float roll = transform().eulerAngles().z;
    flipRotate = roll > 90 && roll < 270 ? 180.0f : 0.0f;

    Wheelie = math::clamp(Wheelie, 0.0f, s.maxWheelie);

    pitchUpdate(t);

    const float localRoll = transform().localEulerAngles().z;
    deltaRotation1 = Quaternion::euler(-Wheelie, 0, MotorRotation + flipRotate - localRoll);
    deltaRotation2 = Quaternion::euler(0, 0, flipRotate - localRoll);
    if (myRigidbody) myRigidbody->moveRotation(myRigidbody->rotation() * deltaRotation2);
    if (s.MainBody) s.MainBody->setLocalRotation(deltaRotation1);
    if (suttaa != 1 && s.MainBody2) s.MainBody2->setLocalRotation(Quaternion::euler(-Endo, 0, 0));
}

void BikeControl::pitchUpdate(float t) {
    BikeSetting& s = bikeSetting;
    const float v = speed;
    const float k = kallistusarvo;
    const float sw = s.speedWheelie;
    const float sw2 = s.speedWheelie2;
    // The rates divide by speed / 50: a slow bike lifts its wheel faster. Standing still the
    // rate would be infinite, so speed is kept off zero.
    const float per = std::fmax(v, 0.01f) / 50;
    const bool drifting = suttaa == 1;

    if (shifting) {
        if (Endo < -1) {
            Endo = math::moveTowards(Endo, 0, k * sw * 2 * t * 2.3f);
            return;
        }
        hud_.angleBarColour();
        if (accelFwd != 0 && v > 5 && v < s.LimitForwardSpeed - 5 && !drifting) {
            Wheelie += k * sw * t / per * (Wheelie < 50 ? 8.5f : 5.0f);
        } else if ((accelFwd != 0 && v < 10) || v > s.LimitForwardSpeed - 5) {
            Wheelie = math::moveTowards(Wheelie, 0, sw * 2 * t * 9.9f);
            suttaa = 0;
        } else if (Wheelie > 70 && accelBack != 0) {
            Wheelie += k * sw * t / per;
        } else if (Wheelie > 70) {
            Wheelie = math::moveTowards(Wheelie, 0, sw * t * (accelFwd == 1 ? 0.3f : 1.1f));
        } else {
            Wheelie = math::moveTowards(Wheelie, 0, sw * 2 * t * (accelFwd == 1 ? 0.9f : 2.9f));
        }
    } else if (shift2 && v > 15 && !brake && !drifting) {
        if (Wheelie > 1) Wheelie = math::moveTowards(Wheelie, 0, sw * 2 * t * 11.3f);
        else if (accelBack == -1) Endo += k * sw2 * t / per * 9.5f;
        else if (Endo < -30) Endo += k * sw2 * t / per * 2;
        else Endo = math::moveTowards(Endo, 0, sw2 * 2 * t * 2.3f);
    } else {
        if (myRigidbody) myRigidbody->setCenterOfMass({0, 0, 0});
        if (keulii == 0) Wheelie = math::moveTowards(Wheelie, 0, sw * 2 * t * 2.3f);
    }
}

// The engine layers follow the revs once the bike is live.
void BikeControl::engineSound() {
    if (ready == 1) updateEngineSound(*this);
}

} // namespace game
