/*
 * Checks how Fonts measures, wraps, places and rasterises text, and how UTF-8 is decoded. Most
 * tests share one Fonts object from fonts(), so glyphs and warnings from one test can still be
 * there in the next. The missing-font test therefore builds its own Log and Fonts, which lets it
 * count warnings from zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/ui/Font.hpp"

using namespace engine;

namespace {

Fonts& fonts() {
    // The log is declared before the fonts that get its address. Statics are destroyed in reverse
    // order, so it outlives them.
    static Log log;
    static Fonts f(&log);
    return f;
}

// The bounding box of laid-out glyphs.
Rect bounds(const std::vector<GlyphQuad>& g) {
    // The limits start inside out so that the first glyph replaces all four. An empty list would
    // leave a width of -2e9, so the caller asserts the glyph count first.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& q : g) {
        x0 = std::min(x0, q.rect.x);
        y0 = std::min(y0, q.rect.y);
        x1 = std::max(x1, q.rect.x + q.rect.width);
        y1 = std::max(y1, q.rect.y + q.rect.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

TEST(Text, TheDejaVuFontsLoad) { ASSERT_TRUE(fonts().ready()); }

TEST(Text, MeasuresWidthAndLines) {
    Fonts& f = fonts();
    Vector2 hello = f.measure("Hello", 20);
    // Five letters at size 20 must average between 0.4 and 1 em, a loose range that does not
    // depend on exact font metrics.
    EXPECT_GT(hello.x, 20 * 2);
    EXPECT_LT(hello.x, 20 * 5);
    EXPECT_FLOAT_EQ(hello.y, f.lineHeight(20));
    EXPECT_GT(f.lineHeight(20), 20.0f); // ascent + descent of DejaVu is above one em

    // Two lines: the widest line and twice the height.
    Vector2 two = f.measure("Hello\nWorld wide", 20);
    EXPECT_FLOAT_EQ(two.y, 2 * f.lineHeight(20));
    EXPECT_FLOAT_EQ(two.x, f.measure("World wide", 20).x);

    // Width grows with the size and the length; bold is wider.
    EXPECT_NEAR(f.measure("Hello", 40).x, 2 * hello.x, 0.5f);
    EXPECT_NEAR(f.measure("HelloHello", 20).x, 2 * hello.x, 1.0f);
    EXPECT_GT(f.measure("Hello", 20, true).x, hello.x);
    EXPECT_GT(f.measure("WWW", 20).x, f.measure("iii", 20).x);
    EXPECT_EQ(f.measure("", 20).x, 0);
}

TEST(Text, WrapsAtSpacesToFitAWidth) {
    Fonts& f = fonts();
    float word = f.measure("wheelie", 20).x;
    // One and a half words leave room for one word but not for two, so three words need three
    // lines.
    Vector2 wrapped = f.measure("wheelie wheelie wheelie", 20, false, word * 1.5f);
    EXPECT_FLOAT_EQ(wrapped.y, 3 * f.lineHeight(20));
    // The width is that of the bare word, so the space at the break is not counted.
    EXPECT_NEAR(wrapped.x, word, 0.01f);
    // A word longer than the width stays whole on its own line.
    EXPECT_FLOAT_EQ(f.measure("wheelie", 20, false, 5).y, f.lineHeight(20));
}

struct AlignCase {
    TextAnchor anchor;
    int col, row; // 0 start, 1 centre, 2 end
};

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesTheGlyphsInTheBox) {
    Fonts& f = fonts();
    Rect box{100, 50, 400, 200};
    std::vector<GlyphQuad> g;
    TextStyle st;
    st.size = 24;
    st.alignment = GetParam().anchor;
    Vector2 size = f.layout("Mmm", st, box, g);
    ASSERT_EQ(g.size(), 3u);
    Rect b = bounds(g);
    // The expected corner comes from the measured text size. For the centre column it is 100 +
    // (400 - width) / 2, and the right column ends at 500.
    float expectX = GetParam().col == 0   ? box.x
                    : GetParam().col == 1 ? box.x + (box.width - size.x) / 2
                                          : box.x + box.width - size.x;
    // The ink of a letter may start a little after its pen position, hence the 4 pixels of
    // tolerance.
    EXPECT_NEAR(b.x, expectX, 4.0f);
    float lineTop = GetParam().row == 0   ? box.y
                    : GetParam().row == 1 ? box.y + (box.height - size.y) / 2
                                          : box.y + box.height - size.y;
    // Letters do not fill the line height, so the glyphs only have to lie within the line, give or
    // take a pixel.
    EXPECT_GE(b.y, lineTop - 1);
    EXPECT_LE(b.y + b.height, lineTop + size.y + 1);
    for (auto& q : g) {
        EXPECT_GT(q.uv.width, 0);
        EXPECT_LE(q.uv.x + q.uv.width, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{TextAnchor::LowerRight, 2, 2},
                                           AlignCase{TextAnchor::UpperCenter, 1, 0},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 1}));

TEST(Text, NewLinesStackLinesDownward) {
    Fonts& f = fonts();
    std::vector<GlyphQuad> g;
    TextStyle st;
    st.size = 20;
    f.layout("A\nA", st, {0, 0, 300, 300}, g);
    ASSERT_EQ(g.size(), 2u);
    // The same letter on both lines cancels out its own offset, leaving just the line step.
    EXPECT_NEAR(g[1].rect.y - g[0].rect.y, f.lineHeight(20), 1.0f);
    EXPECT_NEAR(g[1].rect.x, g[0].rect.x, 0.01f);
}

TEST(Text, GlyphsAreRasterisedIntoTheAtlas) {
    Fonts& f = fonts();
    std::vector<GlyphQuad> g;
    f.layout("#", {}, {0, 0, 100, 100}, g);
    ASSERT_EQ(g.size(), 1u);
    const Image& a = f.atlas();
    int covered = 0;
    // The uv rectangle holds fractions of the atlas, so multiplying by the atlas size gives the
    // glyph's pixel cell.
    int x0 = static_cast<int>(g[0].uv.x * a.width), y0 = static_cast<int>(g[0].uv.y * a.height);
    int w = static_cast<int>(g[0].uv.width * a.width), h = static_cast<int>(g[0].uv.height * a.height);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) covered += a.get(x, y).a > 0.5f;
    // More than a fifth of the cell must be over half opaque, which an empty cell would fail.
    EXPECT_GT(covered, w * h / 5);
    EXPECT_GT(a.version, 0u);
}

TEST(Text, MissingFontMeasuresRoughlyAndLogsOnce) {
    Log log;
    log.setEcho(false);
    FontSettings s;
    s.regular = "/nonexistent/font.ttf";
    s.bold = "/nonexistent/bold.ttf";
    Fonts f(&log, s);
    EXPECT_FALSE(f.ready());
    EXPECT_GT(f.measure("abc", 20).x, 0);
    std::vector<GlyphQuad> g;
    f.layout("abc", {}, {0, 0, 100, 100}, g);
    EXPECT_TRUE(g.empty());
    EXPECT_EQ(log.count(LogLevel::Warning), 2); // once per face, not per call
}

TEST(Text, Utf8Decoding) {
    // The three characters take one, two and three bytes.
    EXPECT_EQ(decodeUtf8("aä€"), (std::vector<std::uint32_t>{'a', 0xE4, 0x20AC}));
    // The byte 0xFF never occurs in UTF-8, and 0xC3 below starts a two-byte sequence that is cut
    // short. Both become the replacement character U+FFFD.
    EXPECT_EQ(decodeUtf8("\xff"), std::vector<std::uint32_t>{0xFFFD});
    EXPECT_EQ(decodeUtf8("\xc3"), std::vector<std::uint32_t>{0xFFFD});
    std::string s = "ä€";
    // The whole three-byte euro sign goes, not just its last byte.
    popUtf8(s);
    EXPECT_EQ(s, "ä");
}
