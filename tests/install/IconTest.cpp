// The icon as the desktop shows it at its fixed sizes, read back from the PNGs the build
// rendered from the SVG: the tile's corners clear, the sunset, the dark tyres and the ground where
// the SVG has them, and edges that are smoothed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

struct Png {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    Rgba get(int x, int y) const {
        const unsigned char* p = pixels.get() + 4 * (static_cast<size_t>(y) * width + x);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

Png load(int size) {
    const std::string path = std::string(WHEELIE_ICON_DIR) + "/" + std::to_string(size) + "x" + std::to_string(size) +
                             "/org.wheelie.Wheelie.png";
    Png png;
    int channels = 0;
    png.pixels.reset(stbi_load(path.c_str(), &png.width, &png.height, &channels, 4));
    EXPECT_NE(png.pixels, nullptr) << path << ": " << stbi_failure_reason();
    return png;
}

// A point of the SVG's 128-unit box, read off the picture.
Rgba at(const Png& img, float x, float y) {
    return img.get(static_cast<int>(x / 128 * img.width), static_cast<int>(y / 128 * img.height));
}

bool near(Rgba c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.06f && std::abs(c.g - g) < 0.06f && std::abs(c.b - b) < 0.06f && c.a > 0.95f;
}

} // namespace

TEST(Icon, EverySizeDrawsTheSameSceneOnAClearTile) {
    for (int n : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(n);
        const Png img = load(n);
        ASSERT_NE(img.pixels, nullptr);
        ASSERT_EQ(img.width, n);
        ASSERT_EQ(img.height, n);
        EXPECT_EQ(img.get(0, 0).a, 0.0f) << "the rounded corner is see-through";
        EXPECT_EQ(img.get(n - 1, n - 1).a, 0.0f);
        EXPECT_TRUE(near(at(img, 100, 30), 0x1d / 255.0f, 0x2b / 255.0f, 0x3a / 255.0f)) << "night sky";
        EXPECT_TRUE(near(at(img, 84, 36), 0xf2 / 255.0f, 0x8c / 255.0f, 0x28 / 255.0f)) << "the sunset disc";
        EXPECT_TRUE(near(at(img, 110, 116), 0x2f / 255.0f, 0x3e / 255.0f, 0x4d / 255.0f)) << "the ground";
        if (n >= 64) {
            // The rear tyre, on the ring 15 units round the axle it tilts about.
            EXPECT_TRUE(near(at(img, 38, 88 + 15), 0x0d / 255.0f, 0x11 / 255.0f, 0x16 / 255.0f)) << "rear tyre";
        }
    }
}

TEST(Icon, EdgesAreSmoothedNotStepped) {
    const Png img = load(32);
    ASSERT_NE(img.pixels, nullptr);
    std::set<int> alphas;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) alphas.insert(static_cast<int>(img.get(x, y).a * 255 + 0.5f));
    EXPECT_GT(alphas.size(), 4u) << "the tile's rounded corners fade out over part-covered pixels";
}
