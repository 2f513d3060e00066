#include "content/modes/ModeScenes.hpp"
#include "content/garage/Helmets.hpp"
#include "content/garage/PaintShop.hpp"
#include "content/garage/SceneSettings.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "content/bikemodels/MeshKit.hpp"
#include "content/city/CarModels.hpp"
#include "content/city/City.hpp"
#include "content/city/CityParts.hpp"
#include "content/city/CityProps.hpp"
#include "content/ride/Ride.hpp"
#include "content/ride/RideParts.hpp"
#include "content/sounds/SoundPlayers.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Image.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/SteeringAgent.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeCamera.hpp"
#include "game/bike/gyro.hpp"
#include "game/city/TriggerCall.hpp"
#include "game/modes/BlockGate.hpp"
#include "game/modes/CrossingCar.hpp"
#include "game/modes/DragFinish.hpp"
#include "game/modes/HunterCar.hpp"
#include "game/modes/Lava.hpp"
#include "game/modes/ModeAgain.hpp"
#include "game/modes/ModeEnd.hpp"
#include "game/modes/ModePause.hpp"
#include "game/modes/OwnRoad.hpp"
#include "game/modes/SurvivalWatch.hpp"
#include "game/modes/WheelieMarker.hpp"
#include "game/modes/challenge.hpp"
#include "game/modes/challengecar.hpp"
#include "game/modes/challengecube.hpp"
#include "game/modes/draglogic.hpp"
#include "game/modes/enemyspawner.hpp"
#include "game/modes/survival.hpp"
#include "game/modes/timechallengetimer.hpp"
#include "game/modes/wheeliechallenge.hpp"
#include "game/progress/bikespawn.hpp"
#include "game/progress/restart.hpp"

namespace content::modes {

using namespace engine;

namespace {

const Color kAsphalt{0.22f, 0.23f, 0.25f};
const Color kLine{0.92f, 0.92f, 0.85f};
// A year: far past any ride.
constexpr int kNoLevelClock = 365 * 24 * 3600;

MaterialPtr material(const char* name, Color c) {
    static MaterialSet made;
    return made.get(name, c);
}

SceneObject* slab(Scene& s, const char* name, Vector3 centre, Vector3 size, const MaterialPtr& m, SceneObject* parent,
                  const char* tag = "Street", bool collide = true) {
    SceneObject* o = s.createObject(name, parent);
    o->tag = tag;
    o->transform().setLocalPosition(centre);
    o->addComponent<MeshRenderer>(meshes::box(size), std::vector<MaterialPtr>{m});
    if (collide) o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

std::shared_ptr<Image> lamp(Color c) {
    auto img = std::make_shared<Image>(32, 32, Color::clear());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 15.5f) * (x - 15.5f) + (y - 15.5f) * (y - 15.5f) < 15 * 15) img->set(x, y, c);
    return img;
}

ClipPtr beep(const char* name, float hz, float seconds) {
    const int rate = 22050;
    std::vector<float> samples(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        float fade = std::fmin(1.0f, (seconds - t) * 20);
        samples[i] = 0.35f * std::sin(6.2831853f * hz * t) * fade;
    }
    return makeClip(name, std::move(samples), rate);
}

Text* modeText(Scene& s, const char* name, Vector2 pos, Vector2 size, float fontSize) {
    SceneObject* canvas = s.find("Canvas");
    Text* t = ui::text(s, name, canvas, pos, size, "", fontSize);
    t->color = Color::white();
    t->bold = true;
    return t;
}

} // namespace

SceneObject* street(Scene& s, const char* name, float fromX, float length, float width, SceneObject* parent) {
    SceneObject* root = s.createObject(name, parent);
    slab(s, "Street", {fromX + length / 2, -0.5f, 0}, {length, 1, width}, material("road_asphalt_mat", kAsphalt), root);
    // Dashes along the bike's line, drawn only.
    for (float x = fromX + 5; x < fromX + length; x += 12)
        slab(s, "dash", {x, 0.005f, 1.8f}, {4, 0.01f, 0.15f}, material("road line", kLine), root, "Street", false);
    return root;
}

