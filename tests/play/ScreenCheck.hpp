#pragma once
// What a screenshot shows, asked of its pixels: is anything drawn, is the bike there, is a text
// inked on its card, did the picture move. And where the texts of a laid-out canvas land, to
// check that each fits its box and none covers another.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Image.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Widgets.hpp"

namespace screencheck {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

inline Box clip(Box b, const engine::Image& img) {
    int x0 = std::clamp(b.x, 0, img.width), y0 = std::clamp(b.y, 0, img.height);
    int x1 = std::clamp(b.x + b.w, 0, img.width), y1 = std::clamp(b.y + b.h, 0, img.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline Box whole(const engine::Image& img) { return {0, 0, img.width, img.height}; }

inline const std::uint8_t* px(const engine::Image& img, int x, int y) {
    return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
}

inline int channelGap(const std::uint8_t* a, const std::uint8_t* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Colours in the box, counted after rounding each channel to 16 levels: a black or a cleared
// window has one, a drawn scene hundreds.
inline int distinctColours(const engine::Image& img, Box b) {
    b = clip(b, img);
    std::vector<bool> seen(4096);
    int n = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            const std::uint8_t* p = px(img, x, y);
            int bin = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4;
            if (!seen[bin]) seen[bin] = true, ++n;
        }
    return n;
}

// The share of the box's pixels that differ between two pictures of one size by more than
// `tolerance` in some channel.
inline double changedShare(const engine::Image& a, const engine::Image& b, Box box, int tolerance = 24) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    box = clip(box, a);
    long changed = 0, all = static_cast<long>(box.w) * box.h;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) changed += channelGap(px(a, x, y), px(b, x, y)) > tolerance;
    return all ? static_cast<double>(changed) / all : 0.0;
}

// The share of the box's pixels whose colour appears nowhere in a ring `ring` pixels wide around
// it (within a few levels). A bike drawn over the road and sky has many such pixels; an empty box
// shows the same road and sky as its surroundings.
inline double unlikeSurroundings(const engine::Image& img, Box box, int ring = 16) {
    box = clip(box, img);
    Box outer = clip({box.x - ring, box.y - ring, box.w + 2 * ring, box.h + 2 * ring}, img);
    auto bin = [](int r, int g, int b) { return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); };
    std::vector<bool> around(32768);
    for (int y = outer.y; y < outer.y + outer.h; ++y)
        for (int x = outer.x; x < outer.x + outer.w; ++x) {
            if (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h) continue;
            const std::uint8_t* p = px(img, x, y);
            int r = p[0] >> 3, g = p[1] >> 3, b = p[2] >> 3;
            // Neighbouring bins too, so shading across a bin's edge is not counted as unlike.
            for (int dr = -1; dr <= 1; ++dr)
                for (int dg = -1; dg <= 1; ++dg)
                    for (int db = -1; db <= 1; ++db) {
                        int rr = r + dr, gg = g + dg, bb = b + db;
                        if (rr >= 0 && rr < 32 && gg >= 0 && gg < 32 && bb >= 0 && bb < 32)
                            around[rr << 10 | gg << 5 | bb] = true;
                    }
        }
    long unlike = 0, all = static_cast<long>(box.w) * box.h;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const std::uint8_t* p = px(img, x, y);
            unlike += !around[bin(p[0], p[1], p[2])];
        }
    return all ? static_cast<double>(unlike) / all : 0.0;
}

// The share of the box's pixels that stand off its most common colour: the ink of a text on its
// card or panel. A text that is not drawn leaves only the card.
inline double inkShare(const engine::Image& img, Box box, int tolerance = 48) {
    box = clip(box, img);
    std::vector<int> count(4096);
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const std::uint8_t* p = px(img, x, y);
            ++count[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4];
        }
    int top = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    const std::uint8_t card[3] = {static_cast<std::uint8_t>((top >> 8) * 16 + 8),
                                  static_cast<std::uint8_t>(((top >> 4) & 15) * 16 + 8),
                                  static_cast<std::uint8_t>((top & 15) * 16 + 8)};
    long ink = 0, all = static_cast<long>(box.w) * box.h;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) ink += channelGap(px(img, x, y), card) > tolerance;
    return all ? static_cast<double>(ink) / all : 0.0;
}

