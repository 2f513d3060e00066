// The progress file's text form: floats come back bit for bit, text that JSON cannot carry is
// refused rather than changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "apps/wheelie/ProgressFile.hpp"

namespace wheelie {
namespace {

using engine::StoreEntry;
using engine::ValueKind;

// Copies the bits instead of converting the number, so 0x3f800000 becomes 1.0f and not
// 1065353216.0f.
float fromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(ProgressFile, EveryFloatComesBackBitForBit) {
    // The fixed seed gives the same patterns on every run, so a failure can be repeated.
    std::mt19937 rng(2024);
    std::vector<StoreEntry> entries;
    // Random bit patterns cover every exponent; the fixed ones are the edges.
    std::vector<std::uint32_t> bits = {0x00000000u, 0x80000000u, 0x00000001u, 0x007fffffu, 0x00800000u, 0x7f7fffffu,
                                       0xff7fffffu, 0x3f800000u, 0x3dcccccdu, 0x7f800000u, 0xff800000u};
    for (int i = 0; i < 20000; ++i) bits.push_back(rng());
    for (size_t i = 0; i < bits.size(); ++i) {
        float f = fromBits(bits[i]);
        // Infinities pass this check and stay in the test; only NaN patterns are dropped.
        if (std::isnan(f)) continue;
        // Counting from 1000000 keeps the keys unique and equally long, so their text order is
        // also their numeric order. The comparison below pairs entries by index and relies on the
        // order surviving the round trip.
        entries.push_back({std::string("k").append(std::to_string(1000000 + i)), ValueKind::Float, 0, f, {}});
    }
    std::string json, error;
    ASSERT_TRUE(progressToJson(entries, json, error)) << error;
    std::vector<StoreEntry> back;
    ASSERT_TRUE(progressFromJson(json, back, error)) << error;
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(back[i].kind, ValueKind::Float);
        // Comparing bytes tells -0.0f from 0.0f, which == would call equal.
        ASSERT_EQ(std::memcmp(&back[i].f, &entries[i].f, sizeof(float)), 0)
            << entries[i].key << ": " << entries[i].f << " came back as " << back[i].f;
    }
}

TEST(ProgressFile, TextThatIsNotUtf8IsRefused) {
    std::vector<StoreEntry> entries = {{"myname", ValueKind::String, 0, 0, "bad \xff byte"}};
    // The marker text shows that a refused conversion writes nothing to the output, not even a
    // part.
    std::string json = "untouched", error;
    EXPECT_FALSE(progressToJson(entries, json, error));
    EXPECT_NE(error.find("UTF-8"), std::string::npos) << error;
    EXPECT_EQ(json, "untouched");
}

TEST(ProgressFile, ABadFileLeavesTheResultUntouched) {
    std::vector<StoreEntry> entries = {{"keep", ValueKind::Int, 1, 0, {}}};
    std::string error;
    // Key a is valid and b is not, so a reader that stored entries as it went would fail the
    // checks below.
    EXPECT_FALSE(progressFromJson(R"({"format":"wheelie-progress","version":1,"keys":{"a":{"int":1},"b":{"int":"x"}}})",
                                  entries, error));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "keep");
    EXPECT_NE(error.find("\"b\""), std::string::npos) << error;
}

// A value nested far deeper than any progress file, or one too large to read in a message, is
// refused in one short line instead of being written out whole (which ran off the stack).
TEST(ProgressFile, DeepOrHugeValuesAreRefusedShortly) {
    const std::string head = R"({"format":"wheelie-progress","version":1,"keys":{"a":{"int":)";
    const std::string deep = head + std::string(100000, '[') + std::string(100000, ']') + "}}}";
    const std::string wide = head + "\"" + std::string(1 << 20, 'x') + "\"}}}";
    const std::string deepTop = R"({"format":"wheelie-progress","version":)" + std::string(100000, '[') +
                                std::string(100000, ']') + R"(,"keys":{}})";
    for (const std::string* text : {&deep, &wide, &deepTop}) {
        std::vector<StoreEntry> entries;
        std::string error;
        EXPECT_FALSE(progressFromJson(*text, entries, error));
        EXPECT_FALSE(error.empty());
        EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
        EXPECT_TRUE(entries.empty());
    }
}

} // namespace
} // namespace wheelie
