#pragma once
// Text for the canvas and immediate-mode drawing: TrueType faces rasterised on demand into one
// glyph atlas picture, laid out with alignment, new lines and word wrap, and measured.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Draw2D.hpp"
#include "engine/core/Image.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

class Log;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float size = 14.0f; // em height in the units of the box
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true; // break lines at spaces to fit the box's width
    float lineSpacing = 1.0f;
};

// The faces the game ships in share/wheelie/fonts, else the system's DejaVu (a build tree).
std::string defaultFontFile(bool bold);

struct FontSettings {
    std::string regular = defaultFontFile(false);
    std::string bold = defaultFontFile(true);
    int atlasSize = 1024;
};

// One glyph to draw: where, in the box's units, and its part of the atlas.
struct GlyphQuad {
    Rect rect;
    Rect uv;
};

class Fonts {
public:
    explicit Fonts(Log* log = nullptr, FontSettings settings = {});
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // False when the font files could not be read: text then measures roughly and draws nothing.
    bool ready();
    // White glyphs whose alpha is their coverage; tint them with the quad colour.
    const Image& atlas() const { return atlas_; }

    // Width of the widest line and height of all lines; wrapWidth 0 breaks only at new lines.
    Vector2 measure(std::string_view text, float size, bool bold = false, float wrapWidth = 0.0f);
    float lineHeight(float size, bool bold = false);
    // Lays `text` into `box` (y down) and appends its glyphs; returns the size it took.
    Vector2 layout(std::string_view text, const TextStyle& style, Rect box, std::vector<GlyphQuad>& out);

private:
    struct Face;
    struct Glyph {
        Rect uv;
        float x0 = 0, y0 = 0, w = 0, h = 0; // offset from the pen on the baseline, in raster pixels
        bool empty = true;
    };
    struct Line {
        std::vector<std::uint32_t> codepoints;
        float width = 0;
    };
    void load();
    Face* face(bool bold);
    float advance(Face& f, std::uint32_t cp, std::uint32_t next, float size);
    const Glyph& glyph(Face& f, std::uint32_t cp, int px);
    // The lines stay valid until the next call.
    std::span<const Line> breakLines(std::string_view text, float size, bool bold, float wrapWidth);
    std::vector<Line> linePool_;
    std::vector<std::uint32_t> codepoints_;

    Log* log_;
    FontSettings settings_;
    bool loaded_ = false, ok_ = false;
    std::unique_ptr<Face> regular_, bold_;
    Image atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    // Unscaled advance with kerning by (face, code point, next); kerning lookups are slow.
    std::unordered_map<std::uint64_t, float> advances_;
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::vector<std::uint32_t> decodeUtf8(std::string_view s);
// The same into `out`, reusing its storage.
void decodeUtf8(std::string_view s, std::vector<std::uint32_t>& out);
// Drops the last code point of a UTF-8 string.
void popUtf8(std::string& s);

} // namespace engine
