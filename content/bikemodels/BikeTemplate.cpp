// One bike template: the root with its body, controller and sounds, the visual bodies that
// pitch in wheelies (about the rear axle) and endos (about the front axle), fork, wheels,
// the points the controllers look up by name, and the rider.
#include <algorithm>
#include <string>
#include <tuple>

#include "content/bikemodels/BikeParts.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/sounds/SoundPlayers.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/BikeEffects.hpp"
#include "game/garage/rendertiedot.hpp"

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

SceneObject* child(engine::Scene& s, const char* name, SceneObject* parent, Vector3 local) {
    SceneObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(local);
    return o;
}

// Tarmac, grass and dirt: the track's collider tags.
void surfaces(game::BikeSetting& s) {
    engine::synth::NoiseBurst skid;
    skid.seconds = 1.0f;
    skid.attack = 0.05f;
    skid.decay = 2.0f;
    skid.lowPass = 0.8f;
    skid.volume = 0.5f;
    engine::synth::NoiseBurst roll;
    roll.seconds = 1.0f;
    roll.attack = 0.05f;
    roll.decay = 2.0f;
    roll.lowPass = 0.08f;
    roll.volume = 0.35f;
    auto surface = [&](const char* tag, bool rolls, Color dust, std::uint32_t seed) {
        game::HitGround h;
        h.tag = tag;
        h.grounded = rolls;
        skid.seed = seed;
        roll.seed = seed + 1;
        h.brakeSound = engine::synth::noiseBurst(skid);
        h.groundSound = engine::synth::noiseBurst(roll);
        h.brakeColor = dust;
        s.hitGround.push_back(h);
    };
    // Tarmac only smokes when the tyre slides; grass and dirt throw dust whenever rolling fast.
    surface("Street", false, Color(0.85f, 0.85f, 0.85f, 0.6f), 41);
    surface("grass", true, Color(0.35f, 0.55f, 0.2f, 0.7f), 43);
    surface("dirt", true, Color(0.55f, 0.42f, 0.28f, 0.8f), 45);
}

// The body's drag is all that holds a bike back on the flat once the extra push stops, 20 km/h
// under its top speed. It is set so that the engine in top gear, at the rated top speed, still
// has 60 % of its pull to spare: every bike reaches its rating, and none flies far past it
// before the limiter cuts the drive. The pull mirrors the controller's drive: steady motor
// torque is ten times the step's torque (the previous step's carries over at 0.9), scaled by
// the efficiency at the engine speed the rear wheel turns it to.
float topSpeedDrag(const game::BikeControl& c, const BikeStats& stats, const BikeLook& look) {
    const float top = static_cast<float>(stats.speed) / 3.0f; // speeds are shown as m/s * 3
    const float gear = c.bikeSetting.gears.back();
    const float wheelRpm = top / look.wheelRadius * 60.0f / (2 * 3.14159265f);
    const auto entry = std::clamp(static_cast<int>(wheelRpm * gear / c.drive().efficiencyTableStep), 0,
                                  static_cast<int>(c.drive().efficiencyTable.size()) - 1);
    const float torque =
        10.0f * static_cast<float>(stats.acc) * gear * c.drive().efficiencyTable[static_cast<size_t>(entry)];
    const float pull = torque / look.wheelRadius;
    return std::min(0.05f, 0.4f * pull / (look.mass * top));
}

// The bike's root: its body, with the box of engine and frame.
SceneObject* rootBody(engine::Scene& s, const BikeLook& look, const BikeLayout& at) {
    SceneObject* bike = s.createObject(look.rootName);
    auto* rb = bike->addComponent<engine::RigidBody>();
    rb->setMass(look.mass);
    rb->setAngularDrag(0.5f);
    rb->setCenterOfMass({0, 0, 0});
    const float k = look.mass / 2000.0f;
    rb->setInertiaTensor(Vector3{900, 900, 300} * k);
    // Engine and frame only, kept below the seat and inside the rider's legs.
    auto* box = bike->addComponent<engine::BoxCollider>();
    const float seatTop = at.seat.y - 0.08f;
    const float bottom = -0.05f;
    const float width = look.style == BikeStyle::Quad ? 0.5f : 0.18f;
    box->setCenter({0, (seatTop + bottom) / 2, 0});
    box->setSize({width, seatTop - bottom, look.wheelbase * 0.7f});
    return bike;
}

// The exhaust's flame at its tip, off until a backfire lights it.
void exhaustFlame(engine::Scene& s, SceneObject* main2, Vector3 exhaustTip) {
    SceneObject* tuli = child(s, "tuli", main2, exhaustTip);
    tuli->transform().setLocalRotation(Quaternion::euler(-100, 0, 0)); // up is the flame's way out: backwards
    SceneObject* flame = child(s, "flame", tuli, {0, 0, 0});
    flame->addComponent<engine::ParticleSystem>()->configure({.emissionRate = 60,
                                                              .startColor = Color(1.0f, 0.55f, 0.15f, 0.9f),
                                                              .startSize = 0.12f,
                                                              .startSpeed = 3.0f,
                                                              .startLifetime = 0.2f,
                                                              .coneAngle = 12,
                                                              .loop = false,
                                                              .duration = 0.25f,
                                                              .playOnStart = false});
    flame->setActive(false);
}

