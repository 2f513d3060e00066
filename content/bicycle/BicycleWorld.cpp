#include <cmath>

#include "content/bicycle/BicycleWorld.hpp"
#include "content/bikemodels/MeshKit.hpp"
#include "content/ride/Ride.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bicycle/hiddenitem.hpp"
#include "game/bicycle/tyontopiste.hpp"
#include "game/modes/tarkastuspiste.hpp"

namespace content::bicycle {

using namespace engine;

namespace {

// The path's pieces: from behind the start to past either map's end, 1199 in all.
constexpr int kPathPieces = 4;
constexpr float kPathStart = -60;
constexpr float kPathLength = 1199;

// Made once in buildWorld and passed by reference, so the whole world shares one set of materials.
struct WorldPaint {
    MaterialPtr grass = makeMaterial("grass", Color::rgb8(96, 156, 72));
    MaterialPtr road = makeMaterial("path", Color::rgb8(176, 150, 112));
    MaterialPtr edge = makeMaterial("pathedge", Color::rgb8(140, 118, 88));
    MaterialPtr ramp = makeMaterial("ramp", Color::rgb8(196, 140, 70));
    MaterialPtr rampSide = makeMaterial("rampside", Color::rgb8(120, 84, 44));
    MaterialPtr log = makeMaterial("log", Color::rgb8(110, 72, 40));
    MaterialPtr barrel = makeMaterial("barrel", Color::rgb8(200, 60, 40));
    MaterialPtr fence = makeMaterial("fence", Color::rgb8(230, 224, 210));
    MaterialPtr rock = makeMaterial("rock", Color::rgb8(128, 128, 132));
    MaterialPtr trunk = makeMaterial("trunk", Color::rgb8(100, 70, 45));
    MaterialPtr leaves = makeMaterial("leaves", Color::rgb8(52, 120, 58));
    MaterialPtr hill = makeMaterial("hill", Color::rgb8(110, 168, 80));
    MaterialPtr water = makeMaterial("water", Color::rgb8(60, 120, 200));
    MaterialPtr star = makeMaterial("hiddenstar", Color::rgb8(255, 215, 40));
    MaterialPtr starCore = makeMaterial("hiddencore", Color::rgb8(255, 120, 30));
};

// The same size goes to the collider and the mesh, both centred on `at`, so the top lies half the
// height above it. Without a tag the object keeps its default one.
SceneObject* solid(Scene& s, const char* name, Vector3 at, Vector3 size, const MaterialPtr& m,
                   const char* tag = nullptr, Quaternion rotation = {}) {
    SceneObject* o = s.createObject(name);
    o->transform().setPositionAndRotation(at, rotation);
    if (tag) o->tag = tag;
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    MeshKit k;
    k.box(m, {0, 0, 0}, size);
    k.attach(o, std::string(name) + " mesh");
    return o;
}

// The line the ride ends on, a little before the road's fence, under a banner: a trigger across
// the whole park, tagged "roadend", so a rider beside the road ends there too.
void roadEnd(Scene& s, const BicycleMap& map, const WorldPaint& p) {
    SceneObject* o = s.createObject("roadend");
    o->tag = "roadend";
    o->transform().setPosition({0, 2, map.roadLength - 8});
    auto* box = o->addComponent<BoxCollider>();
    box->setSize({120, 6, 1});
    box->setTrigger(true);
    MeshKit k;
    for (float x : {-2.8f, 2.8f}) k.rod(p.fence, {x, -2, 0}, {x, 1.6f, 0}, 0.06f);
    for (int i = 0; i < 8; ++i) k.box(i % 2 ? p.fence : p.barrel, {-2.45f + i * 0.7f, 1.3f, 0}, {0.7f, 0.5f, 0.05f});
    k.attach(o, "roadend mesh");
}

void ground(Scene& s, const BicycleMap& map, const WorldPaint& p) {
    const float length = map.roadLength + 200;
    SceneObject* g = s.createObject("ground");
    g->transform().setPosition({0, 0, length / 2 - 60});
    MeshKit grass;
    grass.box(p.grass, {0, -0.5f, 0}, {120, 1, length});
    grass.attach(g, "ground mesh");
    // Two triangles: the wheels' rays meet a flat mesh far more cheaply than a box.
    const float w = 60, h = length / 2;
    g->addComponent<MeshCollider>()->setMesh({{-w, 0, -h}, {-w, 0, h}, {w, 0, h}, {w, 0, -h}}, {0, 1, 2, 0, 2, 3});
}

// The path along the ride, just above the grass, in pieces laid end to end: each carries a
// marker at its far end, and a piece the rider has left 200 behind leaps ahead of the last, so
// the path runs on as far as a ride goes. The grass under it stays whole, so a rider put back at
// the start still has ground there.
void path(Scene& s, const WorldPaint& p) {
    const float piece = kPathLength / kPathPieces;
    for (int i = 0; i < kPathPieces; ++i) {
        SceneObject* o = s.createObject("path");
        o->transform().setPosition({0, 0, kPathStart + piece * i});
        MeshKit k;
        k.box(p.road, {0, 0.005f, piece / 2}, {4.4f, 0.01f, piece});
        for (float x : {-2.3f, 2.3f}) k.box(p.edge, {x, 0.008f, piece / 2}, {0.25f, 0.012f, piece});
        k.attach(o, "path mesh");
        SceneObject* marker = s.createObject("pathmarker", o);
        marker->transform().setLocalPosition({0, 0, piece});
        auto* leap = marker->addComponent<game::tarkastuspiste>();
        leap->along = {0, 0, 1};
        leap->leap = kPathLength;
    }
}

// The start sign beside the path, held where it stands and upright whatever runs into it: the
// holder pins its object at (0, 1, 0), so the sign itself sits off that point, by the road.
void startSign(Scene& s, const WorldPaint& p) {
    SceneObject* holder = s.createObject("startsign");
    holder->transform().setPosition({0, 1, 0});
    SceneObject* sign = s.createObject("startsign board", holder);
    sign->transform().setLocalPosition({-3.4f, -1, 2});
    MeshKit k;
    k.rod(p.fence, {0, 0, 0}, {0, 2.2f, 0}, 0.06f);
    // A chequered board, as at a start line.
    for (int i = 0; i < 4; ++i)
        k.box((i / 2 + i % 2) % 2 ? p.fence : p.barrel, {0, 1.65f + 0.3f * (i / 2), -0.15f + 0.3f * (i % 2)},
              {0.06f, 0.3f, 0.3f});
    k.attach(sign, "startsign mesh");
    auto* box = sign->addComponent<BoxCollider>();
    box->setCenter({0, 1.1f, 0});
    box->setSize({0.3f, 2.2f, 1.2f});
    holder->addComponent<game::tyontopiste>();
}

// Works out the tilted box from the rise and run. A ramp 4 long and 3 high gets a slope of 5 and
// an angle of about 37 degrees; the centre is then moved half the thickness along the box's own
// down, so that the top face and not the middle follows that line.
void ramp(Scene& s, const Ramp& r, const WorldPaint& p) {
    const float angle = std::atan2(r.height, r.length) * math::Rad2Deg;
    const float slope = std::sqrt(r.length * r.length + r.height * r.height);
    const float thick = 0.3f;
    // A negative pitch lifts the far, +Z end, so the ramp climbs in the riding direction.
    const Quaternion tilt = Quaternion::euler(-angle, 0, 0);
    // The top face runs from the ground at z to `height` at z + length.
    const Vector3 centre = Vector3{r.x, r.height / 2, r.z + r.length / 2} - tilt * Vector3{0, thick / 2, 0};
    SceneObject* o = s.createObject("ramp");
    o->transform().setPositionAndRotation(centre, tilt);
    o->addComponent<BoxCollider>()->setSize({r.width, thick, slope});
    MeshKit k;
    k.box(p.ramp, {0, 0, 0}, {r.width, thick, slope});
    // A dark band over the last 0.2 of the slope marks the lip, raised a little to stay visible.
    k.box(p.rampSide, {0, thick / 2 + 0.005f, slope / 2 - 0.1f}, {r.width, 0.01f, 0.2f});
    k.attach(o, "ramp mesh");
    // The block under the lip, so the ramp stands on something.
    MeshKit b;
    b.box(p.rampSide, {0, 0, 0}, {r.width * 0.9f, r.height, 0.4f});
    SceneObject* prop = s.createObject("ramp support");
    // Sunk 5 cm, so its foot is in the grass and its top stays below the lip.
    prop->transform().setPosition({r.x, r.height / 2 - 0.05f, r.z + r.length - 0.3f});
    b.attach(prop, "ramp support mesh");
}

// `at` is the centre of the box, so an obstacle 0.5 high stands on the grass at y = 0.25. The look
// changes only the mesh; the collider is a box of the given size in each case.
void obstacle(Scene& s, const Obstacle& o, const WorldPaint& p) {
    const MaterialPtr* m[] = {&p.log, &p.barrel, &p.fence, &p.rock};
    SceneObject* ob = s.createObject("este");
    ob->tag = "este";
    ob->transform().setPosition(o.at);
    ob->addComponent<BoxCollider>()->setSize(o.size);
    MeshKit k;
    // The log lies along X with half the height as its radius, and the barrel stands up with half
    // the width. Any look other than 0, 1 or 2 becomes a rock, whose ball is stretched by the
    // ratios to size.y, so that height must not be zero.
    switch (o.look) {
    case 0: k.rod(*m[0], {-o.size.x / 2, 0, 0}, {o.size.x / 2, 0, 0}, o.size.y / 2, 10); break;
    case 1: k.rod(*m[1], {0, -o.size.y / 2, 0}, {0, o.size.y / 2, 0}, o.size.x / 2, 14); break;
    case 2:
        k.box(*m[2], {0, o.size.y * 0.3f, 0}, {o.size.x, o.size.y * 0.15f, o.size.z});
        k.box(*m[2], {0, -o.size.y * 0.1f, 0}, {o.size.x, o.size.y * 0.15f, o.size.z});
        break;
    default: k.ball(*m[3], {0, 0, 0}, o.size.y * 0.6f, {o.size.x / o.size.y, 1, o.size.z / o.size.y}); break;
    }
    k.attach(ob, "este mesh");
}

// The map gives trees as a flat pair, whose y is the world's z.
void tree(Scene& s, Vector2 at, const WorldPaint& p) {
    SceneObject* t = s.createObject("tree");
    t->tag = "este";
    t->transform().setPosition({at.x, 0, at.y});
    // The capsule follows the trunk line from the ground to 3 up. The crown, wider than that, does
    // not stop a rider.
    auto* c = t->addComponent<CapsuleCollider>();
    c->setRadius(0.25f);
    c->setHeight(3);
    c->setCenter({0, 1.5f, 0});
    MeshKit k;
    k.rod(p.trunk, {0, 0, 0}, {0, 2.2f, 0}, 0.2f, 8);
    k.ball(p.leaves, {0, 3.0f, 0}, 1.4f, {1, 1.2f, 1});
    k.ball(p.leaves, {0.5f, 2.4f, 0.3f}, 0.9f);
    k.attach(t, "tree mesh");
}

// A rounded mound as a height grid, ridden over on its mesh collider.
void hill(Scene& s, const Hill& h, const WorldPaint& p) {
    // 24 cells a side make 25 by 25 points, 625 in all, and 1152 triangles.
    constexpr int n = 24;
    auto height = [&](float x, float z) {
        const float d = std::sqrt(x * x + z * z) / h.radius;
        // Beyond the radius the square grid dips just under the grass, which hides its corners.
        if (d >= 1) return -0.02f;
        // The squared cosine is level at the top and again at the rim, so the wheels meet no kink.
        // Halfway out it gives half the height: cos 45 squared is 0.5.
        const float c = std::cos(d * math::PI / 2);
        return h.height * c * c;
    };
    std::vector<Vector3> points;
    std::vector<std::uint32_t> indices;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "hill";
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = (i / static_cast<float>(n) * 2 - 1) * h.radius;
            const float z = (j / static_cast<float>(n) * 2 - 1) * h.radius;
            // The normal comes from the height difference across a small step to each side, taken
            // from the formula rather than from the triangles, so the shading stays smooth.
            const float e = 0.05f;
            const Vector3 normal =
                Vector3{height(x - e, z) - height(x + e, z), 2 * e, height(x, z - e) - height(x, z + e)}.normalized();
            // Collider and visible mesh get the same points, so the wheels roll on what is seen.
            points.push_back({x, height(x, z), z});
            mesh->vertices.push_back({{x, height(x, z), z}, normal, {x * 0.2f, z * 0.2f}});
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Points are stored column by column along z, so a step in x is 25 places. The first
            // cell has corners 0, 1, 25 and 26 and gives the triangles 0 1 25 and 1 26 25, both
            // facing up.
            const auto a = static_cast<std::uint32_t>(i * (n + 1) + j), b = a + 1, c = a + n + 1, d = c + 1;
            for (std::uint32_t v : {a, b, c, b, d, c}) indices.push_back(v);
        }
    mesh->submeshes.push_back(indices);
    SceneObject* o = s.createObject("hill");
    o->transform().setPosition({h.x, 0, h.z});
    o->addComponent<MeshCollider>()->setMesh(points, indices);
    o->addComponent<MeshRenderer>(mesh, p.hill);
}

// The number goes into the object's name and into the item itself.
void hiddenItem(Scene& s, const Hidden& h, const WorldPaint& p) {
    SceneObject* o = s.createObject("hiddenitem" + std::to_string(h.number));
    o->tag = "hiddenitem";
    o->transform().setPosition(h.at);
    auto* trigger = o->addComponent<SphereCollider>();
    // Twice the 0.45 reach of the star's points, so a near pass counts; as a trigger it does not
    // stop the bicycle.
    trigger->setRadius(0.9f);
    trigger->setTrigger(true);
    MeshKit k;
    // A five-pointed star standing up, spinning about its own up.
    for (int i = 0; i < 5; ++i) {
        // The first point is straight up, the others follow every 72 degrees.
        const float a = i * 2 * math::PI / 5;
        k.rod(p.star, {0, 0, 0}, {std::sin(a) * 0.45f, std::cos(a) * 0.45f, 0}, 0.09f, 6);
    }
    k.ball(p.starCore, {0, 0, 0}, 0.14f);
    k.attach(o, "hiddenitem mesh");
    auto* item = o->addComponent<game::hiddenitem>();
    item->itemnumber = h.number;
    item->coinprefab = ridepaths::coinprefab;
}

} // namespace

void buildWorld(Scene& s, const BicycleMap& map) {
    const WorldPaint p;
    SceneObject* sun = s.createObject("Directional Light");
    sun->transform().setRotation(Quaternion::lookRotation(Vector3{0.4f, -0.75f, 0.5f}.normalized()));
    auto* light = sun->addComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.9f);
    light->intensity = 1.05f;
    light->shadows = LightShadows::Soft;

    ground(s, map, p);
    path(s, p);
    startSign(s, p);
    for (const Ramp& r : map.ramps) ramp(s, r, p);
    for (const Obstacle& o : map.obstacles) obstacle(s, o, p);
    for (const Vector2& t : map.trees) tree(s, t, p);
    for (const Hill& h : map.hills) hill(s, h, p);
    for (const Hidden& h : map.hidden) hiddenItem(s, h, p);
    roadEnd(s, map, p);
    if (map.pondRadius > 0) {
        // Its water stands high enough to catch the frame, not only the wheels.
        solid(s, "pond", map.pond + Vector3{0, 0.1f, 0}, {map.pondRadius * 2, 0.5f, map.pondRadius * 2}, p.water,
              "nollaus");
    }
}

} // namespace content::bicycle
