/*
 * Paints advertising posters in memory and builds the roadside boards that show them. Each sponsor
 * entry becomes one image, with the background first and the two text lines blended over it, and
 * the finished set is kept for the whole process. A board joins frame and legs into one
 * shadow-casting mesh and puts a separate thin quad in front for the picture. The quad's material
 * and the function that yields the posters are handed to the board's ad component, which is how
 * painted images and scene geometry meet.
 */
#include "content/ride/Billboards.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Font.hpp"

namespace content::ride {

using namespace engine;

namespace {

// Both the image (512 by 256) and the board (6 by 3) are 2:1, so changing one ratio alone
// stretches the print.
constexpr int kPosterW = 512, kPosterH = 256;
constexpr float kBoardW = 6.0f, kBoardH = 3.0f, kLegH = 1.6f;

// Our own made-up sponsors: a name, a line under it and two colours.
struct Sponsor {
    const char* name;
    const char* line;
    // The background fades from `top` to `bottom`; `ink` colours the name, and the line under it
    // after a slight mix with `top`.
    Color top, bottom, ink;
};

const Sponsor kSponsors[] = {
    {"TORQUE COLA", "Fizz for the long wheelie", Color::rgb8(200, 30, 40), Color::rgb8(110, 10, 20), Color::white()},
    {"RIDGE TYRES", "Grip you can hear", Color::rgb8(30, 30, 36), Color::rgb8(70, 70, 80), Color::rgb8(255, 200, 40)},
    {"KUIKKA OIL", "Keeps the revs singing", Color::rgb8(20, 110, 60), Color::rgb8(5, 60, 30), Color::white()},
    {"NORTH MOTO", "Helmets, leathers, gloves", Color::rgb8(30, 80, 170), Color::rgb8(10, 30, 90), Color::white()},
    {"PIKKU PIZZA", "Hot at the finish line", Color::rgb8(250, 170, 40), Color::rgb8(200, 90, 20),
     Color::rgb8(60, 20, 10)},
};

// Glyphs from the font atlas, nearest-sampled and blended over the poster.
void drawText(Image& img, Fonts& fonts, const char* text, float size, bool bold, float y, Color ink) {
    // A long name is set smaller rather than cut at the frame.
    float room = img.width - 60.0f, wide = fonts.measure(text, size, bold).x;
    // The room is 452 pixels, so a name measuring 565 at size 78 is set at 62.4.
    if (wide > room) size *= room / wide;
    std::vector<GlyphQuad> quads;
    TextStyle style;
    style.size = size;
    style.bold = bold;
    style.alignment = TextAnchor::UpperCenter;
    style.wrap = false;
    fonts.layout(text, style, Rect{0, y, static_cast<float>(img.width), size * 1.5f}, quads);
    const Image& atlas = fonts.atlas();
    for (const GlyphQuad& q : quads) {
        int x0 = static_cast<int>(std::floor(q.rect.x)), y0 = static_cast<int>(std::floor(q.rect.y));
        int x1 = static_cast<int>(std::ceil(q.rect.x + q.rect.width)),
            y1 = static_cast<int>(std::ceil(q.rect.y + q.rect.height));
        for (int py = std::max(0, y0); py < std::min(img.height, y1); ++py)
            for (int px = std::max(0, x0); px < std::min(img.width, x1); ++px) {
                // Sampling at the pixel's centre maps its place in the glyph's rectangle to the
                // same place in the atlas. Rounding the rectangle outwards lets edge pixels fall
                // slightly outside the glyph, hence the clamps below.
                float u = q.uv.x + (px + 0.5f - q.rect.x) / q.rect.width * q.uv.width;
                float v = q.uv.y + (py + 0.5f - q.rect.y) / q.rect.height * q.uv.height;
                int ax = std::clamp(static_cast<int>(u * atlas.width), 0, atlas.width - 1);
                int ay = std::clamp(static_cast<int>(v * atlas.height), 0, atlas.height - 1);
                float a = atlas.get(ax, ay).a;
                if (a <= 0) continue;
                // The atlas alpha serves as coverage, so soft glyph edges mix with whatever is
                // already painted there.
                img.set(px, py, Color::lerp(img.get(px, py), ink, a));
            }
    }
}

std::shared_ptr<Image> poster(Fonts& fonts, const Sponsor& s) {
    auto img = std::make_shared<Image>(kPosterW, kPosterH);
    for (int y = 0; y < kPosterH; ++y) {
        // Dividing by the height less one makes the last row exactly `bottom`: 255 / 255 = 1.
        Color row = Color::lerp(s.top, s.bottom, static_cast<float>(y) / (kPosterH - 1));
        for (int x = 0; x < kPosterW; ++x) {
            // A light band across the corner and a frame: a print, not a flat colour.
            float band = std::fabs((x - y * 1.6f) - 120.0f);
            // The band's centre moves 1.6 pixels right per row: row 0 is lit between x = 90 and
            // 150, row 100 between 250 and 310. The frame starts again from `row`, so it covers
            // the band.
            Color c = band < 30 ? Color::lerp(row, Color::white(), 0.18f) : row;
            if (x < 8 || y < 8 || x >= kPosterW - 8 || y >= kPosterH - 8) c = Color::lerp(row, Color::white(), 0.7f);
            img->set(x, y, c);
        }
    }
    drawText(*img, fonts, s.name, 78, true, 50, s.ink);
    drawText(*img, fonts, s.line, 34, false, 160, Color::lerp(s.ink, s.top, 0.15f));
    return img;
}

Vertex at(Vector3 p, Vector2 uv) { return {p, {0, 0, -1}, uv}; }

} // namespace

const game::AdBoard::Posters& sponsorPosters() {
    // The static is filled on the first call only, and an empty list from fonts that were not
    // ready is kept as well.
    static const game::AdBoard::Posters posters = [] {
        game::AdBoard::Posters all;
        Fonts fonts;
        if (!fonts.ready()) return all;
        for (const Sponsor& s : kSponsors) all.push_back(poster(fonts, s));
        return all;
    }();
    return posters;
}

SceneObject* buildBillboard(Scene& scene, SceneObject* parent, Vector3 foot, int first) {
    SceneObject* board = scene.createObject("billboard", parent);
    // The board's origin is the middle of the picture, 1.6 + 1.5 = 3.1 above `foot`; the mesh
    // offsets below are relative to it.
    board->transform().setLocalPosition(foot + Vector3{0, kLegH + kBoardH * 0.5f, 0});

    // The back and the legs: plain, and they throw the board's shadow.
    auto frame = std::make_shared<Mesh>(*meshes::box({kBoardW + 0.3f, kBoardH + 0.3f, 0.15f}));
    auto legs = meshes::box({0.2f, kLegH + kBoardH * 0.5f, 0.2f});
    for (float x : {-kBoardW * 0.35f, kBoardW * 0.35f}) {
        // Taken before the leg's vertices are appended: its indices count from zero and must be
        // shifted past those already in the mesh. The second leg's base therefore includes the
        // first leg.
        std::uint32_t base = static_cast<std::uint32_t>(frame->vertices.size());
        for (Vertex v : legs->vertices) {
            v.position = v.position + Vector3{x, -(kLegH + kBoardH * 0.5f) * 0.5f - kBoardH * 0.25f, 0.1f};
            frame->vertices.push_back(v);
        }
        for (std::uint32_t i : legs->submeshes[0]) frame->submeshes[0].push_back(base + i);
    }
    frame->touch();
    auto* back = board->addComponent<MeshRenderer>(
        frame, std::vector<MaterialPtr>{makeMaterial("Board frame", Color::rgb8(60, 62, 70))});
    back->castShadows = true;

    // The printed side, just in front of the frame, with the picture the right way up from the road.
    SceneObject* printed = scene.createObject("billboard face", board);
    auto face = std::make_shared<Mesh>();
    face->name = "Billboard face";
    // The frame is 0.15 deep, so its front lies at -0.075; the extra 0.015 keeps the two surfaces
    // from flickering through each other.
    float hw = kBoardW * 0.5f, hh = kBoardH * 0.5f, z = -0.09f;
    // Row 0 of a poster is its top, so the upper corners take v = 0.
    face->vertices = {at({-hw, hh, z}, {0, 0}), at({hw, hh, z}, {1, 0}), at({hw, -hh, z}, {1, 1}),
                      at({-hw, -hh, z}, {0, 1})};
    face->submeshes = {{0, 1, 2, 0, 2, 3}};
    auto paper = makeMaterial("Billboard paper", Color::white());
    paper->color = Color::rgb8(225, 225, 218);
    auto* r = printed->addComponent<MeshRenderer>(face, std::vector<MaterialPtr>{paper});
    r->castShadows = false;

    auto* ad = board->addComponent<game::AdBoard>();
    // This is the very material the face is drawn with, made anew for each board, so boards can
    // show different posters at once.
    ad->face = paper;
    // The function itself is passed, not its result, so building a board paints nothing yet.
    ad->posters = &sponsorPosters;
    ad->first = first;
    return board;
}

} // namespace content::ride
