#pragma once
// A small ride for the bike's tests: a long flat street, a bike rig with its wheels, axles and
// visual bodies, a rider that records falls, a camera with the tilt reader and a sound player
// that records what it was asked to play.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/app/Harness.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/gyro.hpp"
#include "game/progress/bikespawn.hpp"

namespace bikefixture {

using engine::Vector3;

// Stands in for the rider's fall: it sets the bike's crash flag as the real rider does.
class FakeRider : public engine::Behaviour {
public:
    int falls = 0;
    int driftPoses = 0;
    game::BikeControl* bike = nullptr;

    void kaatuunytt() {
        ++falls;
        if (bike) bike->live.crash = true;
    }
    void driftaany() { ++driftPoses; }
    const engine::MessageTable* messages() const override {
        static const engine::MessageTable t = engine::Messages<FakeRider>()
                                                  .on("kaatuunytt", &FakeRider::kaatuunytt)
                                                  .on("driftaany", &FakeRider::driftaany)
                                                  .table;
        return &t;
    }
};

class FakeSound : public engine::Behaviour {
public:
    int pauke = 0, licence2 = 0, tailStops = 0, rengas = 0;
    void soitapauke() { ++pauke; }
    void soitarengas() { ++rengas; }
    void soitalicence2() { ++licence2; }
    void lopetatail() { ++tailStops; }
    const engine::MessageTable* messages() const override {
        static const engine::MessageTable t = engine::Messages<FakeSound>()
                                                  .on("soitapauke", &FakeSound::soitapauke)
                                                  .on("soitalicence2", &FakeSound::soitalicence2)
                                                  .on("lopetatail", &FakeSound::lopetatail)
                                                  .on("soitarengas", &FakeSound::soitarengas)
                                                  .table;
        return &t;
    }
};

// The ride start without its start-up work: it keeps the time table and counts the floating
// texts and record markers it is asked for, with the last amount it was given.
class FakeSpawn : public game::bikespawn {
public:
    int floatingTexts = 0;
    float lastAmount = 0;
    int wheelieRecords = 0, endoRecords = 0, driftRecords = 0;

