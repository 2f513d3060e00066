#pragma once
// Seedable random numbers. Int ranges exclude the top, float ranges include it.
// Our own generator (xoshiro128**), so a seed gives the same numbers on every build.
#include <cstdint>

#include "engine/core/Vector.hpp"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    std::uint32_t nextU32();
    // [min, max) for ints; min when max <= min.
    int range(int min, int max);
    // [min, max] for floats.
    float range(float min, float max);
    // [0, 1]
    float value();
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();

private:
    std::uint32_t s_[4];
};

} // namespace engine
