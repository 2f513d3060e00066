#pragma once
// Counters kept in the store (coins, experience) are 32-bit. Payouts add into them at the
// largest value instead of wrapping negative, which would also be undefined behaviour.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// a + b, held to the int range.
constexpr int addSaturating(int a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // b alone may be far outside the range; clamp it first so the sum cannot overflow.
    if (b > hi - lo) b = hi - lo;
    if (b < lo - hi) b = lo - hi;
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(sum > hi ? hi : sum < lo ? lo : sum);
}

// a * b, held to the int range.
constexpr int mulSaturating(int a, int b) {
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(p > hi ? hi : p < lo ? lo : p);
}

// A stored float as a figure to compute with: a file may hold NaN or an infinity, which no
// figure of the game is; those count as 0.
inline float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

// The nearest whole number to v (halves to even, as every payout rounds), held to the int range;
// NaN is 0. Converting a float past the range is undefined behaviour, so it is never done.
inline int roundSaturating(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const double r = std::nearbyint(v);
    return r <= lo ? std::numeric_limits<int>::min() : r >= hi ? std::numeric_limits<int>::max() : static_cast<int>(r);
}

} // namespace engine
