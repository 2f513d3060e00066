#include "content/ride/Track.hpp"
#include "content/ride/Billboards.hpp"
#include "content/ride/CourseThemes.hpp"
#include "content/ride/SceneryTextures.hpp"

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
    MaterialPtr street = makeMaterial("Asphalt", Color::white(), textures::asphalt());
    MaterialPtr grass = makeMaterial("Turf", Color::white(), textures::turfTrack());
    MaterialPtr dirt = makeMaterial("Dirt", Color::white(), textures::dirtTrack());
    MaterialPtr side = makeMaterial("Track Side", Color::white(), textures::soil());
    MaterialPtr kerb = makeMaterial("Kerb Concrete", Color::white(), textures::kerb());
    MaterialPtr wall = makeMaterial("Wall", Color::rgb8(200, 60, 40));

    const MaterialPtr& of(Surface s) const { return s == Surface::Grass ? grass : s == Surface::Dirt ? dirt : street; }
};

const TrackLook& look() {
    static const TrackLook l;
    return l;
}

SceneObject* meshObject(Scene& scene, std::string name, SceneObject* parent, MeshPtr mesh,
                        std::vector<MaterialPtr> materials, bool castShadows = true) {
    SceneObject* o = scene.createObject(std::move(name), parent);
    auto* r = o->addComponent<MeshRenderer>(std::move(mesh), std::move(materials));
    r->castShadows = castShadows;
    return o;
}

