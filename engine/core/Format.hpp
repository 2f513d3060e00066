#pragma once
// Numbers as the player reads them: custom numeric formats ("#.#", "00", "0.0 ms"),
// composite format strings ("{0:0.0} ms ({1:0.} fps)"), coin text and the default float text.
//
// Custom formats know '0' (a digit that is always written), '#' (a digit written only when it
// means something), one '.', quoted text ('...' or "...") and '\' before a literal character;
// everything else is literal text. The number is first cut to 7 significant digits for a float
// and 15 for a double, then rounded to the format's decimals with halves away from zero, so a
// float prints the digits a player expects (0.46f with "#.#" is ".5", 2.675f with "#.##" is
// "2.68"). The decimal point is left out when no decimals follow it, and a result that rounds
// to zero carries no minus sign.
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

std::string formatNumber(long long value, std::string_view format);
inline std::string formatNumber(int value, std::string_view format) {
    return formatNumber(static_cast<long long>(value), format);
}
std::string formatNumber(float value, std::string_view format);
std::string formatNumber(double value, std::string_view format);

// At most 7 significant digits, no trailing zeros; exponent form ("1E+07", "1E-05") when the
// exponent is 7 or more or -5 or less. NaN and infinities as "NaN", "Infinity", "-Infinity".
std::string floatText(float value);
// The same for a double with 15 significant digits.
std::string doubleText(double value);

// Digits only, no grouping: what composite keys and stored day numbers use.
std::string plainDecimal(long long value);

// Coin balances and prices: one space between groups of three digits from 1 000 to 99 999 999
// ("1 284 567"); below that and from 100 000 000 up, plain digits.
std::string coinText(long long value);

// One argument of a composite format string.
class FormatArg {
public:
    FormatArg(int v) : value_(static_cast<long long>(v)) {}
    FormatArg(long v) : value_(static_cast<long long>(v)) {}
    FormatArg(long long v) : value_(v) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}

    // With an empty format: the default text of the value.
    std::string text(std::string_view format) const;

private:
    std::variant<long long, float, double, std::string> value_;
};

// "{0:0.0} ms ({1:0.} fps)", "{0:00}:{1:00}", "{0}"; "{{" and "}}" write braces.
std::string formatString(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    return formatString(fmt, {FormatArg(args)...});
}

} // namespace engine