void buildModeBase(Scene& s, float spawnX) {
    const Vector3 bikeAt{spawnX, 0.6f, 0};
    SceneObject* cam = s.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPositionAndRotation({bikeAt.x + 1, bikeAt.y + 1.7f, -2.7f}, Quaternion::euler(12, 0, 0));
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 75;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 900;
    camera->backgroundColor = Color::rgb8(132, 178, 226);
    auto* follow = cam->addComponent<game::BikeCamera>();
    follow->xarvo = -1;
    follow->yarvo = 1.7f;
    follow->zarvo = 2.7f;
    cam->addComponent<game::gyro>();
    // Child 0 of the camera: the wheelie challenge's arrow, hidden until a challenge starts.
    SceneObject* arrow = s.createObject("arrow", cam);
    arrow->transform().setLocalPosition({0, 0.55f, 2.2f});
    MeshKit kit;
    kit.box(material("arrow", Color(1, 0.75f, 0.1f)), {0, 0, 0.12f}, {0.05f, 0.05f, 0.3f});
    kit.box(material("arrow", Color(1, 0.75f, 0.1f)), {0, 0, 0.3f}, {0.14f, 0.05f, 0.08f});
    kit.attach(arrow, "arrow");
    arrow->setActive(false);

    SceneObject* sun = s.createObject("Directional Light");
    sun->transform().setRotation(Quaternion::lookRotation(Vector3{0.35f, -0.8f, 0.5f}.normalized()));
    auto* light = sun->addComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.9f);
    light->intensity = 1.05f;
    light->shadows = LightShadows::Soft;

    SceneObject* spawn = s.createObject("bikespawn");
    auto* b = spawn->addComponent<game::bikespawn>();
    b->specialpaints = specialPaints();
    b->loadingicon = ridepaths::loadingicon;
    b->coinprefab = ridepaths::coinprefab;
    b->coinprefab2 = ridepaths::coinprefab2;
    b->explosion = ridepaths::explosion;
    b->haasterataajat = haasterataajat();
    // The modes keep their own clocks (or none): the level time limit of "maa" 101 and up
    // would end a long survival or endless ride with a fall, so it is out of reach here.
    for (size_t i = 100; i < b->haasterataajat.size(); ++i) b->haasterataajat[i] = kNoLevelClock;
    // The modes bring their own road: building a ride's track section only to take it away again
    // was a tenth of a headless replay's work.
    b->makesTrack = false;
    s.createObject("spawnplace")->transform().setPosition({spawnX, 1.0f, 0});
    // Created after the ride start, so that it starts after it and would find a section made
    // for the scene all the same.
    s.createObject("ownroad")->addComponent<game::OwnRoad>();

    buildSoundPlayer(s);
    buildFirePlayer(s);
    buildTurboSound(s);
    SceneObject* restart = s.createObject("restart");
    restart->addComponent<game::restart>();
    restart->addComponent<game::ModeAgain>();
    ride::buildRideCanvas(s, cam, restart);
    if (SceneObject* again = s.findAny("restartbutton"))
        if (auto* button = again->getComponent<Button>()) {
            button->onClick.removeAllListeners();
            button->onClick.addCall(restart, "again");
        }
    if (SceneObject* pause = s.findAny("pausebutton"))
        if (auto* button = pause->getComponent<Button>()) {
            pause->addComponent<game::ModePause>();
            button->onClick.removeAllListeners();
            button->onClick.addCall(pause, "pauseorleave");
        }
    modeText(s, "timeattacktext", {0, 170}, {700, 50}, 34);
    // The ride's "timetogold" is only an anchor for floating texts; the modes write their clock
    // and records into it, so here it is a text as well.
    if (SceneObject* anchor = s.findAny("timetogold")) {
        if (auto* rect = anchor->getComponent<UiRect>()) rect->size = {640, 90};
        Text* t = anchor->addComponent<Text>();
        t->fontSize = 30;
        t->alignment = TextAnchor::MiddleCenter;
        t->bold = true;
        t->color = Color(1.0f, 0.9f, 0.35f);
    }
    // ... and none of the level's "Time left" on the HUD.
    if (SceneObject* clock = s.findAny("tracktarget2")) s.destroy(clock);
    addSceneSettings(s, 3);
    addRaceHelmet(s);
    s.createObject("modeend")->addComponent<game::ModeEnd>();
}

