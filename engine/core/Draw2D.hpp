#pragma once
// What the canvas and immediate-mode drawing hand to the renderer each frame:
// textured or plain quads in window pixels (origin top-left, y down), drawn in order.
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Image.hpp"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

struct Quad2D {
    Rect rect;                      // window pixels
    Rect uv{0, 0, 1, 1};            // texture coordinates, 0..1, v down
    Color color = Color::white();   // tint, or the fill when there is no texture
    const Image* texture = nullptr; // nullptr: a plain colour
    Rect clip{0, 0, 0, 0};          // width 0: no clipping
    float rotationDeg = 0;          // about the rect's centre
};

struct DrawList2D {
    std::vector<Quad2D> quads;
    void clear() { quads.clear(); }
    void add(const Quad2D& q) { quads.push_back(q); }
};

} // namespace engine
