// The city free ride: a long main street along +X with the bike's line at z = 0, traffic lanes
// beyond it, a back street with a route car and the ring of city cars, parked cars and street
// clutter on the far kerb, and blocks of buildings behind. Everything far from the camera's
// side of the bike, so nothing stands between the camera and the rider.
#include <cmath>
#include <string>
#include <vector>

#include "content/bikemodels/MeshKit.hpp"
#include "content/city/CarModels.hpp"
#include "content/city/City.hpp"
#include "content/city/CityParts.hpp"
#include "content/city/CityProps.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/SteeringAgent.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/StaticBatch.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "game/city/LaneTraffic.hpp"
#include "game/world/CarPath.hpp"
#include "game/world/NodeScript.hpp"
#include "game/world/normalcar.hpp"
#include "game/world/randomautot.hpp"
#include "game/world/streetcars.hpp"
#include "game/world/vehicleScript.hpp"

namespace content::city {

using namespace engine;

namespace {

// Where things stand across the street (world z).
struct CityLayout {
    float kerbNear = -12, kerbFar = 23; // the main street's tarmac
    float carLane = 4.5f;               // `car`, along +X
    float car2Lane = 8;                 // `car2`, along +X, faster
    float car2bLane = 11.5f;            // `car2b`, against the bike
    float laneR1 = 15;                  // lane traffic along +X
    float laneL1 = 18.5f;               // lane traffic against the bike
    float parked = 21.2f;
    float clutter = 24.5f;
    float backStreet = 30, backStreetWidth = 14;
    float routeNear = 27, routeFar = 35; // the route car's loop
    float ringOut = 29, ringBack = 33;   // the city cars' ring
    float buildings = 48;
    float waypointSpacing = 15;
};
const CityLayout kCity;

const Color kAsphalt{0.22f, 0.23f, 0.25f};

MaterialPtr material(const char* name, Color c) {
    static MaterialSet made;
    return made.get(name, c);
}

SceneObject* slab(Scene& s, const char* name, Vector3 centre, Vector3 size, const MaterialPtr& m, SceneObject* parent,
                  bool collide = true) {
    SceneObject* o = s.createObject(name, parent);
    o->tag = "Street";
    o->transform().setLocalPosition(centre);
    o->addComponent<MeshRenderer>(meshes::box(size), std::vector<MaterialPtr>{m});
    if (collide) o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

const Color kPaints[] = {Color(0.8f, 0.1f, 0.1f),  Color(0.1f, 0.3f, 0.75f),  Color(0.9f, 0.85f, 0.8f),
                         Color(0.1f, 0.1f, 0.12f), Color(0.95f, 0.75f, 0.1f), Color(0.2f, 0.55f, 0.3f),
                         Color(0.55f, 0.55f, 0.6f)};
Color paint(int i) { return kPaints[((i % 7) + 7) % 7]; }

// -- ground and buildings ----------------------------------------------------------------------

void buildGround(Scene& s, float fromX, float toX) {
    const CityLayout& L = kCity;
    SceneObject* root = s.createObject("citystreets");
    root->addComponent<StaticBatch>();
    const float len = toX - fromX, mid = (fromX + toX) / 2;
    const MaterialPtr road = material("road_asphalt_mat", kAsphalt);
    slab(s, "Street", {mid, -0.5f, (L.kerbNear + L.kerbFar) / 2}, {len, 1, L.kerbFar - L.kerbNear}, road, root);
    slab(s, "pavement", {mid, -0.4f, L.kerbFar + 2.5f}, {len, 1, 5}, material("pavement", Color(0.6f, 0.6f, 0.58f)),
         root);
    slab(s, "backstreet", {mid, -0.5f, L.backStreet + 1}, {len, 1, L.backStreetWidth}, road, root);
    slab(s, "yard", {mid, -0.5f, L.buildings + 12}, {len, 1, 34}, material("yard", Color(0.35f, 0.45f, 0.3f)), root);
    // Lane markings, one mesh per 400 m so the street draws in a few calls.
    const MaterialPtr line = material("road line", Color(0.92f, 0.92f, 0.85f));
    for (float b0 = fromX; b0 < toX; b0 += 400) {
        MeshKit kit;
        float b1 = std::fmin(b0 + 400, toX);
        for (float x = b0 + 3; x < b1; x += 12)
            for (float z : {1.8f, 6.2f, 9.8f, 13.2f, 16.8f}) kit.box(line, {x, 0.005f, z}, {4, 0.01f, 0.15f});
        if (!kit.empty()) kit.attach(s.createObject("markings", root), "markings");
    }
}

void buildBuildings(Scene& s, float fromX, float toX) {
    Random rnd(1234);
    const MaterialPtr window = material("windows", Color(0.25f, 0.32f, 0.42f));
    const MaterialPtr roof = material("roof", Color(0.3f, 0.3f, 0.32f));
    const Color walls[] = {Color(0.78f, 0.7f, 0.6f), Color(0.62f, 0.4f, 0.32f), Color(0.7f, 0.72f, 0.75f),
                           Color(0.85f, 0.82f, 0.7f), Color(0.5f, 0.55f, 0.6f)};
    std::vector<MaterialPtr> wallM;
    for (int i = 0; i < 5; ++i) wallM.push_back(material(("wall" + std::to_string(i)).c_str(), walls[i]));
    for (float b0 = fromX; b0 < toX; b0 += 400) {
        MeshKit kit;
        for (float x = b0; x < std::fmin(b0 + 400, toX);) {
            float w = rnd.range(14.0f, 30.0f), h = rnd.range(9.0f, 38.0f), d = rnd.range(12.0f, 20.0f);
            const float z = kCity.buildings + d / 2;
            const MaterialPtr& wall = wallM[rnd.range(0, 5)];
            kit.box(wall, {x + w / 2, h / 2, z}, {w, h, d});
            kit.box(roof, {x + w / 2, h + 0.2f, z}, {w + 0.4f, 0.4f, d + 0.4f});
            for (float y = 2.5f; y < h - 1.5f; y += 3.2f)
                kit.box(window, {x + w / 2, y, kCity.buildings - 0.02f}, {w - 2.5f, 1.4f, 0.05f});
            x += w + rnd.range(2.0f, 6.0f);
        }
        SceneObject* block = s.createObject("cityblock");
        kit.attach(block, "buildings");
        block->addComponent<StaticBatch>();
    }
}

// -- traffic -----------------------------------------------------------------------------------

void scriptedCars(Scene& s, float fromX) {
    const CityLayout& L = kCity;
    for (int i = 0; i < 4; ++i) {
        SceneObject* c = carModel(s, "car", paint(i), WheelLayout::OnCar, true);
        c->transform().setPosition({fromX + 60 + 90 * i, 0, L.carLane});
        c->addComponent<game::car>();
    }
    for (int i = 0; i < 3; ++i) {
        // Turned about: its own -X is the world's +X, so it overtakes the bike and comes round again.
        SceneObject* c = carModel(s, "car2", paint(i + 3), WheelLayout::OnModel, true);
        c->transform().setPositionAndRotation({fromX - 100 - 120 * i, 0, L.car2Lane}, Quaternion::euler(0, 180, 0));
        c->addComponent<game::car2>();
    }
    for (int i = 0; i < 4; ++i) {
        SceneObject* c = carModel(s, "car2b", paint(i + 5), WheelLayout::OnModel, true);
        c->transform().setPosition({fromX + 120 + 90 * i, 0, L.car2bLane});
        c->addComponent<game::car2b>();
    }
}

void laneWaypoints(Scene& s, float fromX, float toX) {
    SceneObject* root = s.createObject("lanewaypoints");
    for (float x = fromX; x <= toX; x += kCity.waypointSpacing) {
        s.createObject("laneR1", root)->transform().setPosition({x, 0.5f, kCity.laneR1});
        s.createObject("laneL1", root)->transform().setPosition({x, 0.5f, kCity.laneL1});
    }
}

} // namespace

// A car on wheel colliders, facing its own +Z. Each axle runs on one wheel collider on the car's
// centre line, carrying both its wheels as its visual: half the wheels to step of four corner
// wheels, with the car kept from rolling and pitching on the flat city.
SceneObject* wheelCar(Scene& s, const char* name, Color look, std::vector<game::AxleInfo>& axleInfos) {
    Scene::BuildScope scope(s);
    SceneObject* root = s.createObject(name);
    auto* body = root->addComponent<RigidBody>();
    body->setMass(1200);
    body->setDrag(0.12f);
    body->setAngularDrag(2);
    body->setCenterOfMass({0, 0.35f, 0});
    body->setConstraints(BodyLocks::FreezeRotationX | BodyLocks::FreezeRotationZ);
    auto* box = root->addComponent<BoxCollider>();
    box->setCenter({0, 0.95f, 0});
    box->setSize({1.8f, 0.9f, 4.2f});
    SceneObject* model = carModel(s, "model", look, WheelLayout::OnCar, false, root);
    // Taken first: moving a wheel under its axle renumbers the model's children.
    Transform* visuals[4];
    for (int i = 0; i < 4; ++i) visuals[i] = model->transform().getChild(i + 1);
    game::AxleInfo axles[2];
    axles[0].steering = true;
    axles[1].motor = true;
    for (int a = 0; a < 2; ++a) {
        Vector3 right = visuals[2 * a]->localPosition();
        SceneObject* w = s.createObject(a == 0 ? "frontaxle" : "rearaxle", root);
        w->transform().setLocalPosition({0, right.y + 0.25f, right.z});
        auto* wc = w->addComponent<WheelCollider>();
        wc->radius = 0.36f;
        wc->mass = 40;
        wc->suspensionDistance = 0.3f;
        wc->suspensionSpring = {120000, 12000, 0.5f};
        SceneObject* pair = s.createObject("wheels", w);
        for (int k = 0; k < 2; ++k) visuals[2 * a + k]->setParent(&pair->transform(), true);
        axles[a].leftWheel = wc;
    }
    axleInfos = {axles[0], axles[1]};
    return root;
}

namespace {

// The lane car: the one traffic car on wheel colliders.
SceneObject* laneCar(Scene& s, int variant) {
    std::vector<game::AxleInfo> axles;
    SceneObject* root = wheelCar(s, "lanecar", paint(variant), axles);
    auto* drive = root->addComponent<game::vehicleScript>();
    drive->maxSteeringAngle = 30;
    drive->axleInfos = axles;
    return root;
}

void routeCar(Scene& s, float x0) {
    const CityLayout& L = kCity;
    // A loop round the back street: four rounded corners and a stop half way along the near side.
    const float x1 = x0 + 220, zn = L.routeNear, zf = L.routeFar, r = 4;
    struct N {
        Vector3 at;
        bool curve;
        Vector3 from, to;
        bool stop;
    };
    const N nodes[] = {
        {{x0 + 20, 0, zn}, false, {}, {}, false},
        {{x0 + 110, 0, zn}, false, {}, {}, true},
        {{x1, 0, zn}, true, {x1 - r, 0, zn}, {x1, 0, zn + r}, false},
        {{x1, 0, zf}, true, {x1, 0, zf - r}, {x1 - r, 0, zf}, false},
        {{x0, 0, zf}, true, {x0 + r, 0, zf}, {x0, 0, zf - r}, false},
        {{x0, 0, zn}, true, {x0, 0, zn + r}, {x0 + r, 0, zn}, false},
    };
    SceneObject* parent = s.createObject("routenodes");
    SceneObject* car = carModel(s, "routecar", Color(0.95f, 0.8f, 0.05f), WheelLayout::OnCar, false);
    car->transform().setPositionAndRotation(nodes[0].at, Quaternion::euler(0, 90, 0));
    std::vector<SceneObject*> made;
    for (int i = 0; i < 6; ++i) {
        SceneObject* n = s.createObject("node" + std::to_string(i), parent);
        n->transform().setPosition(nodes[i].at);
        auto* ns = n->addComponent<game::NodeScript>();
        ns->Speed = 9;
        ns->CurvePoint = nodes[i].curve;
        ns->CurveStartPoint = nodes[i].from;
        ns->CurveEndPoint = nodes[i].to;
        ns->StopPoint = nodes[i].stop;
        ns->SmoothStopping = nodes[i].stop;
        ns->StopTime = 2;
        ns->Car = car;
        made.push_back(n);
    }
    for (int i = 0; i < 6; ++i) {
        auto* ns = made[i]->getComponent<game::NodeScript>();
        ns->BefNode = made[(i + 5) % 6];
        ns->AftNode = made[(i + 1) % 6];
    }
    auto* path = car->addComponent<game::CarPath>();
    path->Nodes = made;
    path->NodeParent = parent;
    path->NumberOfTurnPoints = 12;
}

void ringCars(Scene& s, float x0) {
    const CityLayout& L = kCity;
    // 25 points: 13 out along the back street and 12 back on its far side.
    for (int i = 0; i < 25; ++i) {
        Vector3 at = i < 13 ? Vector3{x0 + 40.0f * i, 0, L.ringOut} : Vector3{x0 + 40.0f * (24 - i), 0, L.ringBack};
        s.createObject("carpointa" + std::to_string(i + 1))->transform().setPosition(at);
    }
    for (int k = 0; k < 3; ++k) {
        SceneObject* c = carModel(s, "normalcar", paint(k + 1), WheelLayout::OnCar, false);
        c->transform().setPosition({x0 + 160.0f * k, 0, L.ringOut});
        auto* agent = c->addComponent<SteeringAgent>();
        agent->speed = 11;
        agent->acceleration = 6;
        agent->angularSpeed = 140;
        agent->followGround = false;
        auto* nc = c->addComponent<game::normalcar>();
        nc->monesko = 4 * k + 1;
        nc->autoluku = 0;
    }
}

// -- parked cars and clutter --------------------------------------------------------------------

SceneObject* clutterPiece(Scene& s, int kind, SceneObject* parent) {
    SceneObject* o = s.createObject("jutut" + std::to_string(kind), parent);
    MeshKit kit;
    const MaterialPtr m[] = {
        material("bin", Color(0.2f, 0.45f, 0.25f)),     material("bench", Color(0.5f, 0.32f, 0.18f)),
        material("hydrant", Color(0.85f, 0.15f, 0.1f)), material("crate", Color(0.65f, 0.5f, 0.3f)),
        material("cone", Color(1.0f, 0.5f, 0.05f)),     material("barrel", Color(0.2f, 0.3f, 0.6f))};
    switch (kind) {
    case 0: kit.box(m[0], {0, 0.5f, 0}, {0.7f, 1.0f, 0.7f}); break;
    case 1:
        kit.box(m[1], {0, 0.45f, 0}, {2.0f, 0.1f, 0.5f});
        kit.box(m[1], {0, 0.8f, 0.22f}, {2.0f, 0.5f, 0.08f});
        break;
    case 2: kit.box(m[2], {0, 0.4f, 0}, {0.3f, 0.8f, 0.3f}); break;
    case 3:
        kit.box(m[3], {0, 0.5f, 0}, {1, 1, 1});
        kit.box(m[3], {0.2f, 1.3f, 0}, {0.6f, 0.6f, 0.6f});
        break;
    case 4: kit.box(m[4], {0, 0.35f, 0}, {0.35f, 0.7f, 0.35f}); break;
    default: kit.box(m[5], {0, 0.55f, 0}, {0.6f, 1.1f, 0.6f}); break;
    }
    kit.attach(o, "clutter" + std::to_string(kind));
    return o;
}

void parkedAndClutter(Scene& s, float fromX, float toX) {
    const CityLayout& L = kCity;
    // The parked cars and the clutter stand still once each slot has picked what it shows: the
    // whole kerb is drawn merged, a few calls a region.
    SceneObject* kerb = s.createObject("kerb");
    kerb->addComponent<StaticBatch>();
    int n = 0;
    for (float x = fromX + 30; x < toX; x += 48, ++n) {
        SceneObject* slot = s.createObject("parkedcars", kerb);
        slot->transform().setPosition({x, 0, L.parked});
        for (int v = 0; v < 3; ++v) carModel(s, "parked", paint(n + v * 2), WheelLayout::OnCar, true, slot);
        slot->addComponent<game::randomautot>();
        SceneObject* junk = s.createObject("clutter", kerb);
        junk->transform().setPosition({x + 17, 0, L.clutter});
        for (int k = 0; k < 6; ++k) clutterPiece(s, k, junk);
        junk->addComponent<game::randomjutut>();
    }
    // A parked motorbike by the start, always there.
    SceneObject* motor = s.createObject("parkedmotor", kerb);
    motor->transform().setPosition({fromX + 70, 0, L.clutter});
    const Color bikes[] = {Color(0.8f, 0.1f, 0.1f), Color(0.1f, 0.1f, 0.1f), Color(0.1f, 0.4f, 0.8f)};
    for (int v = 0; v < 3; ++v) {
        SceneObject* b = s.createObject("motor" + std::to_string(v), motor);
        MeshKit kit;
        kit.box(material(("motor" + std::to_string(v)).c_str(), bikes[v]), {0, 0.7f, 0}, {1.6f, 0.4f, 0.3f});
        kit.disc(material("car trim", Color(0.1f, 0.1f, 0.1f)), {0.7f, 0.33f, 0}, 0.33f, 0.12f, 12);
        kit.disc(material("car trim", Color(0.1f, 0.1f, 0.1f)), {-0.7f, 0.33f, 0}, 0.33f, 0.12f, 12);
        kit.attach(b, "parked motor");
    }
    motor->addComponent<game::randommotor>();
    // A car on a lift in a garage front, wheels turning.
    SceneObject* lift = carModel(s, "animcarnew", Color(0.7f, 0.7f, 0.75f), WheelLayout::OnCar, true);
    lift->transform().setPosition({fromX + 95, 0.6f, L.clutter + 2});
    lift->addComponent<game::animcarnew>();
}

} // namespace

void buildCityTraffic(Scene& s, float fromX, float toX) {
    buildGround(s, fromX, toX);
    buildBuildings(s, fromX, toX);
    scriptedCars(s, 0);
    laneWaypoints(s, fromX, toX);
    SceneObject* lanes = s.createObject("lanetraffic");
    auto* lt = lanes->addComponent<game::LaneTraffic>();
    lt->spacing = kCity.waypointSpacing;
    lt->origin = fromX;
    // Lane cars are the only traffic on wheel physics, and the dearest thing in the city to
    // step: one a lane, with the cheap kinds filling the other lanes.
    lt->perLane = 1;
    routeCar(s, 40);
    ringCars(s, -20);
    parkedAndClutter(s, fromX, toX);
}

void buildCityScene(Scene& s) {
    buildCityTraffic(s, -200, 4500);
    buildCityProps(s, -200, 4500);
}

SceneObject* cityCar(Scene& s, int variant) {
    SceneObject* c = carModel(s, "normalcar", paint(variant), WheelLayout::OnCar, false);
    auto* agent = c->addComponent<SteeringAgent>();
    agent->speed = 11;
    agent->acceleration = 6;
    agent->angularSpeed = 140;
    agent->followGround = false;
    c->addComponent<game::normalcar>();
    return c;
}

void registerCityTemplates(TemplateRegistry& t) {
    registerPropTemplates(t);
    t.add("city/normalcar", [](Scene& s) { return cityCar(s, 2); });
    t.add("city/normalcar2", [](Scene& s) { return cityCar(s, 4); });
    for (int i = 0; i < 4; ++i) t.add("city/lanecar" + std::to_string(i), [i](Scene& s) { return laneCar(s, i); });
}

} // namespace content::city
