// The game program with a counter that tells where the warm ride allocates: the game reads the
// counter once when the ride is warm and once when it ends, and between the two every heap
// allocation's call stack is kept; at the end the SITES (12 by default) most frequent stacks are
// printed on stderr with their counts. Run it as the game:
//   wheelie_alloc_sites --headless --report --seconds 600 --mode city --autopilot throttle
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "apps/wheelie/AllocationCounter.hpp"

namespace {

constexpr int kDepth = 24;
constexpr int kSlots = 4096;

struct Site {
    std::uint64_t hash = 0;
    long count = 0;
    int depth = 0;
    void* frames[kDepth];
};

// Fixed storage: the tracer itself must not allocate.
Site sites[kSlots];
std::atomic<std::uint64_t> allocations{0};
std::atomic<int> reads{0};
std::atomic<long> traced{0};
thread_local bool inside = false;

void note() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (reads.load(std::memory_order_relaxed) != 1 || inside) return;
    inside = true;
    void* frames[kDepth];
    const int depth = backtrace(frames, kDepth);
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
    ++traced;
    for (int k = 0; k < kSlots; ++k) {
        Site& s = sites[(h + static_cast<std::uint64_t>(k)) % kSlots];
        if (s.count == 0) {
            s.hash = h;
            s.depth = depth;
            std::memcpy(s.frames, frames, sizeof(void*) * static_cast<size_t>(depth));
        }
        if (s.hash == h) {
            ++s.count;
            break;
        }
    }
    inside = false;
}

void report() {
    inside = true;
    const long limit = std::getenv("SITES") ? std::atol(std::getenv("SITES")) : 12;
    std::array<Site*, kSlots> order{};
    int n = 0;
    for (Site& s : sites)
        if (s.count) order[static_cast<size_t>(n++)] = &s;
    std::sort(order.begin(), order.begin() + n, [](Site* a, Site* b) { return a->count > b->count; });
    std::fprintf(stderr, "== %ld allocations in the warm ride, %d call stacks\n", traced.load(), n);
    for (int i = 0; i < n && i < limit; ++i) {
        std::fprintf(stderr, "-- %ld allocations (%.1f %%)\n", order[static_cast<size_t>(i)]->count,
                     100.0 * static_cast<double>(order[static_cast<size_t>(i)]->count) /
                         static_cast<double>(std::max(1L, traced.load())));
        backtrace_symbols_fd(order[static_cast<size_t>(i)]->frames + 2, order[static_cast<size_t>(i)]->depth - 2, 2);
    }
}

void* allocate(std::size_t n) {
    note();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t n, std::align_val_t a) {
    note();
    const std::size_t align = static_cast<std::size_t>(a);
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}

} // namespace

std::uint64_t wheelie::allocationCount() {
    // The first read starts the trace, the second ends it and prints it.
    if (reads.fetch_add(1) == 1) report();
    return allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
