#pragma once
// WHEELIE_ASSERT(cond, why): a programmer's mistake stops the program with the reason and the place.
//
// Unlike <cassert> it is on in every build type. `make test` builds Release (the physics tests
// and the ride benchmarks want the optimiser), and with NDEBUG no assert would ever run under
// test. The checks guard set-up paths (meshes, clips, mixers, parenting, format strings), so
// keeping them in the shipped game costs nothing measurable and turns a silent fault into a
// message. Bad data from outside is never asserted on: that is logged and answered with a safe
// value where it arrives.
namespace engine::detail {
[[noreturn]] void assertFailed(const char* condition, const char* why, const char* file, int line);
} // namespace engine::detail

#define WHEELIE_ASSERT(cond, why) \
    ((cond) ? static_cast<void>(0) : ::engine::detail::assertFailed(#cond, (why), __FILE__, __LINE__))
