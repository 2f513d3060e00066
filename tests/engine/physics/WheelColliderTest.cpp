#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

using testing::bike;
using testing::BikeRig;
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
    BikeRig bicycle; // the collider's own defaults, as a bicycle template starts from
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
        EXPECT_LT(h.component<RigidBody>("mopo")->velocity().magnitude(), 1e-3f) << c.what;
    }
}

TEST(WheelCollider, ADrivenWheelPushesWithTorqueOverRadius) {
    SettledBike r(lightWheels(500));
    Harness& h = r.h;
    RigidBody* rb = &r.body();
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
    EXPECT_NEAR(hit.forwardSlip, 0, 0.05f); // gripping: the tyre does not slide
    EXPECT_NEAR(hit.forwardDir.z, 1, 1e-3f);
}

TEST(WheelCollider, TooMuchTorqueSpinsTheWheel) {
    SettledBike r(lightWheels(200));
    WheelCollider* rear = &r.rear();
    rear->motorTorque = 5000;
    r.h.fixedSteps(25);
    RigidBody* rb = &r.body();
    float rim = rear->rpm() * 2 * math::PI / 60 * 0.3f;
    EXPECT_GT(rim, rb->velocity().z + 1.0f);
    // Sliding grip: the push is bounded by the load, well under torque / radius.
    EXPECT_LT(rb->velocity().z / 0.5f, 9.81f);
}

TEST(WheelCollider, BrakingStopsTheBodyAndHoldsIt) {
    SettledBike r;
    Harness& h = r.h;
    RigidBody* rb = &r.body();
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
    EXPECT_LT(h.component<RigidBody>("mopo")->velocity().y, -1.5f);
}

TEST(WheelCollider, SidewaysGripHoldsASteeredWheelOnItsLine) {
    const BikeRig rig = lightWheels(500);
    Harness h([&](Scene& s) {
        ground(s, 200);
        RigidBody* rb = bike(s, rig);
        rb->setConstraints(BodyLocks::FreezeRotationZ); // may turn, not fall over
    });
    h.fixedSteps(100);
    auto* rb = h.component<RigidBody>("mopo");
    rb->setVelocity({0, 0, 4}); // a turn of 8 m radius: 2 m/s² sideways, well inside the grip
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
    EXPECT_GT(h.component<RigidBody>("mopo")->velocity().z, 1.0f);
}

// A static plane through the origin that rises by `grade` per metre towards +Z.
SceneObject* slope(Scene& s, float grade) {
    SceneObject* g = s.createObject("ground");
    g->tag = "street";
    float a = std::atan(grade) * math::Rad2Deg;
    Quaternion q = Quaternion::euler(-a, 0, 0);
    g->transform().setPositionAndRotation(q * Vector3{0, -0.5f, 0}, q);
    auto* c = g->addComponent<BoxCollider>();
    c->setSize({20, 1, 400});
    return g;
}

TEST(WheelCollider, ASteadyGradeIsNotDamped) {
    // A level body carried up a 1 in 8 plane at a steady 10 m/s: its wheels keep their
    // compression while it rises at 1.25 m/s. A damper on the body's vertical speed would take
    // 5.6 kN off each wheel, more than the rear carries, and sink the body onto its stops.
    BikeRig rig;
    rig.spring = 35000;
    rig.damper = 4500;
    rig.target = 0.5f; // mid travel: room for the front to sit higher than the rear
    rig.wheelMass = 20;
    rig.height = 0.75f;
    Harness h([&](Scene& s) {
        slope(s, 0.125f);
        RigidBody* rb = bike(s, rig);
        rb->setConstraints(BodyLocks::FreezePositionX | BodyLocks::FreezeRotation);
    });
    h.fixedSteps(150);
    auto* rb = h.component<RigidBody>("mopo");
    rb->setVelocity(Vector3{0, 0.125f, 1}.normalized() * 10);
    h.fixedSteps(10);
    WheelCollider* front = wheel(h, "WheelFrontWheelCollider");
    WheelCollider* rear = wheel(h, "WheelBackWheelCollider");
    float front0 = compression(*front), rear0 = compression(*rear);
    float speed0 = rb->velocity().magnitude();
    for (int i = 0; i < 100; ++i) {
        h.fixedSteps(1);
        ASSERT_NEAR(compression(*front), front0, 2e-3f) << "step " << i;
        ASSERT_NEAR(compression(*rear), rear0, 2e-3f) << "step " << i;
        WheelHit f, r;
        ASSERT_TRUE(front->getGroundHit(f) && rear->getGroundHit(r)) << "step " << i;
        // Only the springs hold it: the pair carries the weight, each wheel its spring's share.
        float s0 = rig.target * rig.distance;
        ASSERT_NEAR(f.force, rig.spring * (compression(*front) - s0), 300) << "step " << i;
        ASSERT_NEAR(r.force, rig.spring * (compression(*rear) - s0), 300) << "step " << i;
        ASSERT_NEAR(f.force + r.force, rig.mass * 9.81f, 300) << "step " << i;
    }
    EXPECT_NEAR(front0 - rear0, rig.wheelBase * 0.125f, 5e-3f);
    EXPECT_GT(speed0, 9.5f);
    EXPECT_NEAR(rb->velocity().magnitude(), speed0, 0.15f); // the bearings take a little
}

