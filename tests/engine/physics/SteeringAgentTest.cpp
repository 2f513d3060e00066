/*
 * Drives one agent across flat ground to a point 50 m off, checking its ramp, top speed and stop,
 * then gives the halted agent a second destination to measure its turn rate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/SteeringAgent.hpp"
#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

TEST(SteeringAgent, DrivesToItsDestinationAndStopsShort) {
    Harness h([](Scene& s) {
        testing::ground(s, 100);
        SceneObject* car = s.createObject("normalcar");
        auto* a = car->addComponent<SteeringAgent>();
        a->speed = 5;
        a->acceleration = 4;
        a->angularSpeed = 90;
        a->stoppingDistance = 2;
        a->baseOffset = 0.5f;
    });
    auto* a = h.component<SteeringAgent>("normalcar");
    ASSERT_TRUE(a->setDestination({30, 0, 40}));
    float topSpeed = 0;
    // 1000 steps of 0.02 s are 20 s; 48 m at 5 m/s takes about 11 with the ramps, so the checks
    // after the loop see it halted.
    for (int i = 0; i < 1000; ++i) {
        h.fixedSteps(1);
        topSpeed = std::max(topSpeed, a->velocity().magnitude());
        // Step 10 is the eleventh run, so 11 * 0.02 * 4 = 0.88 m/s, still below the top speed of
        // 5.
        if (i == 10) {
            EXPECT_NEAR(a->velocity().magnitude(), 11 * 0.02f * 4, 1e-3f); // ramps at its acceleration
        }
    }
    Transform& t = h.find("normalcar")->transform();
    EXPECT_NEAR(a->remainingDistance(), 2, 0.05f);
    EXPECT_LE(topSpeed, 5 + 1e-4f);
    EXPECT_NEAR(topSpeed, 5, 1e-3f);
    EXPECT_NEAR(t.position().y, 0.5f, 1e-4f); // on the ground, lifted by its offset
    EXPECT_LT(Vector3::angle(t.forward(), Vector3{30, 0, 40}), 2.0f);
    EXPECT_EQ(a->velocity(), Vector3{});

    // A new destination behind it: it turns at its angular speed, not at once.
    a->setDestination({-100, 0, 0});
    Quaternion before = t.rotation();
    h.fixedSteps(10);
    // Ten steps turn it 18 degrees of the roughly 143 it needs, so the turn cannot finish early
    // and hide the rate.
    EXPECT_NEAR(Quaternion::angle(before, t.rotation()), 90 * 0.2f, 0.5f);
    EXPECT_FALSE(a->setDestination({NAN, 0, 0}));
}

} // namespace
} // namespace engine
