/*
 * Reads and writes single pixels, four bytes each, row after row; a write outside is dropped and a
 * read there gives the clear colour.
 */
#include "engine/core/Image.hpp"

namespace engine {

Image::Image(int w, int h, Color fill) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) set(x, y, fill);
}

// Leaves version as it is; touch() marks the picture as changed.
void Image::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint32_t v = c.toRgba8();
    auto* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
    p[2] = (v >> 16) & 0xff;
    p[3] = (v >> 24) & 0xff;
}

Color Image::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    auto* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

} // namespace engine
