/*
 * Turns numbers into text by way of a string of decimal digits, so rounding and layout work on
 * characters and not on binary fractions. formatNumber breaks a value into Digits; applyFormat
 * then reads the layout, rounds to its decimals and walks the format a second time to write. The
 * default texts skip the layout and choose between plain and exponent form. formatString cuts a
 * composite string into items and hands each to FormatArg::text, which picks one of these paths by
 * the stored type.
 */
#include "engine/core/Format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Assert.hpp"

namespace engine {

namespace {

// A finite number as significant digits: value = 0.d1d2d3... x 10^point, no trailing zeros.
// Zero has no digits.
struct Digits {
    bool negative = false;
    std::string digits;
    // 12.5 is digits 125 with point 2; 0.05 is digit 5 with point -1.
    int point = 0;
};

void trimTrailingZeros(Digits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero has a single form, so the writers can test for it by empty digits.
    if (d.digits.empty()) d.point = 0;
}

Digits digitsOf(long long v) {
    Digits d;
    d.negative = v < 0;
    // Negating as unsigned also covers the lowest long long, whose signed negation would overflow.
    unsigned long long u = d.negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    if (u != 0) d.digits = std::to_string(u);
    // Taken before trimming: 1200 becomes digits 12 with point 4.
    d.point = static_cast<int>(d.digits.size());
    trimTrailingZeros(d);
    return d;
}

// Correctly rounded to `significant` digits, which is what keeps 0.1f from printing as
// 0.100000001 and a float's display from depending on its last binary bits.
Digits digitsOf(double v, int significant) {
    Digits d;
    d.negative = std::signbit(v);
    // Minus zero leaves with its sign set; both writers drop the sign when there are no digits.
    if (v == 0.0) return d;
    char buf[64];
    // The e form puts one digit before the separator, hence significant - 1 after it. 0.46f gives
    // 4.600000e-01, which ends as digits 46 with point 0.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    d.point = exponent + 1;
    trimTrailingZeros(d);
    return d;
}

// Keeps `decimals` digits after the point, halves away from zero.
void roundTo(Digits& d, int decimals) {
    // The number of leading digits that survive: 12.345 to one decimal has point 2, so three stay
    // and the fourth, a 4, decides against rounding up.
    int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The value is below a tenth of the last kept place, so it rounds to zero without looking at a
    // digit.
    if (keep < 0) {
        d.digits.clear();
        trimTrailingZeros(d);
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
        if (i >= 0) ++d.digits[i];
        else {
            // Every kept digit was a 9, or none was kept: 9.96 to one decimal turns 99 into 100
            // with point 2, and 0.5 to no decimals becomes 1 with point 1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    trimTrailingZeros(d);
}

bool isPlaceholder(char c) { return c == '0' || c == '#'; }

// The layout a custom format asks for, read once before the number is written.
struct Layout {
    int intPlaceholders = 0;
    int minIntDigits = 0; // placeholders from the first '0' of the integer part on
    int fracPlaceholders = 0;
    int minFracDigits = 0; // up to and including the last '0' after the point
};

// Calls `visit(kind, char)` for each element of the format: 'p' placeholder, '.' the decimal
// point (the first one only), 'l' a literal character.
template <class Visit>
void walkFormat(std::string_view f, Visit&& visit) {
    bool pointSeen = false;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\'' || c == '"') {
            size_t end = f.find(c, i + 1);
            // An unclosed quote makes the rest of the format literal.
            if (end == std::string_view::npos) end = f.size();
            for (size_t j = i + 1; j < end; ++j) visit('l', f[j]);
            i = end;
        } else if (c == '\\') {
            if (i + 1 < f.size()) visit('l', f[++i]);
        } else if (isPlaceholder(c)) visit('p', c);
        else if (c == '.' && !pointSeen) {
            pointSeen = true;
            visit('.', c);
        } else visit('l', c);
    }
}

Layout readLayout(std::string_view f) {
    Layout l;
    bool fraction = false, zeroSeen = false;
    walkFormat(f, [&](char kind, char c) {
        if (kind == '.') fraction = true;
        if (kind != 'p') return;
        if (fraction) {
            ++l.fracPlaceholders;
            // Assigned, not counted, so a '#' before the last '0' is also always written: "0.#0"
            // needs two decimals.
            if (c == '0') l.minFracDigits = l.fracPlaceholders;
        } else {
            ++l.intPlaceholders;
            zeroSeen = zeroSeen || c == '0';
            if (zeroSeen) ++l.minIntDigits;
        }
    });
    return l;
}

std::string applyFormat(Digits d, std::string_view f) {
    Layout l = readLayout(f);
    // Rounding comes before the texts are cut because a carry can add an integer digit.
    roundTo(d, l.fracPlaceholders);

    std::string intText, fracText;
    // The zeros put back those trimmed from the end of a whole number.
    for (int i = 0; i < d.point; ++i) intText.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
    if (static_cast<int>(intText.size()) < l.minIntDigits) intText.insert(0, l.minIntDigits - intText.size(), '0');
    if (d.point < 0 && !d.digits.empty()) fracText.append(static_cast<size_t>(-d.point), '0');
    for (int i = std::max(d.point, 0); i < static_cast<int>(d.digits.size()); ++i) fracText.push_back(d.digits[i]);
    if (static_cast<int>(fracText.size()) < l.minFracDigits) fracText.append(l.minFracDigits - fracText.size(), '0');

    std::string out;
    // The sign precedes even literal text at the start of the format.
    if (d.negative && !d.digits.empty()) out.push_back('-');
    // Integer digits fill the placeholders from the right; the first placeholder takes any
    // digits the format has no room for.
    const int intLength = static_cast<int>(intText.size());
    int intSeen = 0, fracSeen = 0;
    size_t next = 0;
    bool fraction = false;
    walkFormat(f, [&](char kind, char c) {
        if (kind == 'l') out.push_back(c);
        else if (kind == '.') {
            fraction = true;
            // With no placeholder before the point, the whole integer part goes here: 12.5 with
            // ".0" is "12.5".
            if (l.intPlaceholders == 0) out += intText;
            if (!fracText.empty()) out.push_back('.');
        } else if (!fraction) {
            // How many integer digits must be out once this placeholder is done. 1234 with "##"
            // gives 3, then 4, so the first writes "123" and the second "4". 5 with "###" gives 0,
            // 0, 1.
            int through = std::clamp(intLength - l.intPlaceholders + intSeen + 1, 0, intLength);
            while (static_cast<int>(next) < through) out.push_back(intText[next++]);
            ++intSeen;
        } else {
            // Rounding has cut the fraction to the placeholders at most, so no digit is lost; a
            // spare '#' writes nothing.
            if (fracSeen < static_cast<int>(fracText.size())) out.push_back(fracText[fracSeen]);
            ++fracSeen;
        }
    });
    return out;
}

std::string generalText(double v, int significant) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    Digits d = digitsOf(v, significant);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    int exponent = d.point - 1;
    if (exponent >= significant || exponent <= -5) {
        out.push_back(d.digits[0]);
        // Copies from the second digit on: 12345678 at 7 digits reads "1.234568E+07".
        if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + buf;
    }
    if (d.point <= 0) return out.append("0.").append(static_cast<size_t>(-d.point), '0').append(d.digits);
    for (int i = 0; i < d.point; ++i) out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
    if (static_cast<int>(d.digits.size()) > d.point) out.append(".").append(d.digits, static_cast<size_t>(d.point));
    return out;
}

} // namespace

