#include "content/city/CityProps.hpp"

#include <string>
#include <vector>

#include "content/bikemodels/MeshKit.hpp"
#include "content/city/CityParts.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/city/AnimalHit.hpp"
#include "game/city/DebrisKick.hpp"
#include "game/city/MinimapFeed.hpp"
#include "game/city/TriggerCall.hpp"
#include "game/world/BlinkingFlare.hpp"
#include "game/world/Minimap.hpp"
#include "game/world/OneTimeHint.hpp"
#include "game/world/PigsDropIn.hpp"
#include "game/world/Spinner.hpp"
#include "game/world/SpinningWheel.hpp"
#include "game/world/StepTurner.hpp"
#include "game/world/TemplatePool.hpp"
#include "game/world/TiltingPlate.hpp"
#include "game/world/TimedRemoval.hpp"
#include "game/world/TownMaster.hpp"
#include "game/world/flyinganimal.hpp"
#include "game/world/hajoavateline.hpp"

namespace content::city {

using namespace engine;

namespace {

MaterialPtr material(const char* name, Color c) {
    static MaterialSet made;
    return made.get(name, c);
}

// Box meshes by size, made once: debris is made from these while the bike rides.
MeshPtr boxMesh(Vector3 size) {
    static std::vector<std::pair<Vector3, MeshPtr>> made;
    for (auto& [sz, mesh] : made)
        if (sz == size) return mesh;
    made.emplace_back(size, meshes::box(size));
    return made.back().second;
}

SceneObject* boxPart(Scene& s, const char* name, SceneObject* parent, Vector3 at, Vector3 size, const MaterialPtr& m,
                     bool collide = true) {
    SceneObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->addComponent<MeshRenderer>(boxMesh(size), std::vector<MaterialPtr>{m});
    if (collide) o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

// A four-legged animal of boxes, standing along +X: a cat or a pig. Each mesh is made once.
void animalModel(Scene& s, SceneObject* parent, bool cat) {
    static MeshPtr meshes[2];
    static std::vector<MaterialPtr> looks[2];
    SceneObject* model = s.createObject("model", parent);
    if (MeshPtr& made = meshes[cat ? 0 : 1]) {
        model->addComponent<MeshRenderer>(made, looks[cat ? 0 : 1]);
        return;
    }
    MeshKit kit;
    const MaterialPtr fur =
        cat ? material("cat fur", Color(0.85f, 0.55f, 0.2f)) : material("pig skin", Color(0.95f, 0.65f, 0.7f));
    const MaterialPtr dark = material("animal eyes", Color(0.05f, 0.05f, 0.05f));
    const float k = cat ? 0.5f : 1.0f;
    kit.box(fur, {0, 0.45f * k, 0}, {0.8f * k, 0.4f * k, 0.35f * k});
    kit.box(fur, {0.5f * k, 0.65f * k, 0}, {0.32f * k, 0.3f * k, 0.3f * k});
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.12f, 0.12f}) kit.box(fur, {x * k, 0.15f * k, z * k}, {0.1f * k, 0.3f * k, 0.1f * k});
    kit.box(dark, {0.67f * k, 0.7f * k, 0}, {0.02f, 0.06f * k, 0.2f * k});
    if (cat) {
        kit.box(fur, {-0.55f * k, 0.75f * k, 0}, {0.08f, 0.5f * k, 0.08f});
        kit.box(fur, {0.5f * k, 0.85f * k, 0.09f}, {0.06f, 0.12f, 0.06f});
        kit.box(fur, {0.5f * k, 0.85f * k, -0.09f}, {0.06f, 0.12f, 0.06f});
    } else {
        kit.box(material("pig snout", Color(0.9f, 0.5f, 0.55f)), {0.68f, 0.6f, 0}, {0.06f, 0.14f, 0.18f});
    }
    MeshRenderer* r = kit.attach(model, cat ? "cat" : "pig");
    meshes[cat ? 0 : 1] = r->mesh;
    looks[cat ? 0 : 1] = r->sharedMaterials;
}

// The flying animal: its root is turned so that the push along "its up in its own frame" sends
// it forward and up, and its model is turned back so that it starts out standing.
SceneObject* flyingAnimal(Scene& s, bool cat) {
    SceneObject* root = s.createObject(cat ? "flyingcat" : "flyingpig");
    root->transform().setLocalEulerAngles({0, 0, game::kFlyingAnimalTurn});
    SceneObject* holder = s.createObject("upright", root);
    holder->transform().setLocalEulerAngles({0, 0, -game::kFlyingAnimalTurn});
    animalModel(s, holder, cat);
    auto* c = root->addComponent<SphereCollider>();
    c->setRadius(cat ? 0.25f : 0.45f);
    auto* rb = root->addComponent<RigidBody>();
    // Light, so that the DebrisKick sends it off faster than the bike that hit it.
    rb->setMass(cat ? 2.0f : 0.6f);
    rb->setUseGravity(false);
    rb->setAngularDrag(0.5f);
    if (cat) root->addComponent<game::kissarigidbody>();
    else root->addComponent<game::possurigidbody>();
    return root;
}

void standingAnimal(Scene& s, float x, bool cat) {
    SceneObject* a = trigger(s, cat ? "cat" : "pig", {x, 1.25f, 0}, {1.2f, 2.5f, 3.0f});
    animalModel(s, a, cat);
    a->transform().find("model")->setLocalPosition({0, -1.25f, 0});
    auto* hit = a->addComponent<game::AnimalHit>();
    hit->flying = cat ? "city/flyingcat" : "city/flyingpig";
    hit->sound = cat ? "soitakissa" : "soitapossu";
}

// A rack by the road: a top rail (child 0) over four parts (children 1 to 4), two more after.
void rack(Scene& s, float x, bool oil) {
    SceneObject* r = s.createObject(oil ? "oilteline" : "teline");
    r->transform().setPosition({x, 0, 2.6f});
    const MaterialPtr wood = material("rack wood", Color(0.6f, 0.42f, 0.22f));
    const MaterialPtr drum = material("oil drum", Color(0.15f, 0.35f, 0.6f));
    boxPart(s, "rail", r, {0, 1.6f, 0}, {2.4f, 0.12f, 0.5f}, wood);
    for (int i = 0; i < 4; ++i)
        boxPart(s, "part", r, {-0.9f + 0.6f * i, 0.8f, 0},
                oil ? Vector3{0.5f, 0.9f, 0.5f} : Vector3{0.12f, 1.5f, 0.45f}, oil ? drum : wood);
    boxPart(s, "part", r, {0, 0.05f, 0}, {2.4f, 0.1f, 0.6f}, wood);
    boxPart(s, "part", r, {0, 2.0f, 0}, oil ? Vector3{0.5f, 0.6f, 0.5f} : Vector3{1.2f, 0.5f, 0.4f}, oil ? drum : wood);
    auto* b = r->addComponent<game::hajoavateline>();
    b->brokenwood = "city/brokenwood";
    // Hit from 14 m out: at a city pace the rack comes apart as the bike gets there.
    SceneObject* t = trigger(s, "rackgate", {x - 7, 1, 0}, {14, 2, 3});
    auto* call = t->addComponent<game::TriggerCall>();
    call->target.reset(r);
    call->operation = "kaantyy";
    // Roadworks flares on either side, blinking.
    for (float dx : {-1.6f, 1.6f}) {
        SceneObject* f = boxPart(s, "flare", nullptr, {x + dx, 0.35f, 2.6f}, {0.2f, 0.2f, 0.2f},
                                 material("flare", Color(1.0f, 0.55f, 0.05f)), false);
        f->addComponent<game::flarekoodi>();
    }
}

void crane(Scene& s, float x) {
    SceneObject* c = s.createObject("nosturi");
    c->transform().setPosition({x, 0, 9});
    const MaterialPtr yellow = material("crane", Color(0.95f, 0.75f, 0.1f));
    SceneObject* arm = boxPart(s, "arm", c, {0, 9, -4}, {0.6f, 0.6f, 10}, yellow, false);
    boxPart(s, "mast", arm, {0, -4.5f, 4}, {0.6f, 9, 0.6f}, yellow, false);
    boxPart(s, "load", c, {0, 5, -8.5f}, {1.6f, 1.2f, 1.6f}, material("crate", Color(0.55f, 0.4f, 0.25f)));
    c->addComponent<game::nosturi>();
    SceneObject* t = trigger(s, "cranegate", {x - 12, 1, 0}, {4, 2, 3});
    auto* call = t->addComponent<game::TriggerCall>();
    call->target.reset(c);
    call->operation = "kaantyy";
}

void plate(Scene& s, float x) {
    // Flat in the road until the bike rolls on: then it tilts up into a ramp.
    SceneObject* p = s.createObject("ridiglaatta");
    p->tag = "Street";
    p->transform().setPosition({x, 0.05f, 0});
    // Facing back down the street, so that its tilt about its own X raises the far end.
    p->transform().setLocalEulerAngles({0, -90, 0});
    SceneObject* slab = boxPart(s, "slab", p, {0, 0, -2}, {3, 0.1f, 4}, material("plate", Color(0.45f, 0.46f, 0.5f)));
    slab->tag = "Street";
    p->addComponent<game::ridiglaatta>()->loppukulma = 10;
    SceneObject* t = trigger(s, "plategate", {x - 2, 1, 0}, {3, 2, 3});
    auto* call = t->addComponent<game::TriggerCall>();
    call->target.reset(p);
    call->operation = "kaantyy";
}

void turbine(Scene& s, float x, float height) {
    SceneObject* mast = boxPart(s, "turbine", nullptr, {x, height / 2, 80}, {0.6f, height, 0.6f},
                                material("turbine", Color(0.92f, 0.92f, 0.94f)), false);
    SceneObject* hub = s.createObject("rotor");
    hub->transform().setPosition({x, height, 79.4f});
    for (int i = 0; i < 3; ++i) {
        SceneObject* blade = s.createObject("blade", hub);
        blade->transform().setLocalEulerAngles({0, 0, 120.0f * i});
        boxPart(s, "bladeshape", blade, {0, 3.5f, 0}, {0.5f, 7, 0.1f}, material("turbine", Color(0.92f, 0.92f, 0.94f)),
                false);
    }
    hub->addComponent<game::pyorii>()->suunta = 0;
    (void)mast;
}

// A switch on the road drops a herd of pigs onto it further on ("pigs" at "pigplace").
void pigSwitch(Scene& s, float x) {
    s.createObject("pigplace")->transform().setPosition({x + 90, 0, 0});
    SceneObject* sw = trigger(s, "pigswitch", {x, 1.25f, 0}, {1.2f, 2.5f, 3});
    sw->addComponent<game::sikalaan>()->pigsss = "city/pigherd";
    auto* call = sw->addComponent<game::TriggerCall>();
    call->target.reset(sw);
    call->operation = "hitnow";
}

void townSquare(Scene& s, float x) {
    // The town content of the free ride in the city: a fountain and benches on the far pavement.
    SceneObject* town = s.createObject("town");
    SceneObject* square = s.createObject("square", town);
    square->setActive(false);
    const MaterialPtr stone = material("stone", Color(0.75f, 0.74f, 0.7f));
    boxPart(s, "basin", square, {x, 0.3f, 26}, {5, 0.6f, 5}, stone, false);
    boxPart(s, "water", square, {x, 0.62f, 26}, {4.4f, 0.05f, 4.4f}, material("water", Color(0.3f, 0.55f, 0.85f)),
            false);
    SceneObject* spout = boxPart(s, "spout", square, {x, 1.4f, 26}, {0.5f, 1.6f, 0.5f}, stone, false);
    spout->addComponent<game::testirotatee>();
    SceneObject* tyre = s.createObject("tyresign", square);
    tyre->transform().setPosition({x + 9, 3.5f, 25});
    MeshKit kit;
    kit.disc(material("car trim", Color(0.1f, 0.1f, 0.1f)), {0, 0, 0}, 1.2f, 0.4f, 16);
    kit.attach(tyre, "tyre sign");
    tyre->addComponent<game::pyoriirengas>();
    town->addComponent<game::townmaster>();
}

} // namespace

