/*
 * Paints the surface pictures pixel by pixel from hashed noise. Each public function keeps its
 * picture in a local static, so the first call paints it and later calls return the same shared
 * image; changing that image would change it for every user. Fixed seeds make the pictures repeat
 * from run to run. They tile because the noise lattice wraps, so a pattern added on top must also
 * fit a whole number of times into the tile.
 */
#include "content/ride/SceneryTextures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content::ride::textures {

using engine::Color;
using engine::Image;

namespace {

// Relies on unsigned overflow wrapping round. The different factors keep (1, 0) and (0, 1) from
// giving the same sum.
std::uint32_t mix(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float lattice(int x, int y, int px, int py, std::uint32_t seed) {
    // The remainder of a negative number is negative in C++, hence the second step: with px = 4,
    // -1 becomes 3, and 4 becomes 0. This wrap is what makes opposite edges of a picture meet.
    x = ((x % px) + px) % px;
    y = ((y % py) + py) % py;
    return (mix(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) & 0xffffu) / 65535.0f;
}

// Smooth value noise over a `px` by `py` lattice that wraps, sampled at u, v in 0..1.
float valueNoise(float u, float v, int px, int py, std::uint32_t seed) {
    float x = u * px, y = v * py;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Eases the fraction so the slope is zero at each lattice point and no creases show between
    // cells; 0.25 becomes about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(x0, y0, px, py, seed), b = lattice(x0 + 1, y0, px, py, seed);
    float c = lattice(x0, y0 + 1, px, py, seed), d = lattice(x0 + 1, y0 + 1, px, py, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves of the noise, 0..1; the lattice of the first is `px` by `py` and doubles each octave.
float fbm(float u, float v, int px, int py, std::uint32_t seed, int octaves = 4) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // Doubling keeps a whole number of cells in the tile, so each octave wraps too. The
        // shifted seed stops the octaves from repeating one pattern.
        sum += amp * valueNoise(u, v, px << o, py << o, seed + static_cast<std::uint32_t>(o) * 101u);
        weight += amp;
        amp *= 0.5f;
    }
    // Four octaves weigh 1 + 0.5 + 0.25 + 0.125 = 1.875; dividing by that brings the sum back to
    // 0..1.
    return sum / weight;
}

// Nothing is clamped here, so a factor above 1 can push a channel past 1.
Color shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }
Color blend(Color a, Color b, float t) {
    // Callers lean on this clamp: they pass amounts below 0 or above 1 to get areas of one pure
    // colour.
    t = std::clamp(t, 0.0f, 1.0f);
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1);
}

template <class F>
std::shared_ptr<Image> paint(int w, int h, F f) {
    // Colours are sampled at pixel centres, so u and v stay strictly between 0 and 1 at these
    // picture sizes.
    auto img = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->set(x, y, f((x + 0.5f) / w, (y + 0.5f) / h));
    return img;
}

// The road surfaces: u runs along the road (one tile), v across it from the near edge.
std::shared_ptr<Image> trackSurface(Color base, Color dark, float grain, std::uint32_t seed, bool markings) {
    // Markings want the finer picture; plain turf and dirt look the same at half of it.
    return paint(markings ? 256 : 128, markings ? 64 : 32, [=](float u, float v) {
        float coarse = fbm(u, v, 4, 2, seed, 3);
        float fine = valueNoise(u, v, markings ? 128 : 64, markings ? 32 : 16, seed + 7);
        // Coarse noise below 0.25 leaves the base colour untouched, and the darkest spots reach
        // 0.9 of the way to `dark`.
        Color c = blend(base, dark, coarse * 1.2f - 0.3f);
        // Centred on 1, so grain does not shift the average much: 0.22 gives factors from 0.89 to
        // 1.11.
        c = shade(c, 1 - grain * 0.5f + grain * fine);
        if (!markings) return c;
        // A patch of newer, darker asphalt every few tiles.
        if (valueNoise(u, v, 2, 1, seed + 3) > 0.72f) c = shade(c, 0.82f);
        // Where the tyres run the surface is polished darker.
        for (float lane : {0.3f, 0.7f}) c = shade(c, 1 - 0.12f * std::max(0.0f, 1 - std::fabs(v - lane) / 0.06f));
        bool edge = std::fabs(v - 0.05f) < 0.018f || std::fabs(v - 0.95f) < 0.018f;
        // The dash fills 40% of the tile, 3.2 m of the 8 m it covers along the road.
        bool centre = std::fabs(v - 0.5f) < 0.016f && u < 0.4f;
        // The paint covers between 60% and 85%, varying with the fine noise, so it looks worn.
        if (edge || centre) c = blend(c, Color::rgb8(232, 230, 220), 0.85f - 0.25f * fine);
        return c;
    });
}

} // namespace

std::shared_ptr<Image> asphalt() {
    static auto img = trackSurface(Color::rgb8(78, 80, 84), Color::rgb8(52, 53, 57), 0.22f, 11, true);
    return img;
}

