#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

using testing::BikeRig;
using testing::bike;
using testing::compression;
using testing::ground;
using testing::lightWheels;
using testing::SettledBike;
using testing::wheel;

struct RestCase {
    const char* what;
    BikeRig rig;
};

TEST(WheelCollider, SettlesAtTheSuspensionsRestCompression) {
    BikeRig light;
    light.mass = 300;
    BikeRig heavy;
    heavy.mass = 3000;
    BikeRig bicycle;   // the collider's own defaults, as a bicycle template starts from
    bicycle.mass = 90;
    bicycle.spring = 35000;
    bicycle.damper = 4500;
    bicycle.target = 0.5f;
    bicycle.distance = 0.3f;
    bicycle.radius = 0.35f;
    bicycle.wheelMass = 20;
    const RestCase cases[] = {{"motorbike", BikeRig{}}, {"light", light}, {"heavy", heavy}, {"bicycle", bicycle}};
    for (const auto& c : cases) {
        Harness h([&](Scene& s) {
            ground(s);
            bike(s, c.rig);
        });
        h.fixedSteps(250);
        float expected = c.rig.target * c.rig.distance + c.rig.mass * 9.81f / (2 * c.rig.spring);
        for (const char* n : {"WheelFrontWheelCollider", "WheelBackWheelCollider"}) {
            WheelCollider* w = wheel(h, n);
            ASSERT_TRUE(w->isGrounded()) << c.what;
            EXPECT_NEAR(compression(*w), expected, 1e-3f) << c.what << " " << n;
            WheelHit hit;
            ASSERT_TRUE(w->getGroundHit(hit));
            EXPECT_NEAR(hit.force, c.rig.mass * 9.81f / 2, c.rig.mass * 0.05f) << c.what;
            EXPECT_NEAR(w->sprungMass(), c.rig.mass / 2, c.rig.mass * 0.01f) << c.what;
            EXPECT_EQ(hit.collider->object().name, "ground");
        }
        EXPECT_LT(h.component<Rigidbody>("mopo")->velocity().magnitude(), 1e-3f) << c.what;
    }
}

TEST(WheelCollider, ADrivenWheelPushesWithTorqueOverRadius) {
    SettledBike r(lightWheels(500));
    Harness& h = r.h;
    Rigidbody* rb = &r.body();
    WheelCollider* rear = &r.rear();
    rear->motorTorque = 300;
    h.fixedSteps(50);
    float v0 = rb->velocity().z;
    h.fixedSteps(50);
    float accel = (rb->velocity().z - v0) / 1.0f;
    float inertia = 0.5f * 20 * 0.3f * 0.3f;
    float expected = (300 / 0.3f) / (500 + inertia / (0.3f * 0.3f));
    EXPECT_NEAR(accel, expected, 0.05f * expected);
    // Rolling, not spinning: rim speed matches ground speed.
    EXPECT_NEAR(rear->rpm() * 2 * math::PI / 60 * 0.3f, rb->velocity().z, 0.05f);
    WheelHit hit;
    ASSERT_TRUE(rear->getGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, 0, 0.05f);   // gripping: the tyre does not slide
    EXPECT_NEAR(hit.forwardDir.z, 1, 1e-3f);
}

TEST(WheelCollider, TooMuchTorqueSpinsTheWheel) {
    SettledBike r(lightWheels(200));
    WheelCollider* rear = &r.rear();
    rear->motorTorque = 5000;
    r.h.fixedSteps(25);
    Rigidbody* rb = &r.body();
    float rim = rear->rpm() * 2 * math::PI / 60 * 0.3f;
    EXPECT_GT(rim, rb->velocity().z + 1.0f);
    // Sliding grip: the push is bounded by the load, well under torque / radius.
    EXPECT_LT(rb->velocity().z / 0.5f, 9.81f);
}

