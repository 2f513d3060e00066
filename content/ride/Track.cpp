#include "content/ride/Track.hpp"
#include "content/ride/Billboards.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/physics/Collider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/StaticBatch.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "game/world/RoadAhead.hpp"

namespace content::ride {

using namespace engine;

namespace {

// A riding surface object stays this short so that each is a small mesh and a small collider.
constexpr float kChunkLength = 200.0f;
// The track body reaches this far below its lowest point, so the side the camera sees is solid.
constexpr float kBodyDepth = 4.0f;
constexpr float kSceneryBlock = 400.0f;
constexpr float kBoardSpacing = 250.0f;
// A section is built, and continued, in pieces this long: small enough to make in one step
// while riding, long enough that few stand at a time.
constexpr float kPieceLength = 800.0f;

struct TrackLook {
    MaterialPtr street = makeMaterial("Asphalt", Color::rgb8(64, 66, 72));
    MaterialPtr grass = makeMaterial("Turf", Color::rgb8(86, 148, 64));
    MaterialPtr dirt = makeMaterial("Dirt", Color::rgb8(146, 104, 66));
    MaterialPtr side = makeMaterial("Track Side", Color::white(), sideTexture());
    MaterialPtr land = makeMaterial("Land", Color::rgb8(110, 150, 84));
    MaterialPtr building = makeMaterial("Building", Color::rgb8(196, 188, 172));
    MaterialPtr roof = makeMaterial("Roof", Color::rgb8(150, 70, 56));
    MaterialPtr trunk = makeMaterial("Trunk", Color::rgb8(100, 72, 48));
    MaterialPtr crown = makeMaterial("Crown", Color::rgb8(52, 112, 48));
    MaterialPtr post = makeMaterial("Post", Color::rgb8(230, 230, 230));
    MaterialPtr wall = makeMaterial("Wall", Color::rgb8(200, 60, 40));

    const MaterialPtr& of(Surface s) const { return s == Surface::Grass ? grass : s == Surface::Dirt ? dirt : street; }

    // Blocks a metre wide on the track's side (its faces are mapped a texture per metre), so the
    // passing seams show the speed even where the scenery is far.
    static std::shared_ptr<Image> sideTexture() {
        auto img = std::make_shared<Image>(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool seam = x == 0 || y == 0 || (y == 8 && x > 0);
                bool shade = (y < 8) != (x < 8);
                img->set(x, y,
                         seam    ? Color::rgb8(70, 60, 52)
                         : shade ? Color::rgb8(150, 128, 104)
                                 : Color::rgb8(170, 146, 118));
            }
        return img;
    }
};

const TrackLook& look() {
    static const TrackLook l;
    return l;
}

// Scenery placement must be the same on every run: a small hash rather than the world's Random.
float hash01(std::uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return (n & 0xffffffu) / float(0x1000000);
}

void appendMesh(Mesh& into, const Mesh& part, Vector3 offset) {
    auto base = static_cast<std::uint32_t>(into.vertices.size());
    for (Vertex v : part.vertices) {
        v.position = v.position + offset;
        into.vertices.push_back(v);
    }
    if (into.submeshes.empty()) into.submeshes.emplace_back();
    for (auto& sub : part.submeshes)
        for (std::uint32_t i : sub) into.submeshes[0].push_back(base + i);
}

SceneObject* meshObject(Scene& scene, std::string name, SceneObject* parent, MeshPtr mesh,
                        std::vector<MaterialPtr> materials, bool castShadows = true) {
    SceneObject* o = scene.createObject(std::move(name), parent);
    auto* r = o->addComponent<MeshRenderer>(std::move(mesh), std::move(materials));
    r->castShadows = castShadows;
    return o;
}

// One stretch of one surface: the profile pushed out to the road's width, its rim (top, ends
// and bottom) the collider.
void buildSurfaceChunk(Scene& scene, SceneObject* parent, const std::vector<CoursePoint>& pts, std::size_t from,
                       std::size_t to, int index) {
    Surface surface = pts[to].surface;
    float low = pts[from].h;
    for (std::size_t i = from; i <= to; ++i) low = std::min(low, pts[i].h);
    std::vector<Vector2> profile;
    for (std::size_t i = from; i <= to; ++i) profile.push_back({pts[i].s, pts[i].h});
    profile.push_back({pts[to].s, low - kBodyDepth});
    profile.push_back({pts[from].s, low - kBodyDepth});
    MeshPtr mesh = meshes::extrude(profile, kRoadWidth);
    mesh->name = std::string(surfaceTag(surface)) + " " + std::to_string(index);

    SceneObject* o = meshObject(scene, mesh->name, parent, mesh, {look().of(surface), look().side});
    o->tag = surfaceTag(surface);
    // The collider reaches well past the painted road on both sides: a rider thrown off, or a
    // bike that falls over once its constraints are gone, lands beside the road instead of
    // dropping through the world.
    MeshPtr shape = meshes::extrude(profile, kColliderWidth);
    std::vector<Vector3> verts;
    verts.reserve(shape->vertices.size());
    for (const Vertex& v : shape->vertices) verts.push_back(v.position);
    o->addComponent<MeshCollider>()->setMesh(std::move(verts), shape->submeshes[0]);
}

// The pieces a section is cut into, as point indices: piece i runs from points[bounds[i]] to
// points[bounds[i + 1]]. Neighbours share their boundary point, so the road joins at one height.
std::vector<std::size_t> pieceBounds(const Course& course) {
    const auto& pts = course.points();
    int count = pieceCount(course);
    std::vector<std::size_t> bounds{0};
    std::size_t at = 0;
    for (int i = 1; i < count; ++i) {
        float cut = static_cast<float>(i) * kPieceLength;
        while (at + 1 < pts.size() && pts[at].s < cut) ++at;
        bounds.push_back(std::max(at, bounds.back() + 1));
    }
    bounds.push_back(pts.size() - 1);
    return bounds;
}

void buildSurfaces(Scene& scene, SceneObject* parent, const std::vector<CoursePoint>& pts, std::size_t first,
                   std::size_t last) {
    std::size_t from = first;
    int index = 0;
    for (std::size_t i = first + 1; i <= last; ++i) {
        bool end = i == last;
        bool surfaceChanges = !end && pts[i + 1].surface != pts[i].surface;
        bool longEnough = pts[i].s - pts[from].s >= kChunkLength;
        if (end || surfaceChanges || longEnough) {
            buildSurfaceChunk(scene, parent, pts, from, i, index++);
            from = i;
        }
    }
}

// The land the scenery stands on: the course's ground (without ramps) a little lower, smoothed
// over a window so hills roll instead of stepping. The section is followed by itself, so the
// window wraps round its ends and the land joins where the road does.
float landAt(const Course& course, float s) {
    const auto& pts = course.points();
    float length = course.length();
    float sum = 0;
    int n = 0;
    for (float d = -20; d <= 20; d += 5) {
        float q = std::fmod(s + d, length);
        if (q < 0) q += length;
        auto it = std::lower_bound(pts.begin(), pts.end(), q, [](const CoursePoint& p, float v) { return p.s < v; });
        if (it == pts.end()) --it;
        sum += it->ground;
        ++n;
    }
    return sum / n - 0.3f;
}

// Scenery hashes mix in positions that may lie before the start.
std::uint32_t sceneryKey(float s, float scale, int block, int salt) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(s * scale)) + block * salt);
}

