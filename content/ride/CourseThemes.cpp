#include "content/ride/CourseThemes.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ride/SceneryKit.hpp"
#include "content/ride/SceneryTextures.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"

namespace content::ride {

using namespace engine;
namespace tx = textures;

namespace {

constexpr float kTwoPi = 6.2831853f;
// Past this depth a ground's texture has blurred to its mean colour anyway: the land behind is
// drawn in that colour, which saves the sampling over a third of the screen.
constexpr float kTexturedDepth = 6.0f;
// The land the props stand on runs back to here; the far ground from here to the horizon.
constexpr float kLandBack = 62.0f;
// The camera draws 100 m deep at Low (300 m at High): the ridge that closes the view stands just
// inside the shorter reach, so no sky shows under the horizon at either, and the ground stops
// behind it.
constexpr float kNearRidge = 88.0f;
constexpr float kHorizon = 96.0f;

MaterialPtr meanOf(const char* name, const Material& textured) {
    const Image& img = *textured.texture;
    float r = 0, g = 0, b = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = img.get(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    float n = static_cast<float>(img.width * img.height);
    Color k = textured.color;
    return makeMaterial(name, Color(k.r * r / n, k.g * g / n, k.b * b / n));
}

// Muted scenery colours, so the bike stays the most saturated thing on screen. Far layers are
// mixed towards the sky's haze by hand: the further back, the paler and bluer.
struct Palette {
    MaterialPtr grass = makeMaterial("Grass", Color::white(), tx::grass());
    MaterialPtr sand = makeMaterial("Sand Ground", Color::white(), tx::sand());
    MaterialPtr gravel = makeMaterial("Gravel Ground", Color::white(), tx::gravel());
    MaterialPtr pavement = makeMaterial("Pavement Ground", Color::rgb8(214, 210, 204), tx::gravel());
    MaterialPtr backGrass = meanOf("Back Grass", *grass);
    MaterialPtr backSand = meanOf("Back Sand Ground", *sand);
    MaterialPtr backGravel = meanOf("Back Gravel Ground", *gravel);
    MaterialPtr farLand = makeMaterial("Far Land", Color::rgb8(120, 152, 110));
    MaterialPtr sea = makeMaterial("Sea Water", Color::rgb8(60, 120, 158));
    MaterialPtr hills = makeMaterial("Hills", Color::rgb8(128, 158, 150));
    MaterialPtr nearHills = makeMaterial("Near Hills", Color::rgb8(98, 136, 112));
    MaterialPtr skyline = makeMaterial("Skyline", Color::rgb8(150, 164, 184));
    MaterialPtr yard = makeMaterial("Yard Skyline", Color::rgb8(156, 154, 150));
    MaterialPtr wood = makeMaterial("Wood", Color::rgb8(124, 92, 64));
    MaterialPtr leaves = makeMaterial("Leaves", Color::rgb8(70, 118, 58));
    MaterialPtr pine = makeMaterial("Pine", Color::rgb8(46, 92, 60));
    MaterialPtr stone = makeMaterial("Stone", Color::rgb8(142, 138, 130));
    MaterialPtr metal = makeMaterial("Metal", Color::rgb8(92, 96, 104));
    MaterialPtr lampGlow = makeMaterial("Lamp", Color::rgb8(250, 236, 190));
    MaterialPtr wall = makeMaterial("Wall", Color::rgb8(214, 200, 178), tx::facade());
    MaterialPtr brick = makeMaterial("Brick Wall", Color::rgb8(178, 116, 96), tx::facade());
    MaterialPtr roof = makeMaterial("Roof", Color::rgb8(150, 74, 58));
    MaterialPtr shed = makeMaterial("Shed", Color::rgb8(168, 172, 168), tx::ribbed());
    MaterialPtr containers[3] = {makeMaterial("Container Red", Color::rgb8(168, 70, 54), tx::ribbed()),
                                 makeMaterial("Container Blue", Color::rgb8(62, 98, 140), tx::ribbed()),
                                 makeMaterial("Container Green", Color::rgb8(80, 124, 88), tx::ribbed())};
    MaterialPtr stripe = makeMaterial("Warning Paint", Color::rgb8(214, 176, 60));
    MaterialPtr hut[2] = {makeMaterial("Hut Blue", Color::rgb8(120, 168, 196)),
                          makeMaterial("Hut White", Color::rgb8(232, 230, 222))};
    MaterialPtr palm = makeMaterial("Palm", Color::rgb8(88, 136, 64));

    // The plain-coloured props share one material: each colour is a texel of one small picture
    // and every vertex of a prop points at its colour's texel, so a block's props draw in one
    // call rather than one per colour.
    MaterialPtr paint = makeMaterial("Scenery Colours", Color::white());
    std::map<const Material*, Vector2> paintAt;

    Palette() {
        // Far layers are haze: drawn in their own colour, unlit and unshadowed, which is also
        // what keeps the wide bands of them cheap.
        for (const MaterialPtr& m : {hills, nearHills, skyline, yard}) m->unlit = true;
        hills->color = Color::rgb8(156, 184, 184);
        nearHills->color = Color::rgb8(112, 150, 124);
        skyline->color = Color::rgb8(164, 180, 198);
        yard->color = Color::rgb8(170, 170, 168);
        const MaterialPtr plain[] = {wood, leaves, pine, stone, metal, lampGlow, roof, stripe, hut[0], hut[1], palm};
        constexpr int kSide = 4;
        auto img = std::make_shared<Image>(kSide, kSide);
        int i = 0;
        for (const MaterialPtr& m : plain) {
            int x = i % kSide, y = i / kSide;
            img->set(x, y, m->color);
            paintAt[m.get()] = {(x + 0.5f) / kSide, (y + 0.5f) / kSide};
            ++i;
        }
        paint->texture = img;
    }
    // Land and water that far props stand on take no shadows: none reach them.
    bool takesShadows(const Material* m) const { return !m->unlit && m != farLand.get() && m != sea.get(); }
};

const Palette& palette() {
    static const Palette p;
    return p;
}

// Everything of one block and one material goes into one mesh.
class Props {
public:
    Mesh& operator()(const MaterialPtr& m, bool shadows = true) {
        auto& slot = meshes_[{m.get(), shadows}];
        if (!slot.mesh) {
            slot.mesh = std::make_shared<Mesh>();
            slot.material = m;
        }
        return *slot.mesh;
    }
    void place(Scene& scene, SceneObject* parent, int block) {
        const Palette& P = palette();
        MeshPtr painted[2];
        // Made front to back, so that the land and the far layers drawn after the props and
        // the road lose their hidden pixels to the depth test before they are shaded.
        std::vector<std::pair<float, std::pair<const std::pair<const Material*, bool>, Slot>*>> order;
        for (auto& entry : meshes_) order.emplace_back(entry.second.mesh->bounds().max.z, &entry);
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::function<void()>> later;
        for (auto& [depth, entry] : order) {
            auto& [key, slot] = *entry;
            if (slot.mesh->vertices.empty()) continue;
            auto at = P.paintAt.find(slot.material.get());
            if (at != P.paintAt.end()) {
                MeshPtr& into = painted[key.second ? 1 : 0];
                if (!into) into = std::make_shared<Mesh>();
                append(*into, *slot.mesh, at->second);
                continue;
            }
            later.push_back([&scene, parent, block, &slot, shadows = key.second] {
                add(scene, parent, slot.material->name + " " + std::to_string(block), slot.mesh, slot.material,
                    shadows);
            });
        }
        for (int shadows = 0; shadows < 2; ++shadows)
            if (painted[shadows])
                add(scene, parent, (shadows ? "Props " : "Small Props ") + std::to_string(block), painted[shadows],
                    P.paint, shadows == 1);
        for (auto& f : later) f();
    }

private:
    static void add(Scene& scene, SceneObject* parent, std::string name, const MeshPtr& mesh, const MaterialPtr& m,
                    bool shadows) {
        mesh->name = name;
        SceneObject* o = scene.createObject(std::move(name), parent);
        auto* r = o->addComponent<MeshRenderer>(mesh, std::vector<MaterialPtr>{m});
        r->castShadows = shadows;
        r->receiveShadows = palette().takesShadows(m.get());
    }
    static void append(Mesh& into, const Mesh& part, Vector2 uv) {
        if (into.submeshes.empty()) into.submeshes.emplace_back();
        auto base = static_cast<std::uint32_t>(into.vertices.size());
        for (Vertex v : part.vertices) {
            v.uv = uv;
            into.vertices.push_back(v);
        }
        for (std::uint32_t i : part.submeshes[0]) into.submeshes[0].push_back(base + i);
    }

    struct Slot {
        MeshPtr mesh;
        MaterialPtr material;
    };
    std::map<std::pair<const Material*, bool>, Slot> meshes_;
};

// Hashes mix in positions that may lie before the start.
std::uint32_t keyAt(float x, int salt) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(x * 3.0f))) * 2654435761u +
           static_cast<std::uint32_t>(salt) * 40503u;
}

