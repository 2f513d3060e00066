#include "content/endless/Endless.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/bikemodels/MeshKit.hpp"
#include "content/city/CarModels.hpp"
#include "content/modes/ModeScenes.hpp"
#include "content/ride/Ride.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/modes/EndlessWatch.hpp"
#include "game/modes/GatesCreator.hpp"
#include "game/modes/GatesScript.hpp"
#include "game/modes/distanceCounter.hpp"
#include "game/modes/endlesscar2.hpp"
#include "game/modes/endlessghostlaskuri.hpp"
#include "game/world/TemplatePool.hpp"
#include "game/world/onScreenConrols.hpp"
#include "game/world/roadGenerate.hpp"

namespace content::endless {

using namespace engine;

namespace {

constexpr float kTile = 40;    // every tile is this long along the road
constexpr int kSteps = 16;     // profile points per tile
constexpr float kNear = -1.0f; // the road's edge on the camera's side of the bike's line (z 0)
constexpr float kFar = 10.0f;  // and its far edge, past both traffic lanes
constexpr float kLaneR = 3.5f; // traffic with the bike
constexpr float kLaneL = 7.0f; // oncoming traffic
constexpr float kDepth = 4.0f; // the body below the surface, so the side the camera sees is solid

const float kBends[5] = {0.4f, 0.8f, 1.4f, 2.2f, 3.2f}; // crest or dip height, gentlest first
constexpr float kSlope = 4.0f;                          // what a slope tile climbs or drops

MaterialPtr material(const char* name, Color c) {
    static MaterialSet made;
    return made.get(name, c);
}

// The height of the road surface along a tile: 0 flat, a crest (bend > 0) or dip, or a slope.
struct Profile {
    float bend = 0;  // crest height; negative for a dip
    float climb = 0; // height gained by the end
    float at(float x) const {
        const float u = x / kTile;
        return bend * 0.5f * (1 - std::cos(6.2831853f * u)) + climb * 0.5f * (1 - std::cos(3.1415927f * u));
    }
};

// What every road tile of one kind shares: its meshes, its collider's triangles and where its
// markers stand. All kinds are made together the first time one is asked for, so that a parked
// tile can become any kind later without anything being built.
struct TileKind {
    std::string path;
    const char* name;
    Profile profile;
    MeshPtr mesh, line;
    std::vector<MaterialPtr> roadMaterials, lineMaterials;
    std::shared_ptr<const CollisionMesh> collision;
};

TileKind makeTileKind(std::string path, const char* name, Profile p) {
    TileKind t{std::move(path), name, p, {}, {}, {}, {}, {}};
    std::vector<Vector2> outline;
    float low = 0;
    for (int i = 0; i <= kSteps; ++i) {
        const float x = kTile * static_cast<float>(i) / kSteps;
        outline.push_back({x, p.at(x)});
        low = std::fmin(low, p.at(x));
    }
    outline.push_back({kTile, low - kDepth});
    outline.push_back({0, low - kDepth});
    t.mesh = meshes::extrude(outline, kFar - kNear);
    t.roadMaterials = {material("endless asphalt", Color::rgb8(62, 64, 70)),
                       material("endless verge", Color::rgb8(120, 104, 82))};
    std::vector<Vector3> surface;
    std::vector<std::uint32_t> triangles;
    for (int i = 0; i <= kSteps; ++i) {
        const float x = kTile * static_cast<float>(i) / kSteps;
        surface.push_back({x, p.at(x), kNear});
        surface.push_back({x, p.at(x), kFar});
    }
    for (std::uint32_t i = 0; i < kSteps; ++i) {
        const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        for (std::uint32_t k : {a, b, c, c, b, d}) triangles.push_back(k);
    }
    t.collision = std::make_shared<const CollisionMesh>(std::move(surface), std::move(triangles));
    // The lane line between the bike's line and the traffic, drawn only.
    MeshKit kit;
    for (int i = 0; i < 4; ++i) {
        const float x0 = kTile * (i + 0.1f) / 4, x1 = kTile * (i + 0.5f) / 4;
        const float y0 = p.at(x0), y1 = p.at(x1);
        const float deg = std::atan2(y1 - y0, x1 - x0) * 57.29578f;
        kit.box(material("endless line", Color(0.92f, 0.92f, 0.85f)), {(x0 + x1) / 2, (y0 + y1) / 2 + 0.01f, 1.8f},
                {x1 - x0, 0.02f, 0.15f}, Quaternion::euler(0, 0, deg));
    }
    t.line = kit.mesh("endless line");
    t.lineMaterials = kit.materials();
    return t;
}

struct TileSpec {
    const char* path;
    const char* name;
    Profile profile;
};
const TileSpec kTileSpecs[] = {
    {"endless/road_straightsand", "road_straightsand", {}}, {"endless/road_R1", "road_curveR", {kBends[0], 0}},
    {"endless/road_L1", "road_curveL", {-kBends[0], 0}},    {"endless/road_R2", "road_curveR", {kBends[1], 0}},
    {"endless/road_L2", "road_curveL", {-kBends[1], 0}},    {"endless/road_R3", "road_curveR", {kBends[2], 0}},
    {"endless/road_L3", "road_curveL", {-kBends[2], 0}},    {"endless/road_R4", "road_curveR", {kBends[3], 0}},
    {"endless/road_L4", "road_curveL", {-kBends[3], 0}},    {"endless/road_R5", "road_curveR", {kBends[4], 0}},
    {"endless/road_L5", "road_curveL", {-kBends[4], 0}},    {"endless/road_up", "road_up", {0, kSlope}},
    {"endless/road_down", "road_down", {0, -kSlope}},
};

const std::vector<TileKind>& tileKinds() {
    static const std::vector<TileKind> kinds = [] {
        std::vector<TileKind> k;
        for (const TileSpec& t : kTileSpecs) k.push_back(makeTileKind(t.path, t.name, t.profile));
        return k;
    }();
    return kinds;
}

const TileKind* tileKind(std::string_view path) {
    for (const TileKind& k : tileKinds())
        if (k.path == path) return &k;
    return nullptr;
}

// Long enough for every name a reshaped object may take, "(Clone)" included.
constexpr size_t kNameRoom = 40;

void named(SceneObject& o, const char* name) {
    o.name.assign(name);
    o.name.append("(Clone)");
}

SceneObject* marker(Scene& s, const char* name, SceneObject* parent, Vector3 at) {
    SceneObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(at);
    return o;
}

// A tile takes the look, collider and marker places of `k`.
void shapeTile(SceneObject& root, const TileKind& k) {
    Transform& t = root.transform();
    if (Transform* body = t.find("road"))
        if (auto* r = body->object().getComponent<MeshRenderer>()) r->mesh = k.mesh;
    if (Transform* line = t.find("line"))
        if (auto* r = line->object().getComponent<MeshRenderer>()) r->mesh = k.line;
    if (auto* c = root.getComponent<MeshCollider>()) c->setMesh(k.collision);
    const Profile& p = k.profile;
    if (Transform* m = t.find("roadEndCoords")) m->setLocalPosition({kTile, p.at(kTile), 0});
    if (Transform* m = t.find("laneR1")) m->setLocalPosition({kTile * 0.7f, p.at(kTile * 0.7f), kLaneR});
    if (Transform* m = t.find("laneL1")) m->setLocalPosition({kTile * 0.3f, p.at(kTile * 0.3f), kLaneL});
}

SceneObject* buildTile(Scene& s, const TileKind& k) {
    SceneObject* root = s.createObject(k.name);
    root->name.reserve(kNameRoom);
    root->tag = "Street";
    // Its own five, and the hills, prop and obstacles the generator stands on it.
    root->transform().reserveChildren(12);
    SceneObject* body = s.createObject("road", root);
    body->tag = "Street";
    body->transform().setLocalPosition({0, 0, (kNear + kFar) / 2});
    body->addComponent<MeshRenderer>(k.mesh, k.roadMaterials);
    root->addComponent<MeshCollider>()->setMesh(k.collision);
    SceneObject* line = s.createObject("line", root);
    line->addComponent<MeshRenderer>(k.line, k.lineMaterials);
    marker(s, "roadEndCoords", root, {});
    marker(s, "laneR1", root, {});
    marker(s, "laneL1", root, {});
    shapeTile(*root, k);
    return root;
}

// The hills, props and obstacles: one renderer on the root each (and a collider for an obstacle),
// of one look per template; a parked one takes another look of its own family.
enum class Family { Hill, Prop, Spoiler };

struct Look {
    std::string path;
    std::string name;
    Family family;
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;
    std::shared_ptr<const CollisionMesh> collision; // obstacles only
};

Look hillLook(int i) {
    MeshKit kit;
    const Color greens[] = {Color::rgb8(92, 140, 70), Color::rgb8(110, 150, 84)};
    kit.ball(material(i == 1 ? "endless hill1" : "endless hill2", greens[(i - 1) % 2]), {0, -4, 0}, 18,
             {1.6f, 0.55f + 0.15f * i, 1.0f});
    return {"endless/hill" + std::to_string(i),
            "hill" + std::to_string(i),
            Family::Hill,
            kit.mesh("hill"),
            kit.materials(),
            nullptr};
}

Look propLook(int i) {
    MeshKit kit;
    if (i == 1) { // a tree
        kit.rod(material("endless trunk", Color::rgb8(100, 72, 48)), {0, 0, 0}, {0, 2.5f, 0}, 0.25f);
        kit.ball(material("endless crown", Color::rgb8(52, 112, 48)), {0, 3.6f, 0}, 1.6f);
    } else if (i == 2) { // a lamp post
        kit.rod(material("endless post", Color::rgb8(200, 200, 205)), {0, 0, 0}, {0, 5, 0}, 0.1f);
        kit.box(material("endless lamp", Color::rgb8(255, 236, 170)), {0, 5, -0.6f}, {0.3f, 0.2f, 1.4f});
    } else { // a road sign
        kit.rod(material("endless post", Color::rgb8(200, 200, 205)), {0, 0, 0}, {0, 2.2f, 0}, 0.06f);
        kit.box(material("endless sign", Color::rgb8(30, 110, 200)), {0, 2.4f, 0}, {1.4f, 0.8f, 0.05f});
    }
    return {"endless/prop" + std::to_string(i),
            "prop" + std::to_string(i),
            Family::Prop,
            kit.mesh("prop"),
            kit.materials(),
            nullptr};
}

// A low hump on the bike's line that the bike rides over or is thrown by.
Look spoilerLook(int i) {
    const float len = i == 1 ? 3.0f : 5.0f, h = i == 1 ? 0.35f : 0.6f;
    std::vector<Vector2> outline;
    for (int k = 0; k <= 8; ++k) {
        const float x = len * (static_cast<float>(k) / 8 - 0.5f);
        outline.push_back({x, h * std::sin(3.1415927f * static_cast<float>(k) / 8)});
    }
    std::vector<Vector3> v;
    std::vector<std::uint32_t> t;
    for (auto& p : outline) {
        v.push_back({p.x, p.y, -1});
        v.push_back({p.x, p.y, 1});
    }
    for (std::uint32_t k = 0; k + 1 < outline.size(); ++k)
        for (std::uint32_t n : {2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 2, 2 * k + 1, 2 * k + 3}) t.push_back(n);
    return {"endless/spoiler" + std::to_string(i),
            "spoiler" + std::to_string(i),
            Family::Spoiler,
            meshes::extrude(outline, 2.0f),
            {material("endless spoiler", Color::rgb8(230, 150, 40)),
             material("endless spoiler side", Color::rgb8(180, 110, 30))},
            std::make_shared<const CollisionMesh>(std::move(v), std::move(t))};
}

const std::vector<Look>& looks() {
    static const std::vector<Look> all = [] {
        std::vector<Look> l;
        for (int i = 1; i <= 2; ++i) l.push_back(hillLook(i));
        for (int i = 1; i <= 3; ++i) l.push_back(propLook(i));
        for (int i = 1; i <= 2; ++i) l.push_back(spoilerLook(i));
        return l;
    }();
    return all;
}

const Look* lookOf(std::string_view path) {
    for (const Look& l : looks())
        if (l.path == path) return &l;
    return nullptr;
}

void shapeLook(SceneObject& o, const Look& l) {
    if (auto* r = o.getComponent<MeshRenderer>()) {
        r->mesh = l.mesh;
        r->sharedMaterials = l.materials;
    }
    if (l.collision)
        if (auto* c = o.getComponent<MeshCollider>()) c->setMesh(l.collision);
}

SceneObject* buildLook(Scene& s, const Look& l) {
    SceneObject* o = s.createObject(l.name);
    o->name.reserve(kNameRoom);
    if (l.family == Family::Spoiler) o->tag = "Untagged";
    o->addComponent<MeshRenderer>(l.mesh, l.materials);
    if (l.collision) o->addComponent<MeshCollider>()->setMesh(l.collision);
    return o;
}

// The generator's reshape: a tile into a tile of another kind, a hill, prop or obstacle into
// another of its family. Traffic keeps its own kinds.
bool reshapeRoadPart(SceneObject& o, const std::string& from, const std::string& to) {
    if (tileKind(from)) {
        const TileKind* k = tileKind(to);
        if (!k) return false;
        shapeTile(o, *k);
        named(o, k->name);
        return true;
    }
    const Look* a = lookOf(from);
    const Look* b = lookOf(to);
    if (!a || !b || a->family != b->family) return false;
    shapeLook(o, *b);
    named(o, b->name.c_str());
    return true;
}

SceneObject* buildCar(Scene& s, int i, bool bike) {
    SceneObject* car = nullptr;
    const Color paints[] = {Color::rgb8(200, 40, 40), Color::rgb8(40, 90, 200), Color::rgb8(230, 200, 60)};
    if (bike) {
        car = s.createObject("endlessbike");
        MeshKit kit;
        kit.box(material("endless moto", Color::rgb8(30, 30, 34)), {0, 0.75f, 0}, {1.6f, 0.5f, 0.4f});
        kit.box(material("endless rider", Color::rgb8(200, 60, 40)), {-0.1f, 1.3f, 0}, {0.5f, 0.8f, 0.45f});
        kit.attach(car, "endless moto");
        for (float x : {0.7f, -0.7f}) {
            SceneObject* w = s.createObject("wheel", car);
            w->transform().setLocalPosition({x, 0.35f, 0});
            MeshKit wk;
            wk.disc(material("endless tyre", Color::rgb8(20, 20, 20)), {0, 0, 0}, 0.35f, 0.15f);
            wk.attach(w, "endless tyre");
            w->transform().setLocalRotation(Quaternion::euler(0, 90, 0));
        }
    } else {
        car = city::carModel(s, ("endlesscar" + std::to_string(i)).c_str(), paints[(i - 1) % 3],
                             city::WheelLayout::OnModel, true);
    }
    auto* body = car->addComponent<RigidBody>();
    body->setMass(bike ? 250.0f : 1200.0f);
    body->setConstraints(BodyLocks::FreezePositionZ | BodyLocks::FreezeRotationX | BodyLocks::FreezeRotationY);
    // Round underneath, so it runs over the joins between tiles.
    auto* shell = car->addComponent<CapsuleCollider>();
    shell->setDirection(CapsuleCollider::X);
    shell->setRadius(bike ? 0.4f : 0.7f);
    shell->setHeight(bike ? 1.8f : 4.2f);
    shell->setCenter({0, bike ? 0.45f : 0.75f, 0});
    shell->setMaterial({0.2f, 0});
    auto* drive = car->addComponent<game::endlesscar2>();
    drive->isbike = bike ? 1 : 0;
    // A motorbike is lighter: the same push would throw it up the road.
    if (bike) drive->force = 4000;
    return car;
}

SceneObject* buildGhost(Scene& s) { return ghostFigure(s, "ghostii"); }

} // namespace

SceneObject* ghostFigure(Scene& s, const char* name) {
    SceneObject* ghost = s.createObject(name);
    ghost->transform().setPosition({-1000, -1000, 0});
    SceneObject* model = s.createObject("ghostmodel", ghost);
    MeshKit kit;
    const MaterialPtr m = material("endless ghost", Color(0.55f, 0.85f, 1.0f));
    // Made as the bikes are, facing its own +Z with the wheels' axles along X: it takes the
    // ridden bike's rotation as it is.
    kit.disc(m, {0, -0.35f, 0.75f}, 0.33f, 0.12f);
    kit.disc(m, {0, -0.35f, -0.75f}, 0.33f, 0.12f);
    kit.box(m, {0, 0, 0}, {0.3f, 0.35f, 1.3f});
    kit.box(m, {0, 0.6f, -0.15f}, {0.35f, 0.8f, 0.4f});
    kit.ball(m, {0, 1.15f, 0}, 0.22f);
    kit.attach(model, "endless ghost");
    return ghost;
}

namespace {

SceneObject* buildGate(Scene& s) {
    SceneObject* gate = s.createObject("finishgate");
    MeshKit kit;
    const MaterialPtr red = material("endless gate", Color(0.95f, 0.2f, 0.2f));
    kit.box(red, {0, 2, -2.2f}, {0.3f, 4, 0.3f});
    kit.box(red, {0, 2, 3.0f}, {0.3f, 4, 0.3f});
    kit.box(red, {0, 4.2f, 0.4f}, {0.3f, 0.6f, 5.6f});
    kit.attach(gate, "endless gate");
    auto* t = gate->addComponent<BoxCollider>();
    t->setCenter({0, 1.5f, 0});
    t->setSize({1, 3, 4});
    t->setTrigger(true);
    gate->addComponent<game::gatesScript>();
    return gate;
}

void buildEndlessScene(Scene& s) {
    Scene::BuildScope scope(s);
    // The start road the rider stands on until the generator's first tile joins it at x 0.
    modes::street(s, "startroad", -90, 90, kFar - kNear);
    if (SceneObject* road = s.find("startroad")) road->transform().setPosition({0, 0, (kNear + kFar) / 2});
    modes::buildModeBase(s, -60);

    SceneObject* gen = s.createObject("roadGenerator");
    auto* g = gen->addComponent<game::roadGenerate>();
    g->roadPref_Straight = "endless/road_straightsand";
    g->roadPrefR_Light = "endless/road_R1", g->roadPrefL_Light = "endless/road_L1";
    g->roadPrefR_Easy = "endless/road_R2", g->roadPrefL_Easy = "endless/road_L2";
    g->roadPrefR_Medium = "endless/road_R3", g->roadPrefL_Medium = "endless/road_L3";
    g->roadPrefR_Hard = "endless/road_R4", g->roadPrefL_Hard = "endless/road_L4";
    g->roadPrefR_Extreme = "endless/road_R5", g->roadPrefL_Extreme = "endless/road_L5";
    g->roadPref_Up = "endless/road_up";
    g->roadPref_Down = "endless/road_down";
    g->roadPref_LeanR = "endless/road_straightsand";
    g->roadPref_LeanL = "endless/road_straightsand";
    g->hillsCount = {"endless/hill1", "endless/hill2"};
    g->obstaclesCount = {"endless/spoiler1", "endless/spoiler2"};
    g->propsCount = {"endless/prop1", "endless/prop2", "endless/prop3"};
    g->trafficCount = {"endless/car1", "endless/car2", "endless/car3", "endless/moto1"};
    // The start road's surface is at 0.
    g->lastRoadTilePosition = {0, 0, 0};
    // The panel's starting values, but with more hills: the road is the ride here.
    g->roadHardess = 25;
    g->hillsPercentage = 30;
    g->traffic = 10;
    g->spoilers = 0;
    g->sideProps = 80;
    g->maxRoadHeight = 12;
    // Everything the road needs is made when it starts and reshaped from then on.
    g->reshape = reshapeRoadPart;
    g->vehiclesPerKind = 3;
    auto* panel = gen->addComponent<game::onScreenConrols>();
    panel->hills = static_cast<float>(g->hillsPercentage);

    SceneObject* scenario = s.createObject("gameScenario");
    scenario->addComponent<game::distanceCounter>();
    auto* ghost = scenario->addComponent<game::endlessghostlaskuri>();
    ghost->bodyName = "mopo";
    scenario->addComponent<game::gatesCreator>();
    scenario->addComponent<game::EndlessWatch>();
    buildGhost(s);
    // The floating texts of wheelie payouts and records, used again rather than made each time.
    auto* pool = s.createObject("templatepool")->addComponent<game::TemplatePool>();
    pool->parking = {0, -150000.0f, 0};
    pool->prepare(ridepaths::coinprefab, 3);
    pool->prepare(ridepaths::coinprefab2, 2);

    SceneObject* canvas = s.find("Canvas");
    Text* record = ui::text(s, "record2", canvas, {0, 192}, {700, 40}, "", 26);
    record->color = Color::white();
    record->bold = true;
}

} // namespace

void registerEndless(Runtime& runtime) {
    runtime.scenes().add(kEndlessScene, "endless_run", buildEndlessScene);
    auto& t = runtime.templates();
    // The looks are made when the first one is built, not here: most rides never need them.
    for (const TileSpec& k : kTileSpecs) {
        const std::string path = k.path;
        t.add(path, [path](Scene& s) { return buildTile(s, *tileKind(path)); });
    }
    for (const char* family : {"endless/hill", "endless/prop", "endless/spoiler"})
        for (int i = 1; i <= 3; ++i) {
            const std::string path = family + std::to_string(i);
            if (path != "endless/hill3" && path != "endless/spoiler3")
                t.add(path, [path](Scene& s) { return buildLook(s, *lookOf(path)); });
        }
    for (int i = 1; i <= 3; ++i)
        t.add("endless/car" + std::to_string(i), [i](Scene& s) { return buildCar(s, i, false); });
    t.add("endless/moto1", [](Scene& s) { return buildCar(s, 1, true); });
    t.add("endless/finishgate", [](Scene& s) { return buildGate(s); });
}

} // namespace content::endless