std::shared_ptr<Image> turfTrack() {
    static auto img = trackSurface(Color::rgb8(96, 150, 66), Color::rgb8(70, 112, 52), 0.3f, 23, false);
    return img;
}

std::shared_ptr<Image> dirtTrack() {
    static auto img = trackSurface(Color::rgb8(150, 110, 72), Color::rgb8(112, 80, 52), 0.3f, 37, false);
    return img;
}

std::shared_ptr<Image> kerb() {
    static auto img = paint(64, 8, [](float u, float v) {
        Color c = u < 0.5f ? Color::rgb8(196, 58, 48) : Color::rgb8(226, 224, 216);
        // With 8 rows only the first has its centre below 0.15, so the dark line is one pixel
        // high.
        return shade(c, 0.9f + 0.1f * valueNoise(u, v, 16, 2, 5) - (v < 0.15f ? 0.12f : 0.0f));
    });
    return img;
}

std::shared_ptr<Image> grass() {
    static auto img = paint(128, 128, [](float u, float v) {
        float patches = fbm(u, v, 3, 3, 41);
        float blades = valueNoise(u, v, 64, 64, 43);
        Color c = blend(Color::rgb8(104, 146, 76), Color::rgb8(78, 120, 60), patches * 1.4f - 0.2f);
        // Dry, yellower tufts where the patches run out.
        c = blend(c, Color::rgb8(150, 150, 86), (patches - 0.68f) * 3);
        return shade(c, 0.86f + 0.24f * blades);
    });
    return img;
}

std::shared_ptr<Image> sand() {
    static auto img = paint(128, 128, [](float u, float v) {
        // Twelve whole waves fit the tile and the noise that bends them wraps, so top and bottom
        // edges meet.
        float ripples = 0.5f + 0.5f * std::sin((v * 12 + fbm(u, v, 2, 2, 51) * 2) * 6.2831853f);
        Color c = blend(Color::rgb8(222, 204, 160), Color::rgb8(196, 176, 132), ripples * 0.6f);
        return shade(c, 0.92f + 0.12f * valueNoise(u, v, 64, 64, 53));
    });
    return img;
}

std::shared_ptr<Image> gravel() {
    static auto img = paint(128, 128, [](float u, float v) {
        float stones = valueNoise(u, v, 48, 48, 61);
        float stain = fbm(u, v, 3, 3, 63);
        Color c = blend(Color::rgb8(150, 146, 136), Color::rgb8(108, 104, 98), stain * 1.3f - 0.2f);
        return shade(c, 0.78f + 0.34f * stones);
    });
    return img;
}

std::shared_ptr<Image> soil() {
    static auto img = paint(64, 64, [](float u, float v) {
        // One cell across and four down: the first octave cannot vary along u, which gives the
        // level bands, and the finer octaves break them up.
        float layers = fbm(u, v, 1, 4, 71);
        float stones = valueNoise(u, v, 24, 24, 73);
        Color c = blend(Color::rgb8(132, 100, 70), Color::rgb8(96, 72, 52), layers * 1.3f - 0.15f);
        if (stones > 0.82f) c = blend(c, Color::rgb8(160, 152, 140), 0.7f);
        return c;
    });
    return img;
}

std::shared_ptr<Image> facade() {
    static auto img = paint(64, 128, [](float u, float v) {
        // Two columns and four storeys; cu and cv are then the position inside one window's cell,
        // 0 to 1.
        int col = static_cast<int>(u * 2), storey = static_cast<int>(v * 4);
        float cu = u * 2 - col, cv = v * 4 - storey;
        Color wall = shade(Color::white(), 0.9f + 0.1f * valueNoise(u, v, 16, 32, 81));
        bool window = cu > 0.2f && cu < 0.8f && cv > 0.25f && cv < 0.8f;
        if (!window) return cv > 0.9f ? shade(wall, 0.8f) : wall;
        // Chosen by hash from the column and storey, so the same windows are lit in each repeat of
        // the tile.
        bool lit = mix(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(storey), 83) % 5 == 0;
        // Dark glass that catches the sky towards its top.
        Color glass =
            lit ? Color::rgb8(238, 214, 150) : blend(Color::rgb8(44, 58, 78), Color::rgb8(120, 150, 180), 1 - cv);
        // Takes the outer 0.04 of the opening on each side, plus a thin bar down the middle.
        bool frame = cu < 0.24f || cu > 0.76f || cv < 0.29f || cv > 0.76f || std::fabs(cu - 0.5f) < 0.02f;
        return frame ? Color::rgb8(70, 70, 74) : glass;
    });
    return img;
}

std::shared_ptr<Image> ribbed() {
    static auto img = paint(32, 32, [](float u, float v) {
        // Two full waves across the tile, so the ribs join at its edges.
        float rib = 0.5f + 0.5f * std::cos(u * 2 * 6.2831853f);
        float rust = fbm(u, v, 2, 2, 91);
        return shade(Color::white(), 0.72f + 0.28f * rib - (rust > 0.7f ? 0.1f : 0.0f));
    });
    return img;
}

} // namespace content::ride::textures