struct Stretch {
    const LandFn& land;
    float from, to, lowLand;
    int block;

    std::vector<float> xs(float step) const {
        std::vector<float> out;
        for (float x = from; x < to - 0.01f; x += step) out.push_back(x);
        out.push_back(to); // ends where the next block begins: no gaps in the land
        return out;
    }
    // Slots every `spacing` metres from a grid shared by all blocks, so neighbours line up.
    template <class F>
    void every(float spacing, int salt, F f) const {
        for (float x = std::ceil(from / spacing) * spacing; x < to; x += spacing) f(x, keyAt(x, salt));
    }
};

float rnd(std::uint32_t k, int i) { return kit::hash01(k + static_cast<std::uint32_t>(i) * 7919u); }

// A ridge line from `base` to `base + amp` that wraps with the section: sines whose periods
// divide 10 km.
float ridgeHeight(float x, float base, float amp, int seed) {
    float t = x / 10000.0f * kTwoPi;
    float wave =
        0.5f * std::sin(t * 7 + seed) + 0.3f * std::sin(t * 19 + seed * 2.1f) + 0.2f * std::sin(t * 43 + seed * 0.7f);
    return base + amp * 0.5f * (1 + wave);
}

void landStrips(Props& p, const Stretch& st, const MaterialPtr& nearMat, const MaterialPtr& backMat, float nearBack) {
    const Palette& P = palette();
    auto xs = st.xs(10);
    // In front of the road, down where the camera looks when it rises: never sky under the road.
    kit::ground(p(P.backGrass, false), xs, st.land, st.land, -30, -1.6f, tx::kGroundTile);
    kit::ground(p(nearMat, false), xs, st.land, st.land, 1.6f, nearBack, tx::kGroundTile);
    kit::ground(p(backMat, false), xs, st.land, st.land, nearBack, kLandBack, tx::kGroundTile);
    float farY = st.lowLand - 3;
    kit::ground(
        p(P.farLand, false), st.xs(40), st.land, [farY](float) { return farY; }, kLandBack, kHorizon, 40);
}