TEST(WheelCollider, BrakingStopsTheBodyAndHoldsIt) {
    SettledBike r;
    Harness& h = r.h;
    Rigidbody* rb = &r.body();
    rb->setVelocity({0, 0, 10});
    h.fixedSteps(2);
    float start = h.find("mopo")->transform().position().z;
    for (const char* n : {"WheelFrontWheelCollider", "WheelBackWheelCollider"}) wheel(h, n)->brakeTorque = 8000;
    h.fixedSteps(400);
    EXPECT_LT(std::fabs(rb->velocity().z), 0.01f);
    float travelled = h.find("mopo")->transform().position().z - start;
    // Between a locked wheel's sliding grip (0.5) and the full grip (1).
    EXPECT_GT(travelled, 100 / (2 * 9.81f));
    EXPECT_LT(travelled, 100 / (2 * 0.5f * 9.81f) * 1.1f);
    EXPECT_NEAR(wheel(h, "WheelBackWheelCollider")->rpm(), 0, 1e-3f);
    h.fixedSteps(100);
    EXPECT_NEAR(h.find("mopo")->transform().position().z - start, travelled, 1e-3f);
}

TEST(WheelCollider, InTheAirTheSuspensionHangsAndTheBodyFalls) {
    Harness h([](Scene& s) { bike(s, BikeRig{}); });
    h.fixedSteps(10);
    WheelCollider* w = wheel(h, "WheelFrontWheelCollider");
    EXPECT_FALSE(w->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(w->getGroundHit(hit));
    EXPECT_NEAR(compression(*w), 0, 1e-5f);
    EXPECT_LT(h.component<Rigidbody>("mopo")->velocity().y, -1.5f);
}

TEST(WheelCollider, SidewaysGripHoldsASteeredWheelOnItsLine) {
    const BikeRig rig = lightWheels(500);
    Harness h([&](Scene& s) {
        ground(s, 200);
        Rigidbody* rb = bike(s, rig);
        rb->setConstraints(RigidbodyConstraints::FreezeRotationZ);   // may turn, not fall over
    });
    h.fixedSteps(100);
    auto* rb = h.component<Rigidbody>("mopo");
    rb->setVelocity({0, 0, 4});   // a turn of 8 m radius: 2 m/s² sideways, well inside the grip
    wheel(h, "WheelFrontWheelCollider")->steerAngle = 10;
    h.fixedSteps(100);
    // It turned right (towards +X) and did not slide off sideways.
    EXPECT_GT(h.find("mopo")->transform().forward().x, 0.2f);
    Vector3 v = rb->velocity();
    Vector3 right = h.find("mopo")->transform().right();
    EXPECT_LT(std::fabs(Vector3::dot(v, right)), 0.2f * v.magnitude());
}

TEST(WheelCollider, TheMotorbikeValuesRideSteadily) {
    // The rear wheel drives as the bike's engine does at its strongest; the body stays level.
    Harness h([](Scene& s) {
        ground(s, 400);
        bike(s, BikeRig{});
    });
    h.fixedSteps(50);
    WheelCollider* rear = wheel(h, "WheelBackWheelCollider");
    Transform& t = h.find("mopo")->transform();
    float restY = t.position().y;
    for (int i = 0; i < 500; ++i) {
        rear->motorTorque = i < 300 ? 1500.0f : 0.0f;
        h.fixedSteps(1);
        ASSERT_TRUE(t.position().isFinite());
        ASSERT_NEAR(t.position().y, restY, 0.05f) << "step " << i;
        ASSERT_LT(Quaternion::angle(t.rotation(), Quaternion::identity()), 3.0f) << "step " << i;
    }
    EXPECT_GT(h.component<Rigidbody>("mopo")->velocity().z, 1.0f);
}

TEST(FrictionCurve, HasTheTwoSegmentShape) {
    WheelFrictionCurve c;   // 0.4 → 1, 0.8 → 0.5
    EXPECT_FLOAT_EQ(c.evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.evaluate(0.2f), 0.5f);
    EXPECT_FLOAT_EQ(c.evaluate(0.4f), 1);
    EXPECT_FLOAT_EQ(c.evaluate(0.6f), 0.75f);
    EXPECT_FLOAT_EQ(c.evaluate(0.8f), 0.5f);
    EXPECT_FLOAT_EQ(c.evaluate(5), 0.5f);
    EXPECT_FLOAT_EQ(c.evaluate(-0.6f), 0.75f);
}

} // namespace
} // namespace engine
