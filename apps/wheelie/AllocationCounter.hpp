#pragma once
// Counts heap allocations in this process, so a headless ride can report how many the
// physics step makes. Counting is always on; reading is cheap.
#include <cstdint>

namespace wheelie {

std::uint64_t allocationCount();

} // namespace wheelie