// A line of hills at depth z, `base` to `base + amp` above the land in front of it.
void hillsFar(Props& p, const Stretch& st, float z, float base, float amp, int seed, const MaterialPtr& m) {
    float bottom = st.lowLand - 4;
    const LandFn& land = st.land;
    kit::ridge(
        p(m, false), st.xs(20), bottom, [=, &land](float x) { return land(x) + ridgeHeight(x, base, amp, seed); }, z);
}

void tree(Props& p, Vector3 at, float h, float r) {
    const Palette& P = palette();
    kit::column(p(P.wood), at - Vector3{0, 0.2f, 0}, 0.18f, h * 0.6f, 5);
    kit::lump(p(P.leaves), at + Vector3{0, h * 0.6f + r * 0.6f, 0}, {r, r * 0.9f, r});
}

void pine(Props& p, Vector3 at, float h) {
    const Palette& P = palette();
    kit::column(p(P.wood), at - Vector3{0, 0.2f, 0}, 0.15f, h * 0.3f, 5);
    kit::cone(p(P.pine), at + Vector3{0, h * 0.25f, 0}, h * 0.28f, h * 0.5f);
    kit::cone(p(P.pine), at + Vector3{0, h * 0.5f, 0}, h * 0.2f, h * 0.5f);
}

void lamp(Props& p, Vector3 at) {
    const Palette& P = palette();
    kit::column(p(P.metal, false), at - Vector3{0, 0.2f, 0}, 0.07f, 4.6f, 5);
    kit::box(p(P.metal, false), at + Vector3{-0.4f, 4.4f, 0}, {0.9f, 0.08f, 0.08f});
    kit::box(p(P.lampGlow, false), at + Vector3{-0.8f, 4.32f, 0}, {0.4f, 0.1f, 0.2f});
}

