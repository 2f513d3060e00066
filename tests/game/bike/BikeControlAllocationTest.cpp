// Counts heap allocations in this test program, to hold the riding bike to none per step.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BikeControlFixture.hpp"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace bikefixture;

TEST(BikeControlAllocationTest, RidingAllocatesNothingPerStepAfterWarmUp) {
    Options o;
    o.withDust = true;
    o.grip = 30;
    Ride ride(o);
    game::BikeControl& b = ride.bike();
    b.accelFwd = 1;
    ride.steps(100);
    ASSERT_EQ(b.ready, 1);

    // A bit of everything: drift at low speed, a wheelie, braking, gear changes.
    long before = allocations.load();
    ride.steps(100);
    ride.tilt(0.5f);
    ride.steps(50);
    ride.tilt(0);
    b.accelBack = -1;
    ride.steps(50);
    b.accelFwd = 0;
    ride.tilt(-0.5f);
    ride.steps(50);
    long during = allocations.load() - before;
    EXPECT_EQ(during, 0) << during << " allocations in 250 steps";
}