namespace {

// -- the drag strip --------------------------------------------------------------------------

constexpr float kDragLength = 402; // a quarter of a mile

void buildDragScene(Scene& s) {
    Scene::BuildScope scope(s);
    street(s, "dragstrip", -60, kDragLength + 700);
    // The start and finish lines, and the finish gate that stops the clock.
    slab(s, "startline", {0.8f, 0.01f, 0}, {0.4f, 0.02f, 6}, material("road line", kLine), nullptr, "Street", false);
    slab(s, "finishline", {kDragLength, 0.01f, 0}, {0.8f, 0.02f, 6}, material("finish", Color(0.95f, 0.2f, 0.2f)),
         nullptr, "Street", false);
    for (float z : {-3.5f, 3.5f})
        slab(s, "finishpost", {kDragLength, 2, z}, {0.3f, 4, 0.3f}, material("post", Color(0.9f, 0.9f, 0.9f)), nullptr,
             "Untagged");
    slab(s, "finishbanner", {kDragLength, 4.2f, 0}, {0.3f, 0.6f, 7.3f}, material("finish", Color(0.95f, 0.2f, 0.2f)),
         nullptr, "Untagged", false);
    SceneObject* gate = s.createObject("finishgate");
    gate->transform().setPosition({kDragLength, 1.5f, 0});
    auto* trigger = gate->addComponent<BoxCollider>();
    trigger->setSize({1, 3, 8});
    trigger->setTrigger(true);
    gate->addComponent<game::DragFinish>();
    // Grandstands along the far side.
    for (float x = -40; x < kDragLength + 200; x += 60)
        slab(s, "stand", {x, 1.5f, 22}, {40, 3, 8}, material("stand", Color(0.55f, 0.57f, 0.6f)), nullptr, "Untagged");

    buildModeBase(s, 0);
    // The start lights and the warning light on the HUD.
    SceneObject* canvas = s.find("Canvas");
    const char* names[] = {"startlights", "startlights2", "startlights3"};
    auto off = lamp(Color(0.2f, 0.05f, 0.05f));
    for (int i = 0; i < 3; ++i) ui::image(s, names[i], canvas, {-90.0f + 90 * i, 120}, {70, 70})->sprite = off;
    ui::image(s, "warninglight", canvas, {200, 120}, {40, 40})->color = Color(1, 1, 1, 0);

    SceneObject* logic = s.createObject("draglogic");
    auto* d = logic->addComponent<game::draglogic>();
    d->valo0 = lamp(Color(1.0f, 0.15f, 0.1f));
    d->valo1 = off;
    d->valo2 = lamp(Color(0.2f, 1.0f, 0.3f));
    d->startsound1 = beep("drag ready", 660, 0.25f);
    d->startsound2 = beep("drag go", 990, 0.6f);
    logic->addComponent<AudioSource>();
}

// -- the block course ------------------------------------------------------------------------

constexpr float kBlock = 40;

// The block sets: the block course, its lava form, and the time challenge's traffic course.
enum class Blocks { Course, Lava, Traffic };

std::string blockPath(Blocks form, int i) {
    const char* set = form == Blocks::Lava      ? "modes/lavablock"
                      : form == Blocks::Traffic ? "modes/trafficblock"
                                                : "modes/block";
    return set + std::to_string(i);
}

// A cross street over the block at `x`, with a challenge car and a slower one coming down it
// from the far side: they cross the bike's line about when a bike at a city pace gets there, and
// go once they are 10 past it.
void crossing(Scene& s, SceneObject* root, float x) {
    slab(s, "Street", {x, -0.49f, 0}, {12, 1, 110}, material("road_asphalt_mat", kAsphalt), root);
    for (float z = -50; z < 50; z += 6)
        slab(s, "dash", {x, 0.015f, z}, {0.15f, 0.01f, 3}, material("road line", kLine), root, "Street", false);
    struct Car {
        float dx, z;
        bool slow;
        Color paint;
    };
    for (const Car& c :
         {Car{-2.5f, 32, false, Color(0.85f, 0.1f, 0.1f)}, Car{2.5f, 25, true, Color(0.1f, 0.45f, 0.85f)}}) {
        SceneObject* car = city::carModel(s, c.slow ? "challengecar2" : "challengecar", c.paint,
                                          city::WheelLayout::OnModel, true, root);
        // Its own left is its forward: turned so that it drives towards the camera's side.
        car->transform().setLocalPosition({x + c.dx, 0, c.z});
        car->transform().setLocalRotation(Quaternion::euler(0, -90, 0));
        auto* body = car->addComponent<RigidBody>();
        body->setKinematic(true);
        auto* box = car->addComponent<BoxCollider>();
        box->setCenter({0, 0.8f, 0});
        box->setSize({4.2f, 1.3f, 1.8f});
        // Before the car's own step, so a held car does not move in that step.
        car->addComponent<game::CrossingCar>();
        if (c.slow) car->addComponent<game::challengecar2>();
        else car->addComponent<game::challengecar>()->kaista = 2;
    }
}

// Block i (1 to 10) along its own +X, 40 long, ending at its attach marker "uudenpaikkaa".
SceneObject* buildBlock(Scene& s, int i, Blocks form) {
    const bool lavaForm = form == Blocks::Lava;
    SceneObject* root = s.createObject("block" + std::to_string(i));
    const MaterialPtr road = material("road_asphalt_mat", kAsphalt);
    const MaterialPtr ramp = material("ramp", Color(0.75f, 0.55f, 0.3f));
    const MaterialPtr hot = material("lava", Color(1.0f, 0.35f, 0.05f));
    slab(s, "Street", {kBlock / 2, -0.5f, 0}, {kBlock, 1, 30}, road, root);
    const float h = 0.3f + 0.12f * static_cast<float>(i);
    auto wedge = [&](float x, float len, float height) {
        SceneObject* w = slab(s, "ramp", {x, 0, 0}, {len, 0.4f, 4}, ramp, root);
        float deg = std::atan2(height, len) * 57.29578f;
        w->transform().setLocalRotation(Quaternion::euler(0, 0, deg));
        w->transform().setLocalPosition({x, height / 2 - 0.15f, 0});
    };
    if (lavaForm && i > 1) {
        // A kicker and a pool of lava across the road behind it: jumped clear, or the rider
        // falls. The road goes on under it, so nobody is left stuck in a hole.
        wedge(9, 5, 0.8f + 0.04f * static_cast<float>(i));
        SceneObject* pool = slab(s, "lava", {14, 0.01f, 0}, {4, 0.02f, 30}, hot, root, "Untagged", false);
        auto* t = pool->addComponent<BoxCollider>();
        // Low: it takes a bike whose wheels roll through it, not one flying over.
        t->setCenter({0, 0.35f, 0});
        t->setSize({4, 0.7f, 30});
        t->setTrigger(true);
        pool->addComponent<game::lava>();
    } else {
        // Each block but the straight one has its obstacle: ramps of several heights and
        // lengths, bumps and a table.
        switch (i) {
        case 1: break;
        case 2:
        case 6: wedge(10, 5 + i * 0.3f, h); break;
        case 3:
        case 7:
            for (int k = 0; k < 3; ++k) slab(s, "bump", {12.0f + 6 * k, 0.1f, 0}, {1.5f, 0.25f, 4}, ramp, root);
            break;
        case 4:
        case 8:
            wedge(8, 4, h);
            slab(s, "table", {14, h - 0.2f, 0}, {8, 0.4f, 4}, ramp, root);
            break;
        default: wedge(10, 4, h * 1.3f); break;
        }
    }
    // Cross traffic: now and then on the course, on every block but the straight one against the clock.
    if ((form == Blocks::Course && (i == 5 || i == 9)) || (form == Blocks::Traffic && i > 1)) crossing(s, root, 30);
    SceneObject* gateObj = s.createObject("blockgate", root);
    gateObj->transform().setLocalPosition({kBlock / 2, 1.5f, 0});
    auto* g = gateObj->addComponent<BoxCollider>();
    g->setSize({1, 3, 8});
    g->setTrigger(true);
    gateObj->addComponent<game::BlockGate>();
    s.createObject("uudenpaikkaa", root)->transform().setLocalPosition({kBlock, 0, 0});
    root->addComponent<game::challengecube>();
    return root;
}

void buildBlockScene(Scene& s, Blocks form) {
    Scene::BuildScope scope(s);
    const bool lavaForm = form == Blocks::Lava;
    street(s, "startstreet", -60, 100);
    SceneObject* marker = s.createObject("uudenpaikka");
    marker->transform().setPosition({40, 0, 0});
    // The first block stands; every block reached places the next.
    SceneObject* first = s.instantiate(blockPath(form, 1), {40, 0, 0});
    if (first) {
        marker->name = "uudenpaikkavanha";
        if (Transform* next = first->transform().findInDescendants("uudenpaikkaa")) next->object().name = "uudenpaikka";
    }
    buildModeBase(s, 0);
    auto* c = s.createObject("challenge")->addComponent<game::challenge>();
    std::string* blocks[] = {&c->palikka1, &c->palikka2, &c->palikka3, &c->palikka4, &c->palikka5,
                             &c->palikka6, &c->palikka7, &c->palikka8, &c->palikka9, &c->palikka10};
    for (int i = 0; i < 10; ++i) *blocks[i] = blockPath(form, i + 1);
    c->islava = lavaForm ? 1 : 0;
    if (form != Blocks::Traffic) {
        // The course's "Record / current" counts blocks: said once over it, so the two numbers mean something.
        Text* caption = modeText(s, "blockscaption", {0, 100}, {700, 30}, 20);
        caption->text = lavaForm ? "Blocks passed - jump the lava pools" : "Blocks passed";
        caption->color = Color(1.0f, 0.9f, 0.35f);
    }
    if (form == Blocks::Traffic) {
        // Against the clock through the cross traffic: the course keeps no score, the countdown
        // in "timeattacktext" ends the ride.
        c->istraffic = 1;
        s.createObject("timechallenge")->addComponent<game::timechallengetimer>();
    }
}

// -- the wheelie challenge -------------------------------------------------------------------

void buildWheelieChallengeScene(Scene& s) {
    Scene::BuildScope scope(s);
    city::buildCityTraffic(s, -60, 5900);
    s.createObject("challengepoint1")->transform().setPosition({140, 1, 0});
    SceneObject* marker = s.createObject("wheeliemarker");
    marker->transform().setPosition({40, 1, 0});
    MeshKit kit;
    kit.box(material("marker", Color(1, 0.8f, 0.1f)), {0, 1.5f, -3.2f}, {0.3f, 5, 0.3f});
    kit.box(material("marker", Color(1, 0.8f, 0.1f)), {0, 1.5f, 3.2f}, {0.3f, 5, 0.3f});
    kit.box(material("marker top", Color(0.1f, 0.1f, 0.1f)), {0, 4.1f, 0}, {0.3f, 0.4f, 6.7f});
    kit.attach(marker, "wheelie marker");
    auto* t = marker->addComponent<BoxCollider>();
    t->setSize({1, 4, 8});
    t->setTrigger(true);
    buildModeBase(s, 0);
    marker->addComponent<game::wheeliechallenge>();
    marker->addComponent<game::WheelieMarker>();
}

// -- survival --------------------------------------------------------------------------------

SceneObject* buildHostileCar(Scene& s, int i) {
    const Color paints[] = {Color(0.1f, 0.1f, 0.1f), Color(0.55f, 0.05f, 0.05f), Color(0.25f, 0.25f, 0.3f),
                            Color(0.35f, 0.3f, 0.05f)};
    SceneObject* car = city::carModel(s, ("tyhmaauto" + std::to_string(i)).c_str(), paints[(i - 1) % 4],
                                      city::WheelLayout::OnCar, false);
    auto* body = car->addComponent<RigidBody>();
    body->setKinematic(true);
    auto* box = car->addComponent<BoxCollider>();
    box->setCenter({0, 0.8f, 0});
    box->setSize({1.8f, 1.3f, 4.2f});
    auto* agent = car->addComponent<SteeringAgent>();
    agent->speed = 22.0f + 3.0f * static_cast<float>(i);
    agent->acceleration = 14;
    agent->angularSpeed = 90;
    agent->followGround = false;
    car->addComponent<game::HunterCar>();
    return car;
}

void buildSurvivalScene(Scene& s) {
    Scene::BuildScope scope(s);
    city::buildCityTraffic(s, -300, 7600);
    for (const char* n : {"enemyplace1", "enemyplace2", "enemyplace3", "enemyplace4"}) s.createObject(n);
    buildModeBase(s, 0);
    SceneObject* o = s.createObject("survival");
    auto* sv = o->addComponent<game::survival>();
    sv->tyhmaauto1 = "modes/tyhmaauto1";
    sv->tyhmaauto2 = "modes/tyhmaauto2";
    sv->tyhmaauto3 = "modes/tyhmaauto3";
    sv->tyhmaauto4 = "modes/tyhmaauto4";
    // Two cars come at once; every wreck sends more.
    sv->autotjonos = 2;
    o->addComponent<game::SurvivalWatch>();

    // Roadside spawners let city cars out onto route b of the back street as the bike passes,
    // one a minute at most each.
    for (int i = 0; i < 17; ++i) {
        Vector3 at = i < 9 ? Vector3{400.0f + 80 * i, 0, 29} : Vector3{400.0f + 80 * (16 - i), 0, 33};
        s.createObject("carpointb" + std::to_string(i + 1))->transform().setPosition(at);
    }
    for (float x : {420.0f, 900.0f}) {
        SceneObject* sp = s.createObject("enemyspawner");
        sp->transform().setPosition({x, 0, 29});
        s.createObject("spawnmark", sp);
        auto* e = sp->addComponent<game::enemyspawner>();
        e->normalcar = "city/normalcar";
        e->normalcar2 = "city/normalcar2";
        e->moneskonumero = x < 500 ? 0 : 6;
        e->tiet2 = 1;
        SceneObject* gate = s.createObject("spawngate");
        gate->transform().setPosition({x - 80, 1.25f, 0});
        auto* t = gate->addComponent<BoxCollider>();
        t->setSize({1.2f, 2.5f, 3});
        t->setTrigger(true);
        auto* call = gate->addComponent<game::TriggerCall>();
        call->target.reset(sp);
        call->operation = "spawnnow";
        call->repeat = true;
    }
}

void buildCityRide(Scene& s) {
    Scene::BuildScope scope(s);
    city::buildCityScene(s);
    buildModeBase(s, 0);
    city::buildCityHud(s, 4400);
}

} // namespace

