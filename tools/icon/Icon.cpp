#include "tools/icon/Icon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace wheelieicon {

namespace {

// The SVG's own units: a 128 x 128 view box, y down.
constexpr float kBox = 128;

struct P {
    float x, y;
};

struct Rgb {
    float r, g, b;
};

constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}

float dist(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance from p to the segment ab.
float segmentDistance(P p, P a, P b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return dist(p, {a.x + t * dx, a.y + t * dy});
}

bool insidePolygon(P p, const std::vector<P>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool insideRoundedRect(P p, float x0, float y0, float x1, float y1, float r) {
    if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) return false;
    const float cx = std::clamp(p.x, x0 + r, x1 - r), cy = std::clamp(p.y, y0 + r, y1 - r);
    return dist(p, {cx, cy}) <= r;
}

// A stroked polyline with round joins and ends, as thick as `width`.
bool onStroke(P p, const std::vector<P>& line, float width) {
    for (size_t i = 0; i + 1 < line.size(); ++i)
        if (segmentDistance(p, line[i], line[i + 1]) <= width / 2) return true;
    return false;
}

struct Shape {
    Rgb color;
    std::function<bool(P)> covers;
};

// Turns a point of the rider's group back into its own frame: the SVG tilts the group by -28
// degrees about the rear axle, so a sample is turned by +28 degrees about it.
P intoGroup(P q) {
    constexpr float kTilt = 28 * 3.14159265f / 180, cx = 38, cy = 88;
    const float c = std::cos(kTilt), s = std::sin(kTilt);
    const float dx = q.x - cx, dy = q.y - cy;
    return {cx + c * dx - s * dy, cy + s * dx + c * dy};
}

std::vector<Shape> shapes() {
    auto circle = [](P c, float r) { return [=](P p) { return dist(p, c) <= r; }; };
    auto ring = [](P c, float r, float w) { return [=](P p) { return std::fabs(dist(p, c) - r) <= w / 2; }; };
    auto grouped = [](std::function<bool(P)> f) { return [f](P p) { return f(intoGroup(p)); }; };
    auto stroke = [](std::vector<P> line, float w) { return [=](P p) { return onStroke(p, line, w); }; };
    return {
        {hex(0x1d2b3a), [](P p) { return insideRoundedRect(p, 4, 4, 124, 124, 22); }},
        {hex(0xf28c28), circle({64, 58}, 40)},
        {hex(0x2f3e4d), [](P p) { return p.y >= 96 && insideRoundedRect(p, 4, 4, 124, 124, 22); }},
        {hex(0x4a5b6b), [](P p) { return p.y >= 96 && p.y <= 102 && p.x >= 4 && p.x <= 124; }},
        {hex(0x0d1116), grouped(ring({38, 88}, 15, 7))},
        {hex(0x0d1116), grouped(ring({90, 88}, 15, 7))},
        {hex(0xc9d3dc), grouped(circle({38, 88}, 3))},
        {hex(0xc9d3dc), grouped(circle({90, 88}, 3))},
        {hex(0xc9d3dc), grouped(stroke({{38, 88}, {56, 70}, {76, 70}, {90, 88}}, 5))},
        {hex(0xd8262e), grouped([](P p) {
             return insidePolygon(p, {{52, 66}, {80, 66}, {74, 56}, {58, 56}});
         })},
        {hex(0x0d1116), grouped(stroke({{80, 66}, {86, 52}}, 4))},
        {hex(0xf4f4f4), grouped(circle({62, 38}, 6))},
        {hex(0xf4f4f4), grouped(stroke({{62, 44}, {66, 60}, {74, 64}}, 5))},
        {hex(0xf4f4f4), grouped(stroke({{64, 50}, {82, 52}}, 4))},
    };
}

} // namespace

engine::Image drawIcon(int size) {
    engine::Image img(size, size, engine::Color(0, 0, 0, 0));
    if (size <= 0) return img;
    const std::vector<Shape> all = shapes();
    // Enough samples a pixel that the small sizes keep their edges smooth.
    const int n = size <= 64 ? 8 : 4;
    const float unit = kBox / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const P p{(x + (sx + 0.5f) / n) * unit, (y + (sy + 0.5f) / n) * unit};
                    // The last shape that covers the sample is the one on top.
                    const Shape* top = nullptr;
                    for (const Shape& s : all)
                        if (s.covers(p)) top = &s;
                    if (!top) continue;
                    r += top->color.r;
                    g += top->color.g;
                    b += top->color.b;
                    a += 1;
                }
            if (a == 0) continue;
            // Straight (not premultiplied) colour: the average of the covered samples.
            img.set(x, y, engine::Color(r / a, g / a, b / a, a / (n * n)));
        }
    return img;
}

} // namespace wheelieicon