// Posts every `spacing` metres; the rails run over several posts at a time, since the land
// under them is smooth and every vertex of the scenery is shaded every frame.
void fence(Props& p, const Stretch& st, float z, const MaterialPtr& m, float spacing) {
    st.every(spacing, 3, [&](float x, std::uint32_t) {
        kit::box(p(m, false), {x, st.land(x) + 0.45f, z}, {0.1f, 1.1f, 0.1f});
    });
    constexpr float kRail = 16.0f;
    st.every(kRail, 4, [&](float x, std::uint32_t) {
        float x1 = std::min(x + kRail, st.to);
        float g = st.land(x), g1 = st.land(x1);
        for (float y : {0.45f, 0.85f}) kit::beam(p(m, false), {x, g + y, z}, {x1, g1 + y, z}, 0.06f);
    });
}

void house(Props& p, Vector3 at, float w, float d, float h, const MaterialPtr& walls) {
    const Palette& P = palette();
    kit::box(p(walls), at + Vector3{0, h * 0.5f - 0.5f, 0}, {w, h + 1, d}, {tx::kFacadeTile * 0.5f, 12});
    kit::gable(p(P.roof), at + Vector3{0, h - 0.5f, 0}, {w + 0.6f, 2.2f, d + 0.8f});
}

void rock(Props& p, Vector3 at, float r, std::uint32_t k) {
    kit::lump(p(palette().stone, false), at, {r * (1 + rnd(k, 9)), r * 0.7f, r}, 5, 3);
}

// The first ride: a green park with fences, lamps, bushes, round trees and pines, houses on its
// far side and wooded hills behind.
void park(Props& p, const Stretch& st) {
    const Palette& P = palette();
    landStrips(p, st, P.grass, P.backGrass, kTexturedDepth);
    fence(p, st, 2.6f, P.wood, 4);
    st.every(40, 5, [&](float x, std::uint32_t) { lamp(p, {x, st.land(x), 3.4f}); });
    st.every(9, 7, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.45f) return;
        float bx = x + 6 * rnd(k, 1), z = 4.5f + 3 * rnd(k, 2);
        kit::lump(p(P.leaves, false), {bx, st.land(bx) + 0.3f, z}, {0.9f + rnd(k, 3), 0.7f, 0.8f}, 6, 3);
    });
    st.every(13, 11, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.3f) return;
        float tx_ = x + 8 * rnd(k, 1), z = 9 + 14 * rnd(k, 2);
        Vector3 at{tx_, st.land(tx_), z};
        if (rnd(k, 3) < 0.4f) pine(p, at, 5 + 4 * rnd(k, 4));
        else tree(p, at, 3.5f + 2.5f * rnd(k, 4), 1.4f + rnd(k, 5));
    });
    st.every(23, 13, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.5f) return;
        float rx = x + 10 * rnd(k, 1);
        rock(p, {rx, st.land(rx), 5 + 20 * rnd(k, 2)}, 0.4f + 0.6f * rnd(k, 3), k);
    });
    st.every(34, 17, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.35f) return;
        float hx = x + 6 * rnd(k, 1);
        house(p, {hx, st.land(hx), 36 + 16 * rnd(k, 2)}, 8 + 6 * rnd(k, 3), 7 + 4 * rnd(k, 4), 4 + 4 * rnd(k, 5),
              rnd(k, 6) < 0.5f ? P.wall : P.brick);
    });
    // A wooded ridge nearer, pale hills behind it.
    hillsFar(p, st, kNearRidge, 4, 12, 3, P.nearHills);
}

