// Every way the game turns a number into text, as one table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"

namespace engine {
namespace {

// Checks number-to-text conversion by comparing finished strings with exact expected ones. The
// first test fills an array of rows, each holding a label, the text a call returned and the text
// wanted, then walks it with one comparison per row. The second test covers format strings that
// cannot be filled, where the process must end with a message rather than return text. The two
// tests share no state and can run in either order.
struct Case {
    // Printed only when the row fails. The loop reports no position in the table, so a label that
    // is distinct and shows the input is what leads back to the row.
    const char* what;
    // Filled while the array is being built, so the conversion has already run by the time the
    // loop reads it.
    std::string got;
    // A std::string as well, so the comparison is by content, not by pointer.
    std::string want;
};

// All conversions run before the first comparison. A format string here that stops the program
// would therefore end the test with no row reported, which is why the broken ones have a test of
// their own.
TEST(Format, Table) {
    // Two rounding rules meet in this table: roundToInt(2.5f) gives 2, the even neighbour, while
    // formatNumber(2.5f, "#") gives 3, away from zero. Patterns round the short decimal form, not
    // the stored binary value: 2.675f is held as about 2.67499995, yet "#.##" must give 2.68. A
    // value that rounds to zero loses its sign too, so -0.01f under "#.#" is empty. Digits fill
    // placeholders from the right and the leftmost takes the surplus, so 1234 under "#-#" is
    // 123-4.
    const Case cases[] = {
        // Rounding to the nearest integer, halves to the even neighbour.
        {"roundToInt(2.5)", std::to_string(math::roundToInt(2.5f)), "2"},
        {"roundToInt(3.5)", std::to_string(math::roundToInt(3.5f)), "4"},
        {"roundToInt(-2.5)", std::to_string(math::roundToInt(-2.5f)), "-2"},
        {"roundToInt(0.5)", std::to_string(math::roundToInt(0.5f)), "0"},
        {"roundToInt(1.5)", std::to_string(math::roundToInt(1.5f)), "2"},
        {"roundToInt(2.51)", std::to_string(math::roundToInt(2.51f)), "3"},
        {"roundToInt(-0.4)", std::to_string(math::roundToInt(-0.4f)), "0"},

        // "#": a whole number, nothing at all for zero.
        {"0 #", formatNumber(0, "#"), ""},
        {"0f #", formatNumber(0.0f, "#"), ""},
        {"0.4f #", formatNumber(0.4f, "#"), ""},
        {"7 #", formatNumber(7, "#"), "7"},
        {"1234.6f #", formatNumber(1234.6f, "#"), "1235"},
        {"-3.2f #", formatNumber(-3.2f, "#"), "-3"},
        {"2.5f #", formatNumber(2.5f, "#"), "3"},

        // "#.#", "#.##", "#.###": up to that many decimals, no leading zero, no trailing zeros.
        {"0.46f #.#", formatNumber(0.46f, "#.#"), ".5"},
        {"2.0f #.#", formatNumber(2.0f, "#.#"), "2"},
        {"0f #.#", formatNumber(0.0f, "#.#"), ""},
        {"0.04f #.#", formatNumber(0.04f, "#.#"), ""},
        {"12.34f #.#", formatNumber(12.34f, "#.#"), "12.3"},
        {"9.96f #.#", formatNumber(9.96f, "#.#"), "10"},
        {"1.05f #.##", formatNumber(1.05f, "#.##"), "1.05"},
        {"1.999f #.##", formatNumber(1.999f, "#.##"), "2"},
        {"2.675f #.##", formatNumber(2.675f, "#.##"), "2.68"},
        {"0.1f #.##", formatNumber(0.1f, "#.##"), ".1"},
        {"0.0625f #.###", formatNumber(0.0625f, "#.###"), ".063"},
        {"123.4567f #.###", formatNumber(123.4567f, "#.###"), "123.457"},
        {"-0.25f #.#", formatNumber(-0.25f, "#.#"), "-.3"},
        {"-0.01f #.#", formatNumber(-0.01f, "#.#"), ""},
        {"0.46 double #.#", formatNumber(0.46, "#.#"), ".5"},

        // Custom formats with '0', literals and quoting.
        {"5 00", formatNumber(5, "00"), "05"},
        {"123 00", formatNumber(123, "00"), "123"},
        {"0 0", formatNumber(0, "0"), "0"},
        {"16.666f 0.0", formatNumber(16.666f, "0.0"), "16.7"},
        {"0.25f 0.00", formatNumber(0.25f, "0.00"), "0.25"},
        {"3f 0.00", formatNumber(3.0f, "0.00"), "3.00"},
        {"59.6f 0.", formatNumber(59.6f, "0."), "60"},
        {"1.5f 0.0#", formatNumber(1.5f, "0.0#"), "1.5"},
        {"1.256f 0.0#", formatNumber(1.256f, "0.0#"), "1.26"},
        {"42 # m", formatNumber(42, "# m"), "42 m"},
        {"7 'x#'0", formatNumber(7, "'x#'0"), "x#7"},
        {"7 \\#0", formatNumber(7, "\\#0"), "#7"},
        {"1234 #-#", formatNumber(1234, "#-#"), "123-4"},
        {"-1234567 0", formatNumber(-1234567, "0"), "-1234567"},

        // Composite format strings.
        {"ms fps", format("{0:0.0} ms ({1:0.} fps)", 16.66f, 60.02f), "16.7 ms (60 fps)"},
        {"clock", format("{0:00}:{1:00}", 3, 7), "03:07"},
        {"clock long", format("{0:00}:{1:00}", 125, 59), "125:59"},
        {"plain", format("{0} coins, {1}", 250, "well done"), "250 coins, well done"},
        {"plain float", format("{0} m", 12.5f), "12.5 m"},
        {"reuse and order", format("{1}{0}{1}", "a", "b"), "bab"},
        {"braces", format("{{{0}}}", 1), "{1}"},
        {"no items", format("nothing to fill"), "nothing to fill"},

        // Coin text.
        {"coins 0", coinText(0), "0"},
        {"coins 999", coinText(999), "999"},
        {"coins 1000", coinText(1000), "1 000"},
        {"coins 1284567", coinText(1284567), "1 284 567"},
        {"coins 12345678", coinText(12345678), "12 345 678"}, // eight digits are grouped too
        {"coins 99999999", coinText(99999999), "99 999 999"},
        {"coins 100000000", coinText(100000000), "100000000"},
        {"coins 4000000", coinText(4000000), "4 000 000"},
        {"coins -5", coinText(-5), "-5"},
        {"coins -5000", coinText(-5000), "-5000"}, // below 1 000, so no spaces

        // Plain decimal.
        {"plain 0", plainDecimal(0), "0"},
        {"plain 1284567", plainDecimal(1284567), "1284567"},
        {"plain -42", plainDecimal(-42), "-42"},

        // Default float text: at most 7 significant digits, no trailing zeros.
        {"float 0", floatText(0.0f), "0"},
        {"float 1", floatText(1.0f), "1"},
        {"float 0.1", floatText(0.1f), "0.1"},
        {"float 1/3", floatText(1.0f / 3.0f), "0.3333333"},
        {"float 2/3", floatText(2.0f / 3.0f), "0.6666667"},
        {"float 666", floatText(666.0f), "666"},
        {"float 0.3683", floatText(0.3683f), "0.3683"},
        {"float 1234567.8", floatText(1234567.8f), "1234568"},
        {"float -12.25", floatText(-12.25f), "-12.25"},
        {"float 1e7", floatText(1.0e7f), "1E+07"},
        {"float 12345678", floatText(12345678.0f), "1.234568E+07"},
        {"float 0.0001", floatText(0.0001f), "0.0001"},
        {"float 0.00001", floatText(0.00001f), "1E-05"},
        {"float nan", floatText(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {"float inf", floatText(std::numeric_limits<float>::infinity()), "Infinity"},
        {"float -inf", floatText(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {"double 0.1", doubleText(0.1), "0.1"},
        {"double 1/3", doubleText(1.0 / 3.0), "0.333333333333333"},
    };
    // EXPECT_EQ does not end the test on a mismatch, so one run lists all the rows that differ.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// A broken format string is the programmer's mistake and stops the program in every build type,
// the tests' Release build included, instead of putting half a sentence on the HUD.
TEST(Format, BrokenFormatStringsStopTheProgram) {
    // Items count from 0, so one argument fills only {0} and {1} is out of range. EXPECT_DEATH
    // runs the call in a child process and matches the text against its stderr, so the lines below
    // still run.
    EXPECT_DEATH(format("{1} coins", 250), "a format item names an argument that was not passed");
    // An item that is not a number gets the same message as an index out of range.
    EXPECT_DEATH(format("{x}", 1), "a format item names an argument that was not passed");
    // The string ends inside the item, so the argument being present does not help.
    EXPECT_DEATH(format("{0", 1), "never closed");
    // A literal brace has to be doubled, as in the table's "{{{0}}}" row, which gives {1}.
    EXPECT_DEATH(format("50}", 1), "a lone '}'");
}

} // namespace
} // namespace engine