    void start() override {}
    void floating() {
        ++floatingTexts;
        lastAmount = coins;
    }
    void wheelieRecord() { ++wheelieRecords; }
    void endoRecord() { ++endoRecords; }
    void driftRecord() { ++driftRecords; }
    const engine::MessageTable* messages() const override {
        static const engine::MessageTable t = engine::Messages<FakeSpawn>()
                                                  .on("spawncoins", &FakeSpawn::floating)
                                                  .on("spawnennatyswheelie", &FakeSpawn::wheelieRecord)
                                                  .on("spawnennatysendo", &FakeSpawn::endoRecord)
                                                  .on("spawnennatysdrifting", &FakeSpawn::driftRecord)
                                                  .table;
        return &t;
    }
};

struct Options {
    int maa = 1;
    int grip = 100;
    float maxWheelie = 40;
    bool automaticGear = true;
    bool withSceneObjects = true; // camera, rider, sound player, bones
    bool withDust = false;
    bool storeMultipliers = false;
    int coinskerroin = 0;
    float yaw = 90; // the ride start turns the bike to run along X
    // The scoring HUD (combo, targets, trick buttons, level menu), the ride start and an animator
    // on the rider.
    bool withRideHud = false;
    std::vector<int> timeTable; // the ride start's haasterataajat
    // Puts the bike's controller on its object; a test may hand in a subclass.
    game::BikeControl* (*addBike)(engine::SceneObject&) = nullptr;
};

inline std::unique_ptr<engine::Store> fixtureStore(const Options& o) {
    auto s = engine::makeMemoryStore();
    s->setInt("arvospeed", 100);
    s->setInt("arvoacc", 60);
    s->setInt("arvowheelie", 50);
    s->setInt("arvoendo", 50);
    s->setInt("arvogrip", o.grip);
    s->setInt("maa", o.maa);
    s->setInt("mopo", 1);
    s->setInt("coins", 1234);
    if (o.storeMultipliers) {
        s->setInt("coinskerroin", o.coinskerroin);
        s->setInt("expkerroin", o.coinskerroin);
    }
    return s;
}

inline engine::SceneObject* child(engine::Scene& sc, const char* name, engine::SceneObject* parent, Vector3 local) {
    engine::SceneObject* o = sc.createObject(name, parent);
    o->transform().setLocalPosition(local);
    return o;
}

// The bike faces +X in the levels, as the ride start spawns it; its origin sits 0.62 m up, where
// the rest of the suspension puts it, and is the centre of mass.
inline void buildRide(engine::Scene& sc, const Options& o) {
    // Slabs of 1 km make a 4 km street: wheel rays miss boxes of 2 km and more.
    for (float x : {0.0f, 1000.0f, 2000.0f, 3000.0f}) {
        engine::SceneObject* ground = sc.createObject("street");
        ground->tag = "street";
        ground->transform().setPosition({x, -1, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({1000, 2, 1000});
    }

    engine::SceneObject* bike = sc.createObject("mopo");
    bike->transform().setPositionAndRotation({0, 0.62f, 0}, engine::Quaternion::euler(0, o.yaw, 0));
    auto* rb = bike->addComponent<engine::RigidBody>();
    rb->setMass(2000);
    rb->setDrag(0.05f);
    rb->setCenterOfMass({0, 0, 0});
    rb->setInertiaTensor({900, 900, 300});
    auto* box = bike->addComponent<engine::BoxCollider>();
    box->setCenter({0, 0.25f, 0});
    box->setSize({0.3f, 0.4f, 1.2f});

    engine::SceneObject* mainBody = child(sc, "MainBody", bike, {0, 0, 0});
    engine::SceneObject* mainBody2 = child(sc, "MainBody2", mainBody, {0, 0, 0});
    engine::SceneObject* main2 = child(sc, " Main2", mainBody2, {0, 0, 0});
    engine::SceneObject* steer = child(sc, "bikeSteer", mainBody2, {0, 0.3f, 0.6f});
    steer->transform().setLocalEulerAngles({-24, 0, 0});
    child(sc, "Lefthandle", steer, {-0.3f, 0.3f, 0});
    child(sc, "Righthandle", steer, {0.3f, 0.3f, 0});
    child(sc, "Leftfootback", main2, {-0.2f, 0, -0.3f});
    child(sc, "Rightfootback", main2, {0.2f, 0, -0.3f});
    child(sc, "backseatgizmo", main2, {0, 0.5f, -0.4f});
    engine::SceneObject* tuli = child(sc, "tuli", main2, {0, 0.1f, -0.8f});
    engine::SceneObject* flame = child(sc, "flame", tuli, {0, 0, 0});
    flame->addComponent<engine::ParticleSystem>()->playOnStart = false;
    flame->setActive(false);

    engine::SceneObject* axleFront = child(sc, "AxleFront", bike, {0, -0.3f, 0.7f});
    engine::SceneObject* axleBack = child(sc, "AxleBack", bike, {0, -0.3f, -0.7f});
    engine::SceneObject* wheelFront = child(sc, "WheelFront", axleFront, {0, 0, 0});
    engine::SceneObject* wheelBack = child(sc, "WheelBack", axleBack, {0, 0, 0});
    for (engine::SceneObject* w : {wheelFront, wheelBack}) {
        auto* s = w->addComponent<engine::SphereCollider>();
        s->setRadius(0.3f);
        s->setEnabled(false);
    }

    auto* c = o.addBike ? o.addBike(*bike) : bike->addComponent<game::BikeControl>();
    c->bikeSetting.MainBody = &mainBody->transform();
    c->bikeSetting.MainBody2 = &mainBody2->transform();
    c->bikeSetting.bikeSteer = &steer->transform();
    c->bikeSetting.maxWheelie = o.maxWheelie;
    c->bikeSetting.automaticGear = o.automaticGear;
    game::HitGround street;
    street.tag = "street";
    street.grounded = true;
    c->bikeSetting.hitGround.push_back(street);
    c->bikeWheels.wheels = {&wheelFront->transform(), &wheelBack->transform(), &axleFront->transform(),
                            &axleBack->transform()};
    if (o.withDust) c->bikeParticles.brakeParticlePrefab = "fx/wheeldust";

    if (!o.withSceneObjects) return;

    engine::SceneObject* cam = sc.createObject("Main Camera");
    cam->addComponent<game::gyro>();
    engine::SceneObject* sound = sc.createObject("sound1");
    sound->addComponent<FakeSound>();

    sc.createObject("coins")->addComponent<engine::Text>();
    sc.createObject("current wheelie")->addComponent<engine::Text>();
    sc.createObject("speedslider")->addComponent<engine::Slider>();
    engine::SceneObject* angle = sc.createObject("angleslider1");
    angle->addComponent<engine::Slider>();
    child(sc, "Background", angle, {});
    engine::SceneObject* fillArea = child(sc, "Fill Area", angle, {});
    child(sc, "Fill", fillArea, {})->addComponent<engine::UiImage>();

    engine::SceneObject* player = child(sc, "Player", bike, {0, 0.6f, -0.1f});
    player->addComponent<FakeRider>()->bike = c;
    engine::SceneObject* pelvis = child(sc, " Pelvis", player, {0, 0, 0});
    for (const char* bone : {" R Thigh", " R Calf", " L Thigh", " L Calf", " L UpperArm", " R UpperArm", " L ForeArm",
                             " L Hand", " R Hand", " R Foot", " L Foot"})
        child(sc, bone, pelvis, {0, 0, 0});

    if (!o.withRideHud) return;
    player->addComponent<engine::Animator>();
    sc.createObject("bikespawn")->addComponent<FakeSpawn>()->haasterataajat = o.timeTable;
    sc.createObject("timetogold3")->addComponent<engine::Text>();
    sc.createObject("tracktarget")->addComponent<engine::Text>();
    sc.createObject("tracktarget2")->addComponent<engine::Text>();
    engine::SceneObject* speedBar = sc.find("speedslider");
    child(sc, "Background", speedBar, {});
    child(sc, "Fill", child(sc, "Fill Area", speedBar, {}), {})->addComponent<engine::UiImage>();
    engine::SceneObject* tricks = sc.createObject("stuntplace3a");
    for (const char* button : {"stunt0", "stunt1", "stunt2", "stunt3", "stunt4"}) {
        engine::SceneObject* b = child(sc, button, tricks, {});
        b->addComponent<engine::UiImage>();
        b->setActive(false);
    }
    engine::SceneObject* menu = child(sc, "gamemenu", nullptr, {9999, 0, 0});
    child(sc, "crashpanel", menu, {0, 0, 0});
    child(sc, "levelcompletepanel", menu, {9990, 5, 0});
    child(sc, "endtitle", menu, {})->addComponent<engine::Text>();
    child(sc, "menuinfoa", menu, {})->addComponent<engine::Text>();
    child(sc, "menurestarttext", menu, {})->addComponent<engine::Text>();
}

// A ride world with the fixture built; `o` chooses the level, grip and what the scene holds.
struct Ride {
    explicit Ride(Options o = {}) : options(o), harness([o](engine::Scene& s) { buildRide(s, o); }, makeOptions(o)) {
        harness.runtime.templates().add("fx/wheeldust", [](engine::Scene& s) {
            engine::SceneObject* d = s.createObject("dust");
            d->addComponent<engine::ParticleSystem>()->playOnStart = false;
            return d;
        });
    }

    static engine::RuntimeOptions makeOptions(const Options& o) {
        engine::RuntimeOptions r;
        r.store = fixtureStore(o);
        return r;
    }

    game::BikeControl& bike() { return *harness.component<game::BikeControl>("mopo"); }
    engine::RigidBody& body() { return *harness.component<engine::RigidBody>("mopo"); }
    FakeRider* rider() { return harness.component<FakeRider>("Player"); }
    FakeSound* sound() { return harness.component<FakeSound>("sound1"); }
    FakeSpawn* spawn() { return harness.component<FakeSpawn>("bikespawn"); }
    engine::Animator* riderAnimator() { return harness.component<engine::Animator>("Player"); }
    std::string text(const char* object) {
        auto* t = harness.component<engine::Text>(object);
        return t ? t->text : std::string("<missing>");
    }
    // Until the start-up routine has found the rider and made the bike live.
    void untilReady() {
        for (int i = 0; i < 200 && bike().live.ready == 0; ++i) steps(1);
    }
    // The tilt reader takes the accelerometer's x negated: tilt(0.5) asks for a wheelie.
    void tilt(float k) { harness.input().setAcceleration({-k, 0, 0}); }
    void steps(int n) { harness.frames(n, 0.02); }
    engine::WheelCollider& rearWheel() { return *bike().body().wheels[1].collider; }
    engine::WheelCollider& frontWheel() { return *bike().body().wheels[0].collider; }

    // Rides at full throttle until the speed is reached (or the time runs out).
    bool rideUpTo(float kmh, int maxSteps = 3000) {
        bike().input.accelFwd = 1;
        for (int i = 0; i < maxSteps; ++i) {
            steps(1);
            if (bike().drive().speed >= kmh) return true;
        }
        return false;
    }

    Options options;
    engine::Harness harness;
};

} // namespace bikefixture
