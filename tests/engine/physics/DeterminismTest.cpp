#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/Physics2D.hpp"
#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

std::uint64_t mix(std::uint64_t h, const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// A bike riding among a pile of tumbling boxes and a 2D pendulum.
void scene(Scene& s) {
    testing::ground(s, 100);
    testing::BikeRig rig;
    testing::bike(s, rig);
    for (int i = 0; i < 12; ++i) {
        RigidBody* rb = testing::box(s, ("crate" + std::to_string(i)).c_str(),
                                     {(i % 3) * 0.7f - 0.7f, 1 + i * 0.9f, 6 + (i % 2) * 0.3f}, {0.6f, 0.6f, 0.6f}, 3);
        rb->addTorque({0.5f * i, 1, 0}, ForceMode::Impulse);
    }
    SceneObject* bob = s.createObject("bob");
    bob->transform().setPosition({2, 0, 50});
    bob->addComponent<Body2D>();
    bob->addComponent<CircleShape2D>();
    auto* hinge = bob->addComponent<Hinge2D>();
    hinge->connectedAnchor = {0, 2};
}

std::vector<std::uint64_t> run(int steps) {
    Harness h(scene);
    std::vector<std::uint64_t> hashes;
    h.component<WheelCollider>("WheelBackWheelCollider")->motorTorque = 1200;
    for (int i = 0; i < steps; ++i) {
        h.fixedSteps(1);
        std::uint64_t hash = 1469598103934665603ull;
        for (auto* rb : h.scene().findAll<RigidBody>()) {
            Vector3 p = rb->position(), v = rb->velocity(), w = rb->angularVelocity();
            Quaternion q = rb->rotation();
            hash = mix(hash, &p, sizeof p);
            hash = mix(hash, &q, sizeof q);
            hash = mix(hash, &v, sizeof v);
            hash = mix(hash, &w, sizeof w);
        }
        Vector3 bob = h.find("bob")->transform().position();
        hash = mix(hash, &bob, sizeof bob);
        float rpm = h.component<WheelCollider>("WheelBackWheelCollider")->rpm();
        hash = mix(hash, &rpm, sizeof rpm);
        hashes.push_back(hash);
    }
    return hashes;
}

TEST(Determinism, TwoIdenticalRunsGiveIdenticalTrajectories) {
    auto a = run(300);
    // Another world in between, and one alive alongside, change nothing.
    Harness other(scene);
    other.fixedSteps(37);
    auto b = run(300);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "first difference at step " << i;
    // And the scene does move: the hash is not stuck.
    EXPECT_NE(a[10], a[299]);
}

// The state after 300 steps of the fixed scene, pinned: a change in the physics between builds
// (compiler flags, library version, solver order) shows here, not only a change within a run.
// A deliberate change to the simulation updates the value.
TEST(Determinism, TheStateHashOfAFixedSceneIsPinned) {
    Harness h(scene);
    h.component<WheelCollider>("WheelBackWheelCollider")->motorTorque = 1200;
    std::uint64_t start = h.runtime.physics().stateHash();
    h.fixedSteps(300);
    std::uint64_t hash = h.runtime.physics().stateHash();
    EXPECT_NE(hash, start);
    EXPECT_EQ(hash, 0x6b3c8f71107b31dfull) << std::hex << "state hash 0x" << hash;
}

} // namespace
} // namespace engine