void buildCityProps(Scene& s, float fromX, float toX) {
    // What the hits make, made now: a flying pig for each of the herd's and a standing one's,
    // cats and debris for the two or three alive at a time at a racing pace.
    auto* pool = s.createObject("templatepool")->addComponent<game::TemplatePool>();
    pool->parking = {fromX + 20, -200, 0};
    pool->prepare("city/flyingcat", 3);
    pool->prepare("city/flyingpig", 6);
    pool->prepare("city/brokenwood", 3);
    pool->prepare("city/pigherd", 1);
    pool->prepare("city/carconvoy", 1);
    int n = 0;
    for (float x = fromX + 260; x < toX - 100; x += 330, ++n) {
        standingAnimal(s, x, n % 2 == 0);
        rack(s, x + 120, n % 3 == 1);
        if (n % 3 == 2) plate(s, x + 220);
        if (n % 4 == 3) crane(s, x + 60);
    }
    for (float x = fromX + 300; x < toX; x += 420) turbine(s, x, 26);
    townSquare(s, fromX + 340);
    pigSwitch(s, fromX + 560);
    buildCityExtras(s, fromX, toX);
}

void buildCityHud(Scene& s, float finishX) {
    s.createObject("maali")->transform().setPosition({finishX, 0, 0});
    SceneObject* canvas = s.find("Canvas");
    if (!canvas) return;
    // A strip map down the right edge: the street runs up it, the finish at its top.
    UiImage* map = ui::image(s, "minimapframe", canvas, {600, -20}, {26, 180}, Color(0.1f, 0.12f, 0.15f, 0.7f));
    SceneObject* mapObject = &map->object();
    ui::image(s, "mylocation2", mapObject, {0, 0}, {14, 6}, Color(1, 0.2f, 0.2f));
    ui::image(s, "mylocation", mapObject, {0, 0}, {10, 10}, Color(1, 0.85f, 0.1f));
    auto* mm = mapObject->addComponent<game::minimap>();
    mm->multiplier = (finishX + 200) / 170;
    mm->plusminus = 0;
    mm->plusminus2 = (finishX - 200) / mm->multiplier / 2;
    mapObject->addComponent<game::MinimapFeed>();
    // Told once, ever: what the city is for.
    Button* hint = ui::button(s, "cityhint", canvas, {0, 125}, {480, 44}, "Hit the animals and the racks! (click)",
                              Color(0.1f, 0.12f, 0.15f, 0.75f));
    hint->object().addComponent<game::move>();
    hint->onClick.addCall(&hint->object(), "clickme");
    buildCityIcon(s, canvas);
}

