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

inline void* allocate(std::size_t n) {
    if (tracing.load(std::memory_order_relaxed) && !inside) {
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
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

} // namespace alloctrace

void* operator new(std::size_t n) { return alloctrace::allocate(n); }
void* operator new[](std::size_t n) { return alloctrace::allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