// The top-speed straight through town: a pavement with lamps and bollards, street trees, shop
// fronts, blocks of flats and a skyline of towers.
void city(Props& p, const Stretch& st) {
    const Palette& P = palette();
    landStrips(p, st, P.pavement, P.backGrass, 16);
    st.every(30, 5, [&](float x, std::uint32_t) { lamp(p, {x, st.land(x), 2.4f}); });
    st.every(5, 3, [&](float x, std::uint32_t) {
        if (std::fmod(std::fabs(x), 30.0f) < 1) return;
        kit::column(p(P.metal, false), {x, st.land(x) - 0.1f, 2.0f}, 0.06f, 0.9f, 5);
    });
    st.every(15, 7, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.25f) return;
        tree(p, {x + 3, st.land(x + 3), 5.2f}, 3 + rnd(k, 1), 1.1f + 0.4f * rnd(k, 2));
    });
    st.every(14, 11, [&](float x, std::uint32_t k) {
        float w = 10 + 3 * rnd(k, 1), h = 4 + 5 * rnd(k, 2);
        float bx = x + 0.5f * w;
        kit::box(p(rnd(k, 3) < 0.5f ? P.wall : P.brick), {bx, st.land(bx) + h * 0.5f - 0.5f, 13}, {w, h + 1, 6},
                 {tx::kFacadeTile * 0.5f, 12});
        // A shop's awning over the pavement.
        kit::box(p(rnd(k, 4) < 0.5f ? P.roof : P.hut[0], false), {bx, st.land(bx) + 2.6f, 9.6f},
                 {w * 0.8f, 0.12f, 1.4f});
    });
    st.every(22, 13, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.2f) return;
        float w = 12 + 8 * rnd(k, 1), h = 14 + 30 * rnd(k, 2);
        float bx = x + 4 * rnd(k, 3);
        kit::box(p(rnd(k, 4) < 0.6f ? P.wall : P.brick), {bx, st.land(bx) + h * 0.5f - 1, 30 + 25 * rnd(k, 5)},
                 {w, h + 2, 12}, {tx::kFacadeTile * 0.5f, 12});
    });
    // Towers far off, without windows: they are haze by then.
    st.every(35, 17, [&](float x, std::uint32_t k) {
        float h = 20 + 50 * rnd(k, 1) * rnd(k, 2);
        float w = 16 + 20 * rnd(k, 3);
        kit::box(p(P.skyline, false), {x, st.land(x) + h * 0.5f - 4, 66 + 14 * rnd(k, 4)}, {w, h, 8});
    });
    hillsFar(p, st, kNearRidge, 4, 12, 9, P.hills);
}