TEST(WheelCollider, APitchingBodyDrivenUpASteepPlaneKeepsBothWheelsLoaded) {
    BikeRig rig;
    rig.mass = 300;
    rig.target = 0.5f;
    rig.wheelMass = 20;
    rig.height = 0.75f;
    Harness h([&](Scene& s) {
        slope(s, 0.125f);
        RigidBody* rb = bike(s, rig);
        rb->setInertiaTensor({60, 60, 20});
    });
    h.fixedSteps(100);
    WheelCollider* front = wheel(h, "WheelFrontWheelCollider");
    WheelCollider* rear = wheel(h, "WheelBackWheelCollider");
    rear->motorTorque = 400;
    auto* rb = h.component<RigidBody>("mopo");
    float least[2] = {1e9f, 1e9f};
    for (int i = 0; i < 250; ++i) {
        h.fixedSteps(1);
        WheelHit f, r;
        ASSERT_TRUE(front->getGroundHit(f)) << "front off the plane at step " << i;
        ASSERT_TRUE(rear->getGroundHit(r)) << "rear off the plane at step " << i;
        if (i > 50) {
            least[0] = std::min(least[0], f.force);
            least[1] = std::min(least[1], r.force);
        }
    }
    // Driven up at a steady pull, the body lies along the plane and both wheels share the load.
    EXPECT_GT(least[0], rig.mass * 9.81f * 0.2f);
    EXPECT_GT(least[1], rig.mass * 9.81f * 0.2f);
    EXPECT_GT(rb->velocity().z, 3.0f);
    EXPECT_GT(rb->velocity().y, 0.3f);
    Vector3 fwd = h.find("mopo")->transform().forward();
    EXPECT_NEAR(fwd.y / fwd.z, 0.125f, 0.03f);
}

TEST(WheelCollider, ADroppedBodySettlesAtItsRestPointAndStaysThere) {
    const float targets[] = {0.9f, 0.5f};
    for (float target : targets) {
        BikeRig rig;
        rig.target = target;
        rig.height = 2.5f; // dropped from 1.7 m above where the wheels touch
        Harness h([&](Scene& s) {
            ground(s);
            bike(s, rig);
        });
        h.fixedSteps(300);
        auto* rb = h.component<RigidBody>("mopo");
        Transform& t = h.find("mopo")->transform();
        float expected = rig.target * rig.distance + rig.mass * 9.81f / (2 * rig.spring);
        for (const char* n : {"WheelFrontWheelCollider", "WheelBackWheelCollider"})
            EXPECT_NEAR(compression(*wheel(h, n)), expected, 1e-3f) << target << " " << n;
        // At rest it neither creeps nor trembles.
        Vector3 rest = t.position();
        Quaternion restQ = t.rotation();
        for (int i = 0; i < 500; ++i) {
            h.fixedSteps(1);
            ASSERT_LT((t.position() - rest).magnitude(), 1e-4f) << target << " step " << i;
            ASSERT_LT(Quaternion::angle(t.rotation(), restQ), 0.01f) << target << " step " << i;
            ASSERT_LT(rb->velocity().magnitude(), 1e-3f) << target << " step " << i;
        }
    }
}

TEST(FrictionCurve, HasTheTwoSegmentShape) {
    WheelFrictionCurve c; // 0.4 → 1, 0.8 → 0.5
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
