// Counts heap allocations in this test program, to hold the riding bike to none per step.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BikeControlFixture.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

namespace {
std::atomic<long> allocations{0};
}

namespace {
void* allocate(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// A sort's temporary buffer asks for nothrow; it must go back to the heap it came from.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace bikefixture;

namespace {

// A bit of everything after a warm-up: drift at low speed, a wheelie, braking, an endo.
// Drift at low speed, a wheelie, braking with the throttle held, an endo. The first lap warms up
// what grows on first use (the dust instances, the sound player's table).
void lap(Ride& ride) {
    game::BikeControl& b = ride.bike();
    b.input.accelFwd = 1;
    b.input.accelBack = 0;
    ride.steps(100);
    ride.tilt(0.5f);
    ride.steps(50);
    ride.tilt(0);
    b.input.accelBack = -1;
    ride.steps(50);
    b.input.accelFwd = 0;
    ride.tilt(-0.5f);
    ride.steps(50);
    ride.tilt(0);
}

// Counts what the bike's own hooks allocate while the frame loop runs around them.
class CountedBike : public game::BikeControl {
public:
    long own = 0;
    void fixedUpdate() override {
        long a = allocations.load();
        BikeControl::fixedUpdate();
        own += allocations.load() - a;
    }
    void update() override {
        long a = allocations.load();
        BikeControl::update();
        own += allocations.load() - a;
    }
};

} // namespace

TEST(BikeControlAllocationTest, RidingAllocatesNothingPerStepAfterWarmUp) {
    Options o;
    o.grip = 30;
    o.withDust = true;
    o.addBike = [](engine::SceneObject& obj) -> game::BikeControl* { return obj.addComponent<CountedBike>(); };
    Ride ride(o);
    auto& b = static_cast<CountedBike&>(ride.bike());
    lap(ride);
    ASSERT_EQ(b.live.ready, 1);
    b.own = 0;
    lap(ride);
    lap(ride);
    EXPECT_EQ(b.own, 0) << b.own << " allocations in 500 frames";
}

// The same without the frame loop: the bike's own physics step and frame routine.
TEST(BikeControlAllocationTest, TheBikesOwnStepsAllocateNothing) {
    Options o;
    o.withDust = true;
    Ride ride(o);
    game::BikeControl& b = ride.bike();
    b.input.accelFwd = 1;
    ride.steps(100);
    long before = allocations.load();
    for (int i = 0; i < 100; ++i) {
        b.fixedUpdate();
        b.update();
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

namespace {

void press(Ride& ride, const char* buttons) {
    for (const char* c = buttons; *c; ++c) ride.bike().createstuntnew(std::string(1, *c));
}

// The riding lap, then two tricks in a held wheelie, a dropped sequence and the landing: payouts,
// floating texts, the combo, the target line of a points level and the time left all change.
void scoringLap(Ride& ride) {
    lap(ride);
    game::BikeControl& b = ride.bike();
    b.input.accelFwd = 0;
    b.input.accelBack = 0;
    b.level.keulii = 1;
    writableDrive(b).Wheelie = 35;
    ride.steps(2);
    press(ride, "32");
    ride.steps(105);
    press(ride, "32");
    ride.steps(105);
    press(ride, "103");
    ride.steps(60);
    b.level.keulii = 0;
    writableDrive(b).Wheelie = 0;
    ride.steps(20);
}

} // namespace

TEST(BikeControlAllocationTest, ScoringTricksAndTheHudAllocateNothingPerStepAfterWarmUp) {
    Options o;
    o.grip = 30;
    o.withDust = true;
    o.withRideHud = true;
    o.maa = 24; // 2500 points: the target line changes with every payout, the level is not won
    o.addBike = [](engine::SceneObject& obj) -> game::BikeControl* { return obj.addComponent<CountedBike>(); };
    Ride ride(o);
    auto& b = static_cast<CountedBike&>(ride.bike());
    scoringLap(ride);
    ASSERT_EQ(b.live.ready, 1);
    const int paid = b.stunts().roundcoins;
    const int texts = ride.spawn()->floatingTexts;
    b.own = 0;
    scoringLap(ride);
    scoringLap(ride);
    EXPECT_GT(b.stunts().roundcoins, paid);
    EXPECT_GT(ride.spawn()->floatingTexts, texts);
    EXPECT_GE(b.stunts().roundtrick, 6);
    EXPECT_EQ(b.live.ready, 1);
    EXPECT_EQ(b.own, 0) << b.own << " allocations in the scoring laps";
}
