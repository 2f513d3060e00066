#include "engine/core/Assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void assertFailed(const char* condition, const char* why, const char* file, int line) {
    // Straight to stderr: the world's log may be the thing that is broken, and abort() must follow
    // at once so a debugger or a death test sees the place.
    std::fprintf(stderr, "%s:%d: programming error: %s (%s)\n", file, line, why, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace engine::detail
