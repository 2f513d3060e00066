#pragma once
// The allocation tracer of the profiling mains: while `alloctrace::tracing` is set, every heap
// allocation is counted and the first TRACE_LIMIT of them (30 by default) are printed on stderr
// as call stacks; otherwise it costs one relaxed load. It replaces the global operator new, so
// include it in one source file of a program, its main.
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace alloctrace {

inline std::atomic<bool> tracing{false};
inline std::atomic<long> counted{0};
inline const long limit = std::getenv("TRACE_LIMIT") ? std::atol(std::getenv("TRACE_LIMIT")) : 30;
inline thread_local bool inside = false;

// Counts one allocation of `n` bytes, and prints its call stack while under the limit.
inline void note(std::size_t n) {
    if (!tracing.load(std::memory_order_relaxed) || inside) return;
    inside = true;
    long k = counted.fetch_add(1);
    if (k < limit) {
        void* frames[28];
        int depth = backtrace(frames, 28);
        std::fprintf(stderr, "-- allocation %ld of %zu bytes\n", k, n);
        backtrace_symbols_fd(frames, depth, 2);
    }
    inside = false;
}

inline void* allocate(std::size_t n) {
    note(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

inline void* allocateAligned(std::size_t n, std::align_val_t a) {
    note(n);
    const std::size_t align = static_cast<std::size_t>(a);
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}

} // namespace alloctrace

void* operator new(std::size_t n) { return alloctrace::allocate(n); }
void* operator new[](std::size_t n) { return alloctrace::allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The forms the game's own counter (apps/wheelie/AllocationCounter) counts as well: a sort's
// temporary buffer asks for nothrow, an over-aligned type for its alignment.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloctrace::allocate(n);
    } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void* operator new(std::size_t n, std::align_val_t a) { return alloctrace::allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