// The garage reads the bike's name, price and base values from here; on a ride it dresses the
// bike in its installed parts and goes.
void addDetails(SceneObject& bike, int number) {
    auto* details = bike.addComponent<game::rendertiedot>();
    const BikeStats& st = bikeStats(number);
    details->name = st.name;
    details->prize = st.prize;
    details->mopo = number;
    details->unlocked = number == 0 ? 1 : 0;
    details->speed = st.speed;
    details->acc = st.acc;
    details->wheelie = st.wheelie;
    details->endo = st.endo;
    details->grip = st.grip;
    details->braking = st.braking;
}

SceneObject* buildBike(engine::Scene& s, int number) {
    const BikeLook& look = bikeLook(number);
    const BikeLayout at = bikeLayout(look);
    const Palette paint = makePalette(look);

    SceneObject* bike = rootBody(s, look, at);
    auto* rb = bike->getComponent<engine::RigidBody>();

    // Wheelies pitch MainBody about the rear axle, endos MainBody2 about the front one; " Main2"
    // puts the bike's own space back under both.
    SceneObject* mainBody = child(s, "MainBody", bike, at.rearAxle);
    SceneObject* mainBody2 = child(s, "MainBody2", mainBody, at.frontAxle - at.rearAxle);
    SceneObject* main2 = child(s, " Main2", mainBody2, -at.frontAxle);
    const Vector3 exhaustTip = buildBody(s, main2, look, at, paint);

    SceneObject* steer = child(s, "bikeSteer", main2, at.headTop);
    steer->transform().setLocalEulerAngles({-at.rake, 0, 0});
    buildSteer(s, steer, look, at, paint);
    child(s, "Lefthandle", steer, at.leftGrip);
    child(s, "Righthandle", steer, at.rightGrip);

    child(s, "Leftfootback", main2, at.leftPeg);
    child(s, "Rightfootback", main2, at.rightPeg);
    child(s, "backseatgizmo", main2, at.backSeat);

    exhaustFlame(s, main2, exhaustTip);

    // The front wheel lifts with the body; the rear stays on the road (its mesh moves onto the
    // wheel collider once the bike is live).
    SceneObject* axleFront = child(s, "AxleFront", main2, at.frontAxle);
    SceneObject* axleBack = child(s, "AxleBack", bike, at.rearAxle);
    SceneObject* wheelFront = child(s, "WheelFront", axleFront, {0, 0, 0});
    SceneObject* wheelBack = child(s, "WheelBack", axleBack, {0, 0, 0});
    buildWheel(wheelFront, look, true, paint);
    buildWheel(wheelBack, look, false, paint);
    for (SceneObject* w : {wheelFront, wheelBack}) {
        // Rolls the bike about once the rider is off and the wheel colliders are out.
        auto* sphere = w->addComponent<engine::SphereCollider>();
        sphere->setRadius(look.wheelRadius);
        sphere->setEnabled(false);
    }

    auto* c = bike->addComponent<game::BikeControl>();
    game::BikeSetting& set = c->bikeSetting;
    set.MainBody = &mainBody->transform();
    set.MainBody2 = &mainBody2->transform();
    set.bikeSteer = &steer->transform();
    // Past 105 degrees the tail scrapes; the clamp leaves room to get there.
    set.maxWheelie = 115;
    surfaces(set);
    c->bikeWheels.wheels = {&wheelFront->transform(), &wheelBack->transform(), &axleFront->transform(),
                            &axleBack->transform()};
    c->bikeWheels.setting.Radius = look.wheelRadius;
    rb->setDrag(topSpeedDrag(*c, bikeStats(number), look));
    c->bikeParticles.brakeParticlePrefab = "freestylemopot/wheeldust";
    c->bikeSounds = buildBikeSounds(*bike, look.tone);
    bike->addComponent<game::BikeEffects>();

    buildPartPieces(s, main2, wheelFront, wheelBack, axleFront, axleBack, look, at, exhaustTip);
    buildRider(s, main2, bike, look, at, paint);

    addDetails(*bike, number);
    return bike;
}

// Dust and tyre smoke at a wheel, with the sound of the surface.
SceneObject* buildWheelDust(engine::Scene& s) {
    SceneObject* d = s.createObject("wheeldust");
    d->addComponent<engine::ParticleSystem>()->configure({.emissionRate = 30,
                                                          .startSize = 0.35f,
                                                          .startSpeed = 1.2f,
                                                          .startLifetime = 0.9f,
                                                          .gravityScale = -0.05f,
                                                          .coneAngle = 40,
                                                          .playOnStart = false});
    d->addComponent<engine::AudioSource>()->configure(
        nullptr, {.loop = true, .volume = 0, .spatialBlend = 1, .minDistance = kBikeHearing});
    return d;
}

} // namespace

void registerBikes(engine::TemplateRegistry& templates) {
    for (int i = 0; i < kBikeCount; ++i)
        templates.add(std::string(bikeAssetPath(i)), [i](engine::Scene& s) { return buildBike(s, i); });
    templates.add("freestylemopot/wheeldust", buildWheelDust);
}

BikeMaterials bikeMaterials(SceneObject* bikeRoot) {
    BikeMaterials out;
    if (!bikeRoot) return out;
    for (auto* r : bikeRoot->getComponentsInChildren<engine::MeshRenderer>(true))
        for (const engine::MaterialPtr& m : r->sharedMaterials) {
            if (!m) continue;
            if (!out.chassis && m->name == "chassis") out.chassis = m;
            if (!out.rim1 && m->name == "rim1") out.rim1 = m;
            if (!out.rim2 && m->name == "rim2") out.rim2 = m;
        }
    return out;
}

} // namespace content
