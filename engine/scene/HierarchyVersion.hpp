#pragma once
// A number that changes whenever any transform anywhere gets another parent (or loses one): a
// reader that keeps it knows, by comparing, whether any hierarchy may have changed since.
#include <cstdint>

namespace engine {

std::uint64_t hierarchyVersion();

} // namespace engine