// Window pixels around the drawn meshes under `o` as `cam` shows them on a w x h screen; an
// empty box when nothing of it is in front of the camera.
inline Box screenBoxOf(const engine::SceneObject& o, const engine::Camera& cam, int w, int h) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::MeshRenderer* mr : o.getComponentsInChildren<engine::MeshRenderer>()) {
        if (!mr->enabled || !mr->mesh || mr->mesh->vertices.empty()) continue;
        const engine::Bounds& b = mr->mesh->cachedBounds();
        for (int c = 0; c < 8; ++c) {
            engine::Vector3 local{c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z};
            engine::Vector3 p = cam.worldToScreenPoint(mr->object().transform().transformPoint(local), w, h);
            if (p.z <= 0) continue;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    if (x1 < x0) return {};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// Whether a text that contains `content` is laid out on the screen with ink in its glyph area.
inline bool textInked(engine::Scene& s, const engine::Image& img, const std::string& content);

// ---- where texts land on a laid-out canvas

struct Ink {
    std::string name;
    engine::Rect box, ink;
    const engine::SceneObject* object = nullptr;
};

// Where the glyphs of a text land, from its box, its alignment and its measured size.
inline engine::Rect inkOf(const engine::Text& t, const engine::Rect& box, engine::Vector2 scale) {
    engine::Vector2 m = t.preferredSize(t.wrap ? box.width / scale.x : 0.0f);
    float w = m.x * scale.x, h = m.y * scale.y;
    int a = static_cast<int>(t.alignment);
    float x = a % 3 == 0 ? box.x : a % 3 == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
    float y = a / 3 == 0 ? box.y : a / 3 == 1 ? box.y + (box.height - h) / 2 : box.y + box.height - h;
    return {x, y, w, h};
}

inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every non-empty text that is laid out on a screen of w x h and not parked off it.
inline std::vector<Ink> visibleTexts(engine::Scene& s, int w, int h) {
    std::vector<Ink> out;
    for (engine::Text* t : s.findAll<engine::Text>()) {
        if (t->text.empty() || !t->object().activeInHierarchy() || !t->enabled()) continue;
        auto* r = t->object().getComponent<engine::UiRect>();
        if (!r || !r->laidOut()) continue;
        const engine::Rect& box = r->screenRect();
        if (box.x > w || box.x + box.width < 0) continue; // parked off screen
        out.push_back({t->object().name, box, inkOf(*t, box, r->screenScale()), &t->object()});
    }
    return out;
}

// Every HUD element drawn on a w x h screen: the texts by their ink, the images and bars by
// their boxes; what is parked off the screen or fully transparent is left out.
inline std::vector<Ink> visibleHud(engine::Scene& s, int w, int h) {
    std::vector<Ink> out = visibleTexts(s, w, h);
    for (engine::UiImage* img : s.findAll<engine::UiImage>()) {
        if (!img->object().activeInHierarchy() || !img->enabled() || img->drawColor().a <= 0.01f) continue;
        auto* r = img->object().getComponent<engine::UiRect>();
        if (!r || !r->laidOut()) continue;
        const engine::Rect& b = r->screenRect();
        if (b.x > w || b.x + b.width < 0 || b.y > h || b.y + b.height < 0) continue;
        out.push_back({img->object().name, b, b, &img->object()});
    }
    return out;
}

inline bool textInked(engine::Scene& s, const engine::Image& img, const std::string& content) {
    for (const Ink& t : visibleTexts(s, img.width, img.height)) {
        if (t.object->getComponent<engine::Text>()->text.find(content) == std::string::npos) continue;
        Box b{static_cast<int>(t.ink.x), static_cast<int>(t.ink.y), static_cast<int>(t.ink.width + 1),
              static_cast<int>(t.ink.height + 1)};
        if (inkShare(img, b, 40) > 0.02) return true;
    }
    return false;
}

} // namespace screencheck