void registerPropTemplates(TemplateRegistry& t) {
    registerExtraTemplates(t);
    t.add("city/pigherd", [](Scene& s) {
        SceneObject* herd = s.createObject("pigherd");
        for (int i = 0; i < 4; ++i) {
            SceneObject* pig = trigger(s, "pig", {0, 0, 0}, {1.2f, 2.5f, 3.0f});
            pig->transform().setParent(&herd->transform(), false);
            pig->transform().setLocalPosition({3.0f * i, 1.25f, 0});
            animalModel(s, pig, false);
            pig->transform().find("model")->setLocalPosition({0, -1.25f, 0});
            auto* hit = pig->addComponent<game::AnimalHit>();
            hit->flying = "city/flyingpig";
            hit->sound = "soitapossu";
        }
        return herd;
    });
    t.add("city/flyingcat", [](Scene& s) { return flyingAnimal(s, true); });
    t.add("city/flyingpig", [](Scene& s) { return flyingAnimal(s, false); });
    t.add("city/brokenwood", [](Scene& s) {
        SceneObject* root = s.createObject("brokenwood");
        const MaterialPtr wood = material("rack wood", Color(0.6f, 0.42f, 0.22f));
        for (int i = 0; i < 6; ++i) {
            SceneObject* plank =
                boxPart(s, "plank", root, {-0.6f + 0.25f * i, 0.6f + 0.15f * i, 0.1f * i}, {0.5f, 0.06f, 0.12f}, wood);
            plank->transform().setLocalEulerAngles({10.0f * i, 25.0f * i, 40.0f * i});
            plank->addComponent<RigidBody>()->setMass(0.5f);
            plank->addComponent<game::DebrisKick>()->force = {(i - 2.5f) * 20, 60, 0};
        }
        root->addComponent<game::poistaja>();
        return root;
    });
}

} // namespace content::city