void registerModeScenes(Runtime& runtime) {
    auto& scenes = runtime.scenes();
    scenes.add(kCityScene, "city", buildCityRide);
    scenes.add(kDragScene, "drag", buildDragScene);
    scenes.add(kBlocksScene, "blocks", [](Scene& s) { buildBlockScene(s, Blocks::Course); });
    scenes.add(kLavaScene, "lava", [](Scene& s) { buildBlockScene(s, Blocks::Lava); });
    scenes.add(kTimeChallengeScene, "timechallenge", [](Scene& s) { buildBlockScene(s, Blocks::Traffic); });
    scenes.add(kWheelieChallengeScene, "wheeliechallenge", buildWheelieChallengeScene);
    scenes.add(kSurvivalScene, "survival", buildSurvivalScene);
    auto& t = runtime.templates();
    city::registerCityTemplates(t);
    for (int i = 1; i <= 10; ++i)
        for (Blocks form : {Blocks::Course, Blocks::Lava, Blocks::Traffic})
            t.add(blockPath(form, i), [i, form](Scene& s) { return buildBlock(s, i, form); });
    for (int i = 1; i <= 4; ++i)
        t.add("modes/tyhmaauto" + std::to_string(i), [i](Scene& s) { return buildHostileCar(s, i); });
}

} // namespace content::modes