// Sheds and containers round a works yard: a mesh fence, drums, crates, container stacks,
// ribbed warehouses, chimneys and the works' skyline.
void industrial(Props& p, const Stretch& st) {
    const Palette& P = palette();
    landStrips(p, st, P.gravel, P.backGravel, kTexturedDepth);
    fence(p, st, 2.6f, P.metal, 3);
    st.every(11, 5, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.4f) return;
        float dx = x + 5 * rnd(k, 1), z = 4 + 2 * rnd(k, 2);
        int n = 1 + static_cast<int>(rnd(k, 3) * 3);
        for (int i = 0; i < n; ++i)
            kit::column(p(P.containers[(i + static_cast<int>(k)) % 3 == 0 ? 0 : 1], false),
                        {dx + i * 0.7f, st.land(dx), z}, 0.3f, 0.9f, 7);
    });
    st.every(17, 7, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.5f) return;
        float cx = x + 5 * rnd(k, 1), g = st.land(cx);
        kit::box(p(P.wood, false), {cx, g + 0.5f, 6.5f}, {1.1f, 1.1f, 1.1f});
        if (rnd(k, 2) < 0.5f) kit::box(p(P.wood, false), {cx + 0.3f, g + 1.5f, 6.6f}, {0.9f, 0.9f, 0.9f});
    });
    st.every(14, 11, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.3f) return;
        float cx = x + 2 * rnd(k, 1), z = 11 + 12 * rnd(k, 2), g = st.land(cx);
        int high = 1 + static_cast<int>(rnd(k, 3) * 2.5f);
        for (int i = 0; i < high; ++i)
            kit::box(p(P.containers[(static_cast<int>(k >> 3) + i) % 3]),
                     {cx + 0.4f * i, g + 1.3f + 2.6f * i - 0.1f, z}, {12.2f, 2.6f, 2.44f}, {1.2f, 2.6f});
    });
    st.every(40, 13, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.2f) return;
        float w = 24 + 10 * rnd(k, 1), h = 7 + 5 * rnd(k, 2), bx = x + 4 * rnd(k, 3), g = st.land(bx);
        Vector3 at{bx, g, 42 + 10 * rnd(k, 4)};
        kit::box(p(P.shed), at + Vector3{0, h * 0.5f - 0.5f, 0}, {w, h + 1, 16}, {1.2f, h + 1});
        kit::gable(p(P.metal), at + Vector3{0, h - 0.5f, 0}, {w + 0.4f, 2.5f, 16.6f});
        kit::box(p(P.stripe, false), at + Vector3{0, 1.2f, -8.05f}, {w * 0.3f, 2.4f, 0.1f});
    });
    st.every(150, 17, [&](float x, std::uint32_t k) {
        float cx = x + 60 * rnd(k, 1), z = 60 + 15 * rnd(k, 2), h = 30 + 20 * rnd(k, 3), g = st.land(cx);
        kit::column(p(P.brick, false), {cx, g - 1, z}, 1.6f, h, 8);
        kit::column(p(P.stripe, false), {cx, g + h - 5, z}, 1.65f, 2, 8);
    });
    st.every(30, 19, [&](float x, std::uint32_t k) {
        float h = 14 + 30 * rnd(k, 1) * rnd(k, 2);
        kit::box(p(P.yard, false), {x, st.land(x) + h * 0.5f - 4, 72 + 10 * rnd(k, 3)}, {20 + 16 * rnd(k, 4), h, 8});
    });
    hillsFar(p, st, kNearRidge, 3, 10, 13, P.hills);
}