// Land, posts, trees and houses beside the course from `from` to `to`.
void buildScenery(Scene& scene, SceneObject* parent, const Course& course, float from, float to) {
    const TrackLook& L = look();
    int block = 0;
    for (float b0 = from; b0 < to; b0 += kSceneryBlock, ++block) {
        float b1 = std::min(b0 + kSceneryBlock, to);
        std::vector<Vector3> landPath;
        for (float s = b0; s < b1 - 0.01f; s += 10) landPath.push_back({s, landAt(course, s), 32});
        // Ends exactly where the next block begins, so the land has no gaps between blocks or pieces.
        landPath.push_back({b1, landAt(course, b1), 32});
        meshObject(scene, "Land " + std::to_string(block), parent, meshes::ribbon(landPath, 60), {L.land}, false);

        auto walls = std::make_shared<Mesh>(), roofs = std::make_shared<Mesh>(), trunks = std::make_shared<Mesh>(),
             crowns = std::make_shared<Mesh>(), posts = std::make_shared<Mesh>();
        // Posts just behind the road, close enough to flick past.
        for (float s = b0; s < b1; s += 6)
            appendMesh(*posts, *meshes::box({0.1f, 0.8f, 0.1f}), {s, course.heightAt(s) + 0.2f, 2.2f});
        // Trees in a loose row, houses further back.
        for (float s = b0; s < b1; s += 14) {
            std::uint32_t k = sceneryKey(s, 7, block, 131) + 17;
            if (hash01(k) < 0.35f) continue;
            float z = 9 + 10 * hash01(k + 1);
            float x = s + 8 * hash01(k + 2);
            float g = landAt(course, x);
            float height = 3 + 3 * hash01(k + 3);
            appendMesh(*trunks, *meshes::box({0.35f, height, 0.35f}), {x, g + height * 0.5f, z});
            appendMesh(*crowns, *meshes::sphere(1.2f + hash01(k + 4), 8, 6), {x, g + height + 0.6f, z});
        }
        for (float s = b0; s < b1; s += 26) {
            std::uint32_t k = sceneryKey(s, 13, block, 71) + 5;
            if (hash01(k) < 0.3f) continue;
            float z = 30 + 25 * hash01(k + 1);
            float w = 8 + 10 * hash01(k + 2), d = 8 + 8 * hash01(k + 3), h = 5 + 18 * hash01(k + 4);
            float g = landAt(course, s);
            appendMesh(*walls, *meshes::box({w, h, d}), {s, g + h * 0.5f, z});
            appendMesh(*roofs, *meshes::box({w + 0.6f, 0.6f, d + 0.6f}), {s, g + h + 0.3f, z});
        }
        // A sponsor board every 250 m, between the posts and the trees.
        for (float s = std::ceil(b0 / kBoardSpacing) * kBoardSpacing; s < b1; s += kBoardSpacing) {
            if (s < 20) continue; // not in the start's picture
            buildBillboard(scene, parent, {s, landAt(course, s), 6.5f}, static_cast<int>(s / kBoardSpacing));
        }
        std::string n = std::to_string(block);
        meshObject(scene, "Posts " + n, parent, posts, {L.post}, false);
        meshObject(scene, "Trees " + n, parent, trunks, {L.trunk});
        meshObject(scene, "Crowns " + n, parent, crowns, {L.crown});
        meshObject(scene, "Houses " + n, parent, walls, {L.building});
        meshObject(scene, "Roofs " + n, parent, roofs, {L.roof});
    }
}

