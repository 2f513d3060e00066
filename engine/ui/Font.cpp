/*
 * Turns UTF-8 text into measured lines and textured quads. measure() and layout() both go through
 * breakLines(), which decodes the text and adds up cached advances; layout() then asks glyph() for
 * each code point, which rasterises it into the shared atlas on first use. Font files are read on
 * the first call that needs a face, not at construction. The line pool, both caches and the atlas
 * cursor change during calls that look like plain queries, so one Fonts object must not be used
 * from two threads at once. The define has to stand before the stb include, and in one source file
 * only, or the stb functions are defined twice.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/ui/Font.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/DataPath.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// One loaded font file. stb keeps a pointer into data instead of copying it, so the bytes must
// stay unchanged for as long as info is used.
struct Fonts::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, gap = 0;
    int id = 0;
    std::unordered_map<std::uint32_t, int> index;

    // Index 0, the font's missing-character glyph, is cached like any other, so an unsupported
    // code point is searched for once.
    int glyphIndex(std::uint32_t cp) {
        auto it = index.find(cp);
        if (it != index.end()) return it->second;
        int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        index.emplace(cp, g);
        return g;
    }
    float unitsPerEm = 0;
    // Font units to pixels, valid once load() has set unitsPerEm. With 2048 units per em, size 16
    // turns an advance of 1024 into 8 pixels.
    float scale(float size) const { return size / unitsPerEm; }
};

std::vector<std::uint32_t> decodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    decodeUtf8(s, out);
    return out;
}

void decodeUtf8(std::string_view s, std::vector<std::uint32_t>& out) {
    out.clear();
    // Each pass of the loop consumes at least one byte and adds one code point, so this is enough
    // room for the whole text.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Number of continuation bytes promised by the lead byte's high bits; -1 for a stray
        // continuation byte or a lead of 0xF8 and up.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three followers. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        std::uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool bad = false;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Only the lead byte is skipped, so a valid character after a broken sequence survives: E2
        // 82 41 gives U+FFFD twice, then 'A'.
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
}

// Removes continuation bytes from the end until a lead or ASCII byte has gone too. An empty string
// stays empty.
void popUtf8(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Both paths are looked up once, on the first call, and kept for the rest of the run.
std::string defaultFontFile(bool bold) {
    static const std::string regular =
        findDataFile("fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    static const std::string boldFile =
        findDataFile("fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return bold ? boldFile : regular;
}

Fonts::Fonts(Log* log, FontSettings settings) : log_(log), settings_(std::move(settings)) {}
// Defined here because destroying the unique_ptr members needs the complete Face, which the header
// only declares.
Fonts::~Fonts() = default;

static bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !out.empty();
}

void Fonts::load() {
    if (loaded_) return;
    // Set before the files are tried, so a font that fails is neither read nor reported again on
    // later calls.
    loaded_ = true;
    auto open = [&](const std::string& path, int id) -> std::unique_ptr<Face> {
        auto f = std::make_unique<Face>();
        f->id = id;
        if (!readFile(path, f->data) ||
            !stbtt_InitFont(&f->info, f->data.data(), stbtt_GetFontOffsetForIndex(f->data.data(), 0))) {
            if (log_) log_->warning("cannot read the font " + path + "; text will not be drawn");
            return nullptr;
        }
        stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->gap);
        // stb's em scale is size / unitsPerEm; kept as a number so layout does not ask again.
        f->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&f->info, 1.0f);
        return f;
    };
    regular_ = open(settings_.regular, 0);
    bold_ = open(settings_.bold, 1);
    // Only the regular face decides; without a bold one, face() falls back to regular.
    ok_ = regular_ != nullptr;
    int n = std::max(64, settings_.atlasSize);
    // White with zero alpha: glyph() writes coverage into alpha alone, and the quad's colour does
    // the tinting.
    atlas_ = Image(n, n, Color(1, 1, 1, 0));
}

bool Fonts::ready() {
    load();
    return ok_;
}

// Null when the regular face is missing and no bold one can stand in. The caches key on the id of
// the face returned, so bold text that fell back shares the regular entries.
Fonts::Face* Fonts::face(bool bold) {
    load();
    if (bold && bold_) return bold_.get();
    return regular_.get();
}

float Fonts::lineHeight(float size, bool bold) {
    Face* f = face(bold);
    if (!f) return size * 1.2f;
    // Descent is negative below the baseline, so subtracting it adds height: 800, -200 and 100 in
    // a 1000-unit em give 22 at size 20.
    return (f->ascent - f->descent + f->gap) * f->scale(size);
}

// The pen's step after cp, with kerning towards next; a next of 0 means the line ends and skips
// kerning. Values are cached in font units, so one entry serves all sizes. The face takes the
// key's top bit, so ids must stay 0 or 1.
float Fonts::advance(Face& f, std::uint32_t cp, std::uint32_t next, float size) {
    // Code points above 21 bits do not exist; the key packs face, code point and the next one.
    std::uint64_t key = (static_cast<std::uint64_t>(f.id) << 63) | (static_cast<std::uint64_t>(cp & 0x1FFFFF) << 21) |
                        (next & 0x1FFFFF);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second * f.scale(size);
    int g = f.glyphIndex(cp);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, g, &adv, &lsb);
    float a = static_cast<float>(adv);
    if (next) a += static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, g, f.glyphIndex(next)));
    advances_.emplace(key, a);
    return a * f.scale(size);
}

// Returns the cached glyph for a whole pixel size, rasterising it first if needed. Use the
// reference before the next call: a full atlas clears the map it points into.
const Fonts::Glyph& Fonts::glyph(Face& f, std::uint32_t cp, int px) {
    std::uint64_t key = (static_cast<std::uint64_t>(f.id) << 56) | (static_cast<std::uint64_t>(px) << 32) | cp;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    Glyph out;
    int g = f.glyphIndex(cp);
    float sc = f.scale(static_cast<float>(px));
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&f.info, g, sc, sc, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A glyph without ink, such as a space, or one too big for the atlas is stored as empty, so it
    // is not tried again; its advance still moves the pen.
    if (w > 0 && h > 0 && w + 2 < atlas_.width && h + 2 < atlas_.height) {
        // Glyphs fill shelves from left to right, and a new shelf starts below the tallest glyph
        // of the last. The extra pixel keeps neighbours from bleeding into each other when
        // sampled.
        if (shelfX_ + w + 1 > atlas_.width) {
            shelfX_ = 0;
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (shelfY_ + h + 1 > atlas_.height) {
            // Full: start over. Sizes in use come back on the next draws; rare enough to pay for.
            if (log_) log_->warningOnce("font-atlas", "glyph atlas full; rebuilding it");
            glyphs_.clear();
            std::fill(atlas_.rgba.begin(), atlas_.rgba.end(), 0);
            for (size_t i = 0; i < atlas_.rgba.size(); i += 4)
                atlas_.rgba[i] = atlas_.rgba[i + 1] = atlas_.rgba[i + 2] = 255;
            shelfX_ = shelfY_ = shelfH_ = 0;
        }
        std::vector<unsigned char> bmp(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&f.info, bmp.data(), w, h, w, sc, sc, g);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                atlas_.rgba[(static_cast<size_t>(shelfY_ + y) * atlas_.width + shelfX_ + x) * 4 + 3] = bmp[y * w + x];
        float iw = 1.0f / atlas_.width, ih = 1.0f / atlas_.height;
        out.uv = {shelfX_ * iw, shelfY_ * ih, w * iw, h * ih};
        out.x0 = static_cast<float>(x0);
        out.y0 = static_cast<float>(y0);
        out.w = static_cast<float>(w);
        out.h = static_cast<float>(h);
        out.empty = false;
        shelfX_ += w + 1;
        shelfH_ = std::max(shelfH_, h);
        atlas_.touch();
    }
    return glyphs_.emplace(key, out).first->second;
}

// Greedy wrapping: breaks at each newline and, when wrapWidth is above 0, at the last space before
// the overflow. A word with no space before it on its line runs over the width instead of being
// split.
std::span<const Fonts::Line> Fonts::breakLines(std::string_view text, float size, bool bold, float wrapWidth) {
    // Texts are laid out every frame: the buffers are kept and reused, so drawing allocates nothing.
    size_t count = 0;
    auto newLine = [&] {
        // The pool only grows, so count, not its size, says how many lines are current. Growing
        // may move the lines, hence access by index.
        if (count == linePool_.size()) linePool_.emplace_back();
        linePool_[count].codepoints.clear();
        linePool_[count].width = 0;
        ++count;
    };
    newLine();
    Face* f = face(bold);
    auto adv = [&](std::uint32_t cp, std::uint32_t next) { return f ? advance(*f, cp, next, size) : size * 0.55f; };
    std::vector<std::uint32_t>& cps = codepoints_;
    decodeUtf8(text, cps);
    size_t lineStart = 0; // index in cps of the current line's first code point
    size_t lastSpace = SIZE_MAX;
    // Adds the width up afresh instead of taking the running one, because the last code point must
    // not be kerned towards a character that went to the next line.
    auto finish = [&](size_t end) {
        Line& l = linePool_[count - 1];
        l.codepoints.assign(cps.begin() + static_cast<long>(lineStart), cps.begin() + static_cast<long>(end));
        l.width = 0;
        for (size_t k = 0; k < l.codepoints.size(); ++k)
            l.width += adv(l.codepoints[k], k + 1 < l.codepoints.size() ? l.codepoints[k + 1] : 0);
    };
    float width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        std::uint32_t cp = cps[i];
        if (cp == '\r') continue;
        if (cp == '\n') {
            finish(i);
            newLine();
            lineStart = i + 1;
            lastSpace = SIZE_MAX;
            width = 0;
            continue;
        }
        float a = adv(cp, i + 1 < cps.size() ? cps[i + 1] : 0);
        // At 10 per character and a width of 50, "abc def" overflows at 'e': the line ends as
        // "abc", and the next starts at 'd' with a width of 20. A space never causes the break
        // itself.
        if (wrapWidth > 0 && width + a > wrapWidth && cp != ' ' && lastSpace != SIZE_MAX && lastSpace >= lineStart) {
            // Break at the last space; the space itself is dropped.
            finish(lastSpace);
            newLine();
            lineStart = lastSpace + 1;
            lastSpace = SIZE_MAX;
            width = 0;
            for (size_t k = lineStart; k <= i; ++k) width += adv(cps[k], k + 1 < cps.size() ? cps[k + 1] : 0);
            continue;
        }
        if (cp == ' ') lastSpace = i;
        width += a;
    }
    // Runs even when nothing is left, so text ending in a newline gets an empty last line that
    // counts towards the height.
    finish(cps.size());
    std::span<Line> lines(linePool_.data(), count);
    for (auto& l : lines) std::erase(l.codepoints, static_cast<std::uint32_t>('\r'));
    return lines;
}

// The height uses the plain line height; layout() also applies the style's lineSpacing, so the two
// differ when that is not 1.
Vector2 Fonts::measure(std::string_view text, float size, bool bold, float wrapWidth) {
    if (text.empty() || size <= 0) return {0, 0};
    auto lines = breakLines(text, size, bold, wrapWidth);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return {w, lineHeight(size, bold) * static_cast<float>(lines.size())};
}

Vector2 Fonts::layout(std::string_view text, const TextStyle& style, Rect box, std::vector<GlyphQuad>& out) {
    if (text.empty() || style.size <= 0) return {0, 0};
    auto lines = breakLines(text, style.size, style.bold, style.wrap ? box.width : 0.0f);
    float lh = lineHeight(style.size, style.bold) * style.lineSpacing;
    float total = lh * static_cast<float>(lines.size());
    int a = static_cast<int>(style.alignment);
    // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, so column 2 and
    // row 1.
    int col = a % 3, row = a / 3;
    float top = row == 0 ? box.y : row == 1 ? box.y + (box.height - total) * 0.5f : box.y + box.height - total;
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);

    Face* f = face(style.bold);
    // Without a face the estimated size is still returned, but no quads are added.
    if (!f) return {widest, total};
    // Rasterised at a whole pixel size and scaled the rest of the way, so sizes share glyphs.
    int px = std::clamp(static_cast<int>(std::lround(style.size)), 1, 256);
    // Makes up for the rounding and the cap: size 512 is rasterised at 256 and drawn with k = 2.
    float k = style.size / static_cast<float>(px);
    float ascent = f->ascent * f->scale(style.size);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - l.width) * 0.5f : box.x + box.width - l.width;
        float baseline = std::round(top + lh * static_cast<float>(li) + ascent);
        for (size_t i = 0; i < l.codepoints.size(); ++i) {
            std::uint32_t cp = l.codepoints[i];
            const Glyph& g = glyph(*f, cp, px);
            // Only the drawn position is rounded; x keeps its fraction, so rounding errors do not
            // pile up along the line.
            if (!g.empty) out.push_back({{std::round(x) + g.x0 * k, baseline + g.y0 * k, g.w * k, g.h * k}, g.uv});
            x += advance(*f, cp, i + 1 < l.codepoints.size() ? l.codepoints[i + 1] : 0, style.size);
        }
    }
    return {widest, total};
}

} // namespace engine