// A seaside road: rope posts, dune grass, palms, rocks, beach huts on the sand, boats, a
// lighthouse on its rock and headlands across the bay.
void coast(Props& p, const Stretch& st) {
    const Palette& P = palette();
    const float sea = st.lowLand - 1.2f;
    auto xs = st.xs(10);
    kit::ground(p(P.backGrass, false), xs, st.land, st.land, -30, -1.6f, tx::kGroundTile);
    kit::ground(p(P.grass, false), xs, st.land, st.land, 1.6f, kTexturedDepth, tx::kGroundTile);
    kit::ground(p(P.backGrass, false), xs, st.land, st.land, kTexturedDepth, 14, tx::kGroundTile);
    // The beach falls from the grass to below the water.
    kit::ground(p(P.backSand, false), xs, st.land, st.land, 14, 26, tx::kGroundTile);
    kit::ground(
        p(P.backSand, false), xs, st.land, [sea](float) { return sea - 0.6f; }, 26, 46, tx::kGroundTile);
    kit::ground(
        p(P.sea, false), st.xs(40), [sea](float) { return sea; }, [sea](float) { return sea; }, 40, kHorizon, 40);
    st.every(5, 3, [&](float x, std::uint32_t) {
        kit::column(p(P.wood, false), {x, st.land(x) - 0.1f, 2.6f}, 0.08f, 0.8f, 5);
    });
    st.every(6, 5, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.4f) return;
        float gx = x + 4 * rnd(k, 1);
        kit::cone(p(P.palm, false), {gx, st.land(gx) - 0.05f, 4 + 6 * rnd(k, 2)}, 0.35f, 0.6f + 0.3f * rnd(k, 3), 5);
    });
    st.every(16, 7, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.35f) return;
        float px = x + 8 * rnd(k, 1), z = 7 + 8 * rnd(k, 2), h = 5 + 3 * rnd(k, 3), lean = 0.8f + rnd(k, 4);
        Vector3 foot{px, st.land(px) - 0.2f, z}, top = foot + Vector3{lean, h, 0.3f};
        kit::beam(p(P.wood), foot, foot + Vector3{lean * 0.4f, h * 0.55f, 0.1f}, 0.32f);
        kit::beam(p(P.wood), foot + Vector3{lean * 0.4f, h * 0.55f, 0.1f}, top, 0.26f);
        for (int i = 0; i < 5; ++i) {
            float a = kTwoPi * i / 5 + rnd(k, 5);
            Vector3 tip = top + Vector3{2.2f * std::cos(a), -0.9f - 0.3f * rnd(k, i), 1.2f * std::sin(a)};
            kit::beam(p(P.palm), top, tip, 0.28f);
        }
    });
    st.every(21, 11, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.4f) return;
        float rx = x + 10 * rnd(k, 1), z = 24 + 18 * rnd(k, 2);
        float g = z < 26 ? st.land(rx) : st.land(rx) + (sea - 0.6f - st.land(rx)) * (z - 26) / 20;
        rock(p, {rx, g, z}, 0.6f + 1.2f * rnd(k, 3), k);
    });
    st.every(28, 13, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.5f) return;
        float hx = x + 6 * rnd(k, 1), g = st.land(hx);
        const MaterialPtr& m = P.hut[rnd(k, 2) < 0.5f ? 0 : 1];
        kit::box(p(m, false), {hx, g + 1.0f, 19}, {2.4f, 2.4f, 2.2f});
        kit::gable(p(P.roof, false), {hx, g + 2.2f, 19}, {2.8f, 1.0f, 2.6f});
    });
    st.every(90, 17, [&](float x, std::uint32_t k) {
        if (rnd(k, 0) < 0.3f) return;
        float bx = x + 40 * rnd(k, 1), z = 55 + 28 * rnd(k, 2), L = 5 + 4 * rnd(k, 3);
        kit::box(p(P.hut[1], false), {bx, sea + 0.4f, z}, {L, 1.2f, 2.2f});
        kit::box(p(P.hut[0], false), {bx - L * 0.15f, sea + 1.5f, z}, {L * 0.35f, 1.2f, 1.8f});
    });
    st.every(1200, 19, [&](float x, std::uint32_t k) {
        float lx = x + 300 * rnd(k, 1), z = 75;
        kit::lump(p(P.stone, false), {lx, sea, z}, {12, 5, 9}, 6, 3);
        kit::column(p(P.hut[1], false), {lx, sea + 3, z}, 1.6f, 16, 8);
        kit::column(p(P.containers[0], false), {lx, sea + 8, z}, 1.62f, 3, 8);
        kit::box(p(P.lampGlow, false), {lx, sea + 20, z}, {2.2f, 2.2f, 2.2f});
        kit::cone(p(P.containers[0], false), {lx, sea + 21.1f, z}, 1.8f, 2.4f, 8);
    });
    // The far shore across the bay, and headlands behind it.
    kit::ridge(
        p(P.nearHills, false), st.xs(20), sea - 2,
        [&](float x) { return sea + 3 + std::max(0.0f, ridgeHeight(x, -8, 30, 17)); }, kNearRidge);
}

} // namespace

void buildThemeScenery(Scene& scene, SceneObject* parent, CourseTheme theme, const LandFn& land, float from, float to,
                       int block, float lowLand) {
    Props p;
    Stretch st{land, from, to, lowLand, block};
    switch (theme) {
    case CourseTheme::Park: park(p, st); break;
    case CourseTheme::City: city(p, st); break;
    case CourseTheme::Industrial: industrial(p, st); break;
    case CourseTheme::Coast: coast(p, st); break;
    }
    p.place(scene, parent, block);
}

} // namespace content::ride
