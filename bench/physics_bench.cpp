// One fixed step of a bike (a body on two wheel colliders) riding a 2 km static track, alone and
// with 50 more dynamic bodies about. Reports steps per second, simulated time per wall time and
// the heap allocations per step once the ride is under way (which should be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/app/Harness.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"

// Counting allocations is this program's business only: the engine never replaces these.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// A gently rolling strip along Z, 2 km long and 6 m wide, in 1 m segments.
void track(Scene& s) {
    SceneObject* t = s.createObject("track");
    t->tag = "street";
    std::vector<Vector3> v;
    std::vector<std::uint32_t> ix;
    for (int i = 0; i <= 2000; ++i) {
        float z = static_cast<float>(i) - 10.0f;
        float y = 0.3f * std::sin(z * 0.05f);
        v.push_back({-3, y, z});
        v.push_back({3, y, z});
        if (i > 0) {
            std::uint32_t a = static_cast<std::uint32_t>(2 * (i - 1));
            ix.insert(ix.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    t->addComponent<MeshCollider>()->setMesh(std::move(v), std::move(ix));
}

void bike(Scene& s) {
    Scene::BuildScope scope(s);
    SceneObject* root = s.createObject("mopo");
    root->transform().setPosition({0, 1.0f, 0});
    auto* body = root->addComponent<BoxCollider>();
    body->setSize({0.3f, 0.4f, 1.4f});
    body->setCenter({0, 0.5f, 0});
    auto* rb = root->addComponent<RigidBody>();
    rb->setMass(1000);
    rb->setConstraints(BodyLocks::FreezePositionX | BodyLocks::FreezeRotationY | BodyLocks::FreezeRotationZ);
    const char* names[2] = {"WheelFrontWheelCollider", "WheelBackWheelCollider"};
    for (int i = 0; i < 2; ++i) {
        SceneObject* w = s.createObject(names[i], root);
        w->transform().setLocalPosition({0, 0, i == 0 ? 0.7f : -0.7f});
        auto* wc = w->addComponent<WheelCollider>();
        wc->radius = 0.3f;
        wc->mass = 1000;
        wc->suspensionDistance = 0.5f;
        wc->suspensionSpring = {350000, 45000, 0.9f};
    }
}

void crates(Scene& s) {
    for (int i = 0; i < 50; ++i) {
        SceneObject* o = s.createObject("crate" + std::to_string(i));
        o->transform().setPosition({(i % 5) * 1.1f - 2.2f, 0.6f + (i / 25) * 1.1f, 30.0f + (i / 5 % 5) * 1.2f});
        o->addComponent<BoxCollider>();
        o->addComponent<RigidBody>()->setMass(20);
    }
}

void ride(benchmark::State& state, bool withCrates) {
    Harness h([withCrates](Scene& s) {
        track(s);
        bike(s);
        if (withCrates) crates(s);
    });
    auto* rear = h.component<WheelCollider>("WheelBackWheelCollider");
    auto* rb = h.component<RigidBody>("mopo");
    Transform& bikeT = h.find("mopo")->transform();
    PhysicsWorld& world = h.runtime.physics();
    // Throttle up to 60 km/h and hold it; back to the start before the track ends.
    auto drive = [&] {
        rear->motorTorque = rb->velocity().z < 16.7f ? 800.0f : 0.0f;
        if (bikeT.position().z > 1900) bikeT.setPosition({0, 1.0f, 0});
        world.step(0.02f);
    };
    // Settle and get rolling so that the measured steps are the steady ride.
    for (int i = 0; i < 300; ++i) drive();
    long steps = 0;
    long before = gAllocations.load();
    for (auto _ : state) {
        drive();
        ++steps;
    }
    long allocations = gAllocations.load() - before;
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["sim/wall"] = benchmark::Counter(static_cast<double>(steps) * 0.02, benchmark::Counter::kIsRate);
    state.counters["allocs/step"] = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0.0;
    state.counters["speed_kmh"] = h.component<RigidBody>("mopo")->velocity().magnitude() * 3.6;
}

void BM_BikeOnTrack(benchmark::State& state) { ride(state, false); }
void BM_BikeOnTrackWith50Bodies(benchmark::State& state) { ride(state, true); }

} // namespace

BENCHMARK(BM_BikeOnTrack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BikeOnTrackWith50Bodies)->Unit(benchmark::kMicrosecond);