std::string formatNumber(long long value, std::string_view format) { return applyFormat(digitsOf(value), format); }

std::string formatNumber(float value, std::string_view format) {
    if (!std::isfinite(value)) return floatText(value);
    // Seven digits hide the binary error: 2.675f is stored slightly below 2.675, yet its digits
    // are 2675, so two decimals round up.
    return applyFormat(digitsOf(static_cast<double>(value), 7), format);
}

std::string formatNumber(double value, std::string_view format) {
    if (!std::isfinite(value)) return doubleText(value);
    return applyFormat(digitsOf(value, 15), format);
}

std::string floatText(float value) { return generalText(static_cast<double>(value), 7); }
std::string doubleText(double value) { return generalText(value, 15); }

std::string plainDecimal(long long value) { return std::to_string(value); }

std::string coinText(long long value) {
    std::string digits = std::to_string(value);
    if (value < 1000 || value > 99999999) return digits;
    // Working from the right keeps the positions still to come valid: 1284567 gets a space at 4,
    // then at 1.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), 1, ' ');
    return digits;
}

std::string FormatArg::text(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // A string argument ignores any format given.
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if (format.empty()) {
                if constexpr (std::is_same_v<T, long long>) return plainDecimal(v);
                else if constexpr (std::is_same_v<T, float>) return floatText(v);
                else return doubleText(v);
            } else return formatNumber(v, format);
        },
        value_);
}

std::string formatString(std::string_view f, std::initializer_list<FormatArg> args) {
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        // Doubled braces are tested first, before either can count as an item or a stray.
        if ((c == '{' || c == '}') && i + 1 < f.size() && f[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c != '{') {
            WHEELIE_ASSERT(c != '}', "a lone '}' in a format string: write '}}'");
            out.push_back(c);
            continue;
        }
        size_t close = f.find('}', i);
        WHEELIE_ASSERT(close != std::string_view::npos, "a '{' in a format string is never closed");
        std::string_view item = f.substr(i + 1, close - i - 1);
        // Only the first colon splits, so the number format may hold more of them.
        size_t colon = item.find(':');
        std::string_view index = item.substr(0, colon);
        std::string_view itemFormat = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        size_t n = 0;
        bool digits = !index.empty();
        for (char d : index) {
            if (d < '0' || d > '9') digits = false;
            else n = n * 10 + static_cast<size_t>(d - '0');
        }
        // An empty index or one with a non-digit, as in "{}" or "{x}", also stops the program
        // here.
        WHEELIE_ASSERT(digits && n < args.size(), "a format item names an argument that was not passed");
        out += args.begin()[n].text(itemFormat);
        i = close;
    }
    return out;
}

} // namespace engine
