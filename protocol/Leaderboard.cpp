/*
 * Checks and formats what the leaderboard's two sides exchange: names, board values and the
 * Authorization header. The checks on names and values return the reason for a refusal as text,
 * and an empty string means accepted. nameProblem runs the cheap tests first and then hands the
 * bytes to utf8Problem, which decodes one character at a time and asks invisible about each one
 * beyond ASCII. parseAuthorization reads back what authorization writes. Nothing here keeps state
 * between calls.
 */
#include "protocol/Leaderboard.hpp"

#include <charconv>
#include <cstdio>

namespace net::protocol {

// The match is exact, case included. The pointer leads into the constant Boards table, so it stays
// valid and is not to be freed; null means no such board.
const Board* findBoard(std::string_view statistic) {
    for (const Board& b : Boards)
        if (b.statistic == statistic) return &b;
    return nullptr;
}

namespace {

// Characters that show nothing, or turn the text around them: format characters (bidi
// overrides and isolates, zero-width spaces and joiners, the byte order mark, tags), the fillers
// and variation selectors that draw as nothing. A name holding one can pass for another name.
bool invisible(std::uint32_t cp) {
    struct Range {
        std::uint32_t from, to;
    };
    static constexpr Range ranges[] = {
        {0x00ad, 0x00ad},   {0x034f, 0x034f},   {0x0600, 0x0605},   {0x061c, 0x061c},   {0x06dd, 0x06dd},
        {0x070f, 0x070f},   {0x0890, 0x0891},   {0x08e2, 0x08e2},   {0x115f, 0x1160},   {0x17b4, 0x17b5},
        {0x180b, 0x180f},   {0x200b, 0x200f},   {0x202a, 0x202e},   {0x2060, 0x206f},   {0x3164, 0x3164},
        {0xfe00, 0xfe0f},   {0xfeff, 0xfeff},   {0xffa0, 0xffa0},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd},
        {0x110cd, 0x110cd}, {0x13430, 0x1343f}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff},
    };
    // Both ends of a range belong to it, so a single character is written with the same value
    // twice.
    for (const Range& r : ranges)
        if (cp >= r.from && cp <= r.to) return true;
    return false;
}

// Checks UTF-8 and finds control characters (C0, DEL and C1) in one pass.
std::string utf8Problem(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) return "name holds a control character";
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        // The length is tested before the loop below reads the following bytes, so a sequence cut
        // off at the end of the name is never read past.
        if (len == 0 || i + len > s.size()) return "name is not valid UTF-8";
        // Keeps the payload bits of the first byte: five for a length of 2, four for 3, three for
        // 4. For e2 80 8b that leaves 2, and the loop makes it 0x80 and then 0x200b, a zero-width
        // space.
        std::uint32_t cp = c & (0xff >> (len + 1));
        for (int k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return "name is not valid UTF-8";
            cp = (cp << 6) | (d & 0x3f);
        }
        // Refuses a value spelt in more bytes than it needs, such as e0 80 af for 0x2f, as well as
        // the surrogates, which are no characters by themselves.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
            return "name is not valid UTF-8";
        // C1 controls take two bytes in UTF-8, so they show only after decoding.
        if (cp >= 0x80 && cp <= 0x9f) return "name holds a control character";
        if (cp == 0x2028 || cp == 0x2029) return "name holds a control character";
        if (invisible(cp)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            return std::string("name holds an invisible or text-direction character (") + code + ")";
        }
        i += len;
    }
    return {};
}

} // namespace

std::string nameProblem(std::string_view name) {
    if (name.empty()) return "name is empty";
    // The limit counts bytes: 24 ASCII letters fit, but only 12 letters of two bytes each.
    if (name.size() > MaxNameBytes) return "name is longer than " + std::to_string(MaxNameBytes) + " characters";
    if (std::string p = utf8Problem(name); !p.empty()) return p;
    if (name.front() == ' ' || name.back() == ' ') return "name starts or ends with a space";
    return {};
}

std::string nameTag(std::int64_t account) { return "#" + std::to_string(account); }

std::string valueProblem(const Board& board, std::int64_t value) {
    // Both ends are allowed: 1000000 metres passes for "wheelie", 1000001 does not. `serverKept`
    // is not looked at here, so a caller has to test it separately.
    if (value < 0 || value > board.maxValue)
        return "value " + std::to_string(value) + " is outside 0.." + std::to_string(board.maxValue) + " for board '" +
               std::string(board.statistic) + "'";
    return {};
}

std::string authorization(const Credentials& c) {
    return std::string(AuthScheme) + " " + std::to_string(c.account) + ":" + c.secret;
}

std::optional<Credentials> parseAuthorization(std::string_view header) {
    // The size test comes first so that the index of the space is in range and at least one
    // character follows it.
    if (header.size() <= AuthScheme.size() + 1 || header.substr(0, AuthScheme.size()) != AuthScheme ||
        header[AuthScheme.size()] != ' ')
        return std::nullopt;
    std::string_view rest = header.substr(AuthScheme.size() + 1);
    std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    Credentials c;
    auto [p, ec] = std::from_chars(rest.data(), rest.data() + colon, c.account);
    // The number must fill everything up to the colon, so "42x:" fails, as do an account too large
    // for 64 bits and one of zero or less.
    if (ec != std::errc() || p != rest.data() + colon || c.account <= 0) return std::nullopt;
    c.secret = std::string(rest.substr(colon + 1));
    // Only the first colon splits the text; a further one stays in the secret and fails here.
    if (!wellFormedSecret(c.secret)) return std::nullopt;
    return c;
}

bool wellFormedSecret(std::string_view secret) {
    if (secret.size() != 64) return false;
    for (char ch : secret)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    return true;
}

} // namespace net::protocol
