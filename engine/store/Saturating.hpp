#pragma once
// Counters kept in the store (coins, experience) are 32-bit. Payouts add into them at the
// largest value instead of wrapping negative, which would also be undefined behaviour.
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

} // namespace engine