// One piece's road and scenery, in the section's own coordinates. The section's first piece also
// has land behind the start wall.
void buildPiece(Scene& scene, SceneObject* piece, const Course& course, const std::vector<std::size_t>& bounds, int i,
                bool leadIn) {
    const auto& pts = course.points();
    std::size_t a = bounds[static_cast<std::size_t>(i)], b = bounds[static_cast<std::size_t>(i) + 1];
    buildSurfaces(scene, piece, pts, a, b);
    buildScenery(scene, piece, course, leadIn ? -40.0f : pts[a].s, pts[b].s);
    // Nothing in a piece moves: the renderer draws it merged, by material and region.
    piece->addComponent<StaticBatch>();
}

// Walls behind the start and past the end, so a bike cannot ride off either end of the world.
void buildWall(Scene& scene, SceneObject* parent, const char* name, float s, float h) {
    Vector3 size{2, 8, kRoadWidth + 2};
    SceneObject* o = meshObject(scene, name, parent, meshes::box(size), {look().wall});
    o->transform().setLocalPosition({s, h + size.y * 0.5f - 2, 0});
    o->addComponent<BoxCollider>()->setSize(size);
}

} // namespace

int pieceCount(const Course& course) {
    return std::max(1, static_cast<int>(std::ceil(course.length() / kPieceLength)));
}

std::string piecePrefix(const char* section) { return std::string(section) + "/piece"; }

std::string piecePath(const char* section, int i) { return piecePrefix(section) + std::to_string(i); }

SceneObject* buildTrack(Scene& scene, const char* name, const Course& course) {
    Scene::BuildScope scope(scene);
    SceneObject* root = scene.createObject(name);
    SceneObject* frame = scene.createObject("Course", root);
    frame->transform().setLocalEulerAngles({0, 90, 0});
    std::vector<std::size_t> bounds = pieceBounds(course);
    int count = pieceCount(course);
    for (int i = 0; i < count; ++i)
        buildPiece(scene, scene.createObject("Piece " + std::to_string(i), frame), course, bounds, i, i == 0);
    buildWall(scene, frame, "Start Wall", -1.5f, course.heightAt(0));
    // Stands until the road is continued past it.
    buildWall(scene, frame, "End Wall", course.length() + 1, course.heightAt(course.length()));

    auto* road = root->addComponent<game::RoadAhead>();
    road->piecePath = piecePrefix(name);
    road->pieceCount = count;
    road->pieceLength = kPieceLength;
    road->sectionLength = course.length();
    return root;
}

void registerTracks(TemplateRegistry& templates) {
    for (const CourseDef& def : courseDefs()) {
        // Built once: every instance of a section and its pieces shares the same course.
        auto course = std::make_shared<Course>(def.build());
        auto bounds = std::make_shared<std::vector<std::size_t>>(pieceBounds(*course));
        const char* path = def.path;
        templates.add(path, [course, path](Scene& s) { return buildTrack(s, path, *course); });
        for (int i = 0; i < pieceCount(*course); ++i)
            templates.add(piecePath(path, i), [course, bounds, i](Scene& s) {
                Scene::BuildScope scope(s);
                SceneObject* piece = s.createObject("Piece " + std::to_string(i));
                buildPiece(s, piece, *course, *bounds, i, false);
                return piece;
            });
    }
}

Vector3 placedCoursePoint(float s, float h) { return kTrackOrigin + Vector3{s, h, 0}; }

} // namespace content::ride
