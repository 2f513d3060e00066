// More of the city's life: passengers waiting at stops who climb on behind the rider (and are
// knocked off by the first banner over the street), cars driving their tracks in the yard strip,
// turbines turned by their animation, a tunnel switch that lets more oncoming traffic out, and
// the car park with the car the player's keys drive, shown only while the bike is near.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/bikemodels/MeshKit.hpp"
#include "content/city/CarModels.hpp"
#include "content/city/CityParts.hpp"
#include "content/city/CityProps.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Image.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/city/PassengerStop.hpp"
#include "game/city/TriggerCall.hpp"
#include "game/world/CarsDropIn.hpp"
#include "game/world/ImageCycle.hpp"
#include "game/world/SlowTurbine.hpp"
#include "game/world/kyytilainen.hpp"
#include "game/world/randomautot.hpp"
#include "game/world/streetcars.hpp"
#include "game/world/vehicleScript.hpp"

namespace content::city {

using namespace engine;

namespace {

MaterialPtr material(const char* name, Color c) {
    static MaterialSet made;
    return made.get(name, c);
}

SceneObject* box(Scene& s, const char* name, SceneObject* parent, Vector3 at, Vector3 size, const MaterialPtr& m,
                 bool collide = false) {
    SceneObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->addComponent<MeshRenderer>(meshes::box(size), std::vector<MaterialPtr>{m});
    if (collide) o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

// The street: what the bike's line is seen on, side-on.
constexpr float kStopZ = 3.2f;
constexpr float kYardZ = 41;
// The banners hang over the street between the rider's helmet and a standing passenger's head.
constexpr float kBannerLow = 2.2f, kBannerHigh = 2.8f;

// A person of boxes, feet at the origin, facing +X, one arm up.
void personModel(Scene& s, SceneObject* parent, Color jacket) {
    MeshKit kit;
    const MaterialPtr legs = material("jeans", Color(0.15f, 0.2f, 0.4f));
    const MaterialPtr top = material(jacket.g > 0.5f ? "jacket green" : "jacket red", jacket);
    const MaterialPtr skin = material("skin", Color(0.93f, 0.75f, 0.6f));
    kit.box(legs, {0, 0.4f, 0.1f}, {0.16f, 0.8f, 0.14f});
    kit.box(legs, {0, 0.4f, -0.1f}, {0.16f, 0.8f, 0.14f});
    kit.box(top, {0, 1.08f, 0}, {0.26f, 0.56f, 0.42f});
    kit.box(skin, {0.02f, 1.5f, 0}, {0.22f, 0.26f, 0.22f});
    kit.box(top, {0, 1.55f, 0.27f}, {0.1f, 0.5f, 0.1f}); // the waving arm
    kit.box(top, {0.05f, 1.0f, -0.26f}, {0.1f, 0.45f, 0.1f});
    SceneObject* model = s.createObject("model", parent);
    // Built 1.65 tall; a passenger is a little smaller than the rider's bike makes him look.
    model->transform().setLocalScale(Vector3::one() * (game::kPassengerHeight / 1.65f));
    kit.attach(model, "person");
}

// -- passengers ------------------------------------------------------------------------------

// He waits at the stop as a body that stays where it is put, until he climbs on.
SceneObject* passenger(Scene& s, SceneObject* parent) {
    SceneObject* root = s.createObject("katumies2", parent);
    auto* body = root->addComponent<Body2D>();
    body->setBodyType(BodyType2D::Kinematic);
    // Light: he rides along, the bike is not his to move.
    body->setMass(0.5f);
    auto* c = root->addComponent<BoxCollider2D>();
    c->size = {0.45f, game::kPassengerHeight};
    c->offset = {0, game::kPassengerHeight / 2};
    c->friction = 0.6f;
    personModel(s, root, Color(0.2f, 0.6f, 0.25f));
    root->addComponent<game::kyytilainen>();
    return root;
}

void busStop(Scene& s, float x) {
    SceneObject* stop = s.createObject("kyytipaikka");
    stop->transform().setPosition({x, 0, kStopZ});
    const MaterialPtr frame = material("stop frame", Color(0.3f, 0.32f, 0.35f));
    box(s, "roof", stop, {0, 2.6f, 0.6f}, {3.2f, 0.1f, 1.4f}, frame);
    for (float dx : {-1.5f, 1.5f}) box(s, "post", stop, {dx, 1.3f, 1.2f}, {0.1f, 2.6f, 0.1f}, frame);
    box(s, "sign", stop, {1.7f, 2.2f, 0.2f}, {0.05f, 0.5f, 0.5f}, material("stop sign", Color(0.1f, 0.35f, 0.8f)));
    passenger(s, stop)->transform().setLocalPosition({0.6f, 0, -0.4f});
    SceneObject* gate = trigger(s, "kyytigate", {x, 1, 0}, {2, 2, 3});
    gate->addComponent<game::PassengerStop>()->stop.reset(stop);
}

void banner(Scene& s, float x) {
    SceneObject* b = s.createObject("banner");
    b->transform().setPosition({x, 0, 0});
    const MaterialPtr pole = material("banner pole", Color(0.35f, 0.35f, 0.38f));
    // One pole on the far side, its arm out over the bike's line: nothing stands on the camera's side.
    box(s, "pole", b, {0, 1.6f, 4}, {0.15f, 3.2f, 0.15f}, pole);
    box(s, "arm", b, {0, 3.05f, 1.45f}, {0.1f, 0.1f, 5.1f}, pole);
    box(s, "cloth", b, {0, (kBannerLow + kBannerHigh) / 2, 1.5f}, {0.06f, kBannerHigh - kBannerLow, 4.6f},
        material("banner cloth", Color(0.95f, 0.2f, 0.35f)));
    // Only the two-dimensional world feels it: the rider rides under it, a passenger does not.
    auto* c = b->addComponent<BoxCollider2D>();
    c->size = {0.3f, kBannerHigh - kBannerLow};
    c->offset = {0, (kBannerLow + kBannerHigh) / 2};
}

// -- cars on their tracks ----------------------------------------------------------------------

// A loop along the yard strip: out along +X on its near side, back on its far side.
std::shared_ptr<AnimatorController> yardLoop(float length) {
    const float speed = 12, turn = 1.2f;
    const float leg = length / speed;
    auto clip = std::make_shared<AnimationClip>("yardloop", 2 * (leg + turn), true);
    const float zn = -2, zf = 2;
    const std::pair<float, Vector3> at[] = {
        {0, {0, 0, zn}},
        {leg, {length, 0, zn}},
        {leg + turn, {length, 0, zf}},
        {2 * leg + turn, {0, 0, zf}},
        {2 * (leg + turn), {0, 0, zn}},
    };
    const float yaw[] = {90, 90, -90, -90, -270};
    for (int i = 0; i < 5; ++i) {
        clip->positionKey("", at[i].first, at[i].second, Tangent::Linear);
        clip->eulerKey("", at[i].first, {0, yaw[i], 0}, Tangent::Linear);
    }
    // Half way round each turn it faces across the strip.
    clip->eulerKey("", leg + turn / 2, {0, 0, 0}, Tangent::Linear);
    clip->eulerKey("", 2 * leg + 1.5f * turn, {0, -180, 0}, Tangent::Linear);
    auto c = std::make_shared<AnimatorController>("yardcar");
    c->addLayer("Base").addState("drive", clip);
    return c;
}

void yardCars(Scene& s, float x, int n) {
    SceneObject* track = s.createObject("yardtrack");
    track->transform().setPosition({x, 0, kYardZ});
    box(s, "tarmac", track, {140, -0.02f, 0}, {300, 0.05f, 7.5f},
        material("road_asphalt_mat", Color(0.22f, 0.23f, 0.25f)));
    auto controller = yardLoop(280);
    for (int i = 0; i < n; ++i) {
        SceneObject* car =
            carModel(s, "animcar", Color(0.9f - 0.3f * i, 0.2f + 0.3f * i, 0.3f), WheelLayout::OnCar, false, track);
        car->addComponent<Animator>(controller);
        car->addComponent<game::animcar>()->animationstartposition = static_cast<float>(i) / static_cast<float>(n);
    }
}

// A turbine whose rotor turns by its animation, slowed to a fifth by `animhiastaja`.
void animatedTurbine(Scene& s, float x, float height) {
    const MaterialPtr white = material("turbine", Color(0.92f, 0.92f, 0.94f));
    box(s, "turbine", nullptr, {x, height / 2, 80}, {0.6f, height, 0.6f}, white);
    SceneObject* hub = s.createObject("windturbine");
    hub->transform().setPosition({x, height, 79.4f});
    for (int i = 0; i < 3; ++i) {
        SceneObject* blade = s.createObject("blade", hub);
        blade->transform().setLocalEulerAngles({0, 0, 120.0f * i});
        box(s, "bladeshape", blade, {0, 3.5f, 0}, {0.5f, 7, 0.1f}, white);
    }
    static std::shared_ptr<AnimatorController> spin = [] {
        auto clip = std::make_shared<AnimationClip>("windturbine", 3, true);
        for (int k = 0; k <= 3; ++k) clip->eulerKey("", static_cast<float>(k), {0, 0, -120.0f * k}, Tangent::Linear);
        auto c = std::make_shared<AnimatorController>("windturbine");
        c->addLayer("Base").addState("Anim_WindTurbine_Play", clip);
        return c;
    }();
    hub->addComponent<Animator>(spin);
    hub->addComponent<game::animhiastaja>();
}

// -- the tunnel and the car park -----------------------------------------------------------------

void tunnelSwitch(Scene& s, float x) {
    // The tunnel mouth on the oncoming lane's far side; the switch lets its cars out ahead.
    const MaterialPtr concrete = material("tunnel", Color(0.5f, 0.5f, 0.48f));
    SceneObject* mouth = s.createObject("tunnel");
    mouth->transform().setPosition({x + 260, 0, 20});
    box(s, "wall", mouth, {0, 3.5f, 6}, {12, 7, 6}, concrete);
    box(s, "mouth", mouth, {0, 2, 2.9f}, {8, 4, 0.2f}, material("tunnel dark", Color(0.05f, 0.05f, 0.06f)));
    s.createObject("carplace")->transform().setPosition({x + 260, 0, 11.5f});
    SceneObject* sw = trigger(s, "tunnelswitch", {x, 1.25f, 0}, {1.2f, 2.5f, 3});
    sw->addComponent<game::tunneliin>()->autot = "city/carconvoy";
    auto* call = sw->addComponent<game::TriggerCall>();
    call->target.reset(sw);
    call->operation = "hitnow";
}

void carPark(Scene& s, float x) {
    // Shown when the bike comes by, hidden again once it is 1000 away.
    SceneObject* block = s.createObject("carparkblock");
    block->transform().setPosition({x, 0, kYardZ});
    SceneObject* park = s.createObject("carpark", block);
    park->setActive(false);
    const MaterialPtr gravel = material("gravel", Color(0.62f, 0.55f, 0.42f));
    const MaterialPtr fence = material("fence", Color(0.8f, 0.8f, 0.8f));
    // Gravel in front, a strip of tarmac at the back: dust rises only off the gravel.
    box(s, "gravel", park, {0, -0.5f, -1.5f}, {30, 1, 6}, gravel, true);
    box(s, "parkasphalt", park, {0, -0.5f, 3.5f}, {30, 1, 4}, material("road_asphalt_mat", Color(0.22f, 0.23f, 0.25f)),
        true);
    for (float dz : {-4.6f, 5.6f}) box(s, "fence", park, {0, 0.5f, dz}, {30, 1, 0.2f}, fence, true);
    for (float dx : {-15.1f, 15.1f}) box(s, "fence", park, {dx, 0.5f, 0.5f}, {0.2f, 1, 10.4f}, fence, true);
    std::vector<game::AxleInfo> axles;
    SceneObject* car = wheelCar(s, "drivablecar", Color(0.1f, 0.6f, 0.85f), axles);
    car->transform().setParent(&park->transform(), false);
    car->transform().setLocalPosition({-8, 0.1f, -1.5f});
    car->transform().setLocalRotation(Quaternion::euler(0, 90, 0));
    SceneObject* dust = s.createObject("dust", car);
    dust->transform().setLocalPosition({0, 0.3f, -2.3f});
    auto* ps = dust->addComponent<ParticleSystem>();
    ps->playOnStart = false;
    ps->startColor = Color(0.75f, 0.65f, 0.5f, 0.7f);
    ps->startSize = 0.6f;
    ps->startSpeed = 1.5f;
    ps->startLifetime = 1.2f;
    ps->coneAngle = 60;
    ps->maxParticles = 120;
    auto* drive = car->addComponent<game::vehiclePlayerScript>();
    drive->axleInfos = axles;
    drive->maxMotorTorque = 900;
    drive->maxSteeringAngle = 30;
    drive->dustGenerator = ps;
    block->addComponent<game::cityparent>();
    SceneObject* gate = trigger(s, "carparkgate", {x - 70, 1, 0}, {2, 2, 3});
    auto* call = gate->addComponent<game::TriggerCall>();
    call->target.reset(block);
    call->operation = "activenow";
}

// Four frames of a warning sign, 16 pixels: unlit, and lit in three steps.
std::shared_ptr<Image> warningFrame(float glow) {
    auto img = std::make_shared<Image>(16, 16, Color(0, 0, 0, 0));
    const Color lit = Color::lerp(Color(0.35f, 0.25f, 0.05f), Color(1.0f, 0.8f, 0.1f), glow);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A triangle standing on its base, with a dark mark in the middle.
            const int half = (15 - y) / 2;
            if (std::abs(x - 8) > half + 1 - (y == 0 ? 1 : 0) || y > 14) continue;
            const bool mark = x >= 7 && x <= 8 && ((y >= 4 && y <= 9) || y == 11 || y == 12);
            img->set(x, y, mark ? Color(0.1f, 0.1f, 0.1f) : lit);
        }
    return img;
}

} // namespace

void buildCityExtras(Scene& s, float fromX, float toX) {
    // The passengers' ground: the street as the two-dimensional world knows it.
    SceneObject* bottom = s.createObject("Bottom");
    bottom->transform().setPosition({(fromX + toX) / 2, -0.5f, 0});
    bottom->addComponent<BoxCollider2D>()->size = {toX - fromX, 1};
    for (float x = fromX + 500; x < toX - 200; x += 1000) {
        busStop(s, x);
        banner(s, x + 70);
    }
    yardCars(s, fromX + 600, 2);
    yardCars(s, fromX + 1800, 2);
    for (float x = fromX + 510; x < toX; x += 1680) animatedTurbine(s, x, 30);
    tunnelSwitch(s, fromX + 1200);
    carPark(s, fromX + 330);
}

void buildCityIcon(Scene& s, SceneObject* canvas) {
    // Blinks by the map: animals and racks on the street.
    UiImage* icon = ui::image(s, "warningicon", canvas, {600, 90}, {28, 28}, Color::white());
    auto* blink = icon->object().addComponent<game::imagechange>();
    blink->kuva1 = warningFrame(0);
    blink->kuva2 = warningFrame(1);
    blink->kuva3 = warningFrame(0.66f);
    blink->kuva4 = warningFrame(0.33f);
    icon->sprite = blink->kuva1;
}

void registerExtraTemplates(TemplateRegistry& t) {
    // Three oncoming cars out of the tunnel, a car length and more apart.
    t.add("city/carconvoy", [](Scene& s) {
        SceneObject* convoy = s.createObject("carconvoy");
        const Color paints[] = {Color(0.9f, 0.9f, 0.9f), Color(0.6f, 0.1f, 0.5f), Color(0.2f, 0.2f, 0.25f)};
        for (int i = 0; i < 3; ++i) {
            SceneObject* c = carModel(s, "car2b", paints[i], WheelLayout::OnModel, true, convoy);
            c->transform().setLocalPosition({12.0f * i, 0, 0});
            c->addComponent<game::car2b>();
        }
        return convoy;
    });
}

} // namespace content::city