// The road as it is drawn: its top mapped so the markings run along it, the body's two faces,
// and on street a kerb along each edge. What the bike rides on is the collider, not this.
MeshPtr roadMesh(const std::vector<CoursePoint>& pts, std::size_t from, std::size_t to,
                 const std::vector<Vector2>& profile) {
    MeshPtr mesh = meshes::extrude(profile, kRoadWidth);
    auto& top = mesh->submeshes[0];
    top.clear();
    const float hz = kRoadWidth * 0.5f;
    auto normalAt = [&](std::size_t i) {
        std::size_t a = i > from ? i - 1 : i, b = i < to ? i + 1 : i;
        Vector3 n{-(pts[b].h - pts[a].h), pts[b].s - pts[a].s, 0};
        return n.magnitude() > 1e-6f ? n.normalized() : Vector3::up();
    };
    auto strip = [&](std::vector<std::uint32_t>& idx, float z0, float z1, float lift0, float lift1, float tile,
                     bool sideFace) {
        for (std::size_t i = from; i <= to; ++i) {
            auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            Vector3 n = sideFace ? Vector3{0, 0, z1 < 0 ? -1.0f : 1.0f} : normalAt(i);
            float u = pts[i].s / tile;
            mesh->vertices.push_back({{pts[i].s, pts[i].h + lift0, z0}, n, {u, 0}});
            mesh->vertices.push_back({{pts[i].s, pts[i].h + lift1, z1}, n, {u, 1}});
            if (i == from) continue;
            // Wound to face up (or out, for the kerb's faces) whichever side of the road it is on.
            bool flip = sideFace ? ((z1 < 0) != (lift1 > lift0)) : z1 < z0;
            std::uint32_t a = base - 2, b = base - 1, c = base + 1, d = base;
            if (flip) idx.insert(idx.end(), {a, c, b, a, d, c});
            else idx.insert(idx.end(), {a, b, c, a, c, d});
        }
    };
    strip(top, -hz, hz, 0, 0, textures::kRoadTileLength, false);
    if (pts[to].surface == Surface::Street) {
        constexpr float kKerbWidth = 0.3f, kKerbHeight = 0.06f, kKerbTile = 2.0f;
        mesh->submeshes.emplace_back();
        auto& kerb = mesh->submeshes.back();
        for (float sign : {-1.0f, 1.0f}) {
            float inner = sign * hz, outer = sign * (hz + kKerbWidth);
            strip(kerb, inner, outer, kKerbHeight, kKerbHeight, kKerbTile, false);
            strip(kerb, outer, outer, kKerbHeight, -0.4f, kKerbTile, true);
        }
    }
    return mesh;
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
    MeshPtr mesh = roadMesh(pts, from, to, profile);
    mesh->name = std::string(surfaceTag(surface)) + " " + std::to_string(index);

    std::vector<MaterialPtr> materials{look().of(surface), look().side};
    if (mesh->submeshCount() > 2) materials.push_back(look().kerb);
    SceneObject* o = meshObject(scene, mesh->name, parent, mesh, std::move(materials));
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

// The land and props beside the course from `from` to `to`, with a sponsor board every 250 m.
void buildScenery(Scene& scene, SceneObject* parent, const Course& course, CourseTheme theme, float from, float to) {
    float lowLand = course.points().front().ground;
    for (const CoursePoint& p : course.points()) lowLand = std::min(lowLand, p.ground);
    // The props ask for the land thousands of times a piece: sampled once a metre and read
    // between the samples, which the smoothing above makes exact enough.
    std::vector<float> table;
    const float first = std::floor(from) - 1;
    for (float s = first; s <= to + 2; s += 1) table.push_back(landAt(course, s));
    LandFn land = [table = std::move(table), first](float s) {
        float at = std::clamp(s - first, 0.0f, static_cast<float>(table.size() - 2));
        auto i = static_cast<std::size_t>(at);
        float t = at - static_cast<float>(i);
        return table[i] + (table[i + 1] - table[i]) * t;
    };
    int block = 0;
    for (float b0 = from; b0 < to; b0 += kSceneryBlock, ++block) {
        float b1 = std::min(b0 + kSceneryBlock, to);
        buildThemeScenery(scene, parent, theme, land, b0, b1, block, lowLand);
        // Between the near props and the trees.
        for (float s = std::ceil(b0 / kBoardSpacing) * kBoardSpacing; s < b1; s += kBoardSpacing) {
            if (s < 20) continue; // not in the start's picture
            buildBillboard(scene, parent, {s, landAt(course, s), 6.5f}, static_cast<int>(s / kBoardSpacing));
        }
    }
}

// One piece's road and scenery, in the section's own coordinates. The section's first piece also
// has land behind the start wall.
void buildPiece(Scene& scene, SceneObject* piece, const Course& course, CourseTheme theme,
                const std::vector<std::size_t>& bounds, int i, bool leadIn) {
    const auto& pts = course.points();
    std::size_t a = bounds[static_cast<std::size_t>(i)], b = bounds[static_cast<std::size_t>(i) + 1];
    buildSurfaces(scene, piece, pts, a, b);
    buildScenery(scene, piece, course, theme, leadIn ? -40.0f : pts[a].s, pts[b].s);
    // Nothing in a piece moves: the renderer draws it merged, by material and region. The
    // regions are short, as the props beside the road are many and fill little of the view
    // across: what lies outside the picture is not shaded at all.
    piece->addComponent<StaticBatch>()->regionSize = 100;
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

SceneObject* buildTrack(Scene& scene, const char* name, const Course& course, CourseTheme theme) {
    Scene::BuildScope scope(scene);
    SceneObject* root = scene.createObject(name);
    SceneObject* frame = scene.createObject("Course", root);
    frame->transform().setLocalEulerAngles({0, 90, 0});
    std::vector<std::size_t> bounds = pieceBounds(course);
    int count = pieceCount(course);
    for (int i = 0; i < count; ++i)
        buildPiece(scene, scene.createObject("Piece " + std::to_string(i), frame), course, theme, bounds, i, i == 0);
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
        CourseTheme theme = def.theme;
        templates.add(path, [course, path, theme](Scene& s) { return buildTrack(s, path, *course, theme); });
        for (int i = 0; i < pieceCount(*course); ++i)
            templates.add(piecePath(path, i), [course, bounds, i, theme](Scene& s) {
                Scene::BuildScope scope(s);
                SceneObject* piece = s.createObject("Piece " + std::to_string(i));
                buildPiece(s, piece, *course, theme, *bounds, i, false);
                return piece;
            });
    }
}

Vector3 placedCoursePoint(float s, float h) { return kTrackOrigin + Vector3{s, h, 0}; }

} // namespace content::ride
