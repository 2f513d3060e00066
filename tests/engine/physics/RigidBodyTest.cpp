#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

using testing::box;
using testing::ground;

TEST(RigidBody, FallsFreelyForOneSecond) {
    Harness h([](Scene& s) {
        SceneObject* o = s.createObject("ball");
        o->transform().setPosition({0, 100, 0});
        o->addComponent<SphereCollider>();
        o->addComponent<RigidBody>();
    });
    h.fixedSteps(50);
    auto* rb = h.component<RigidBody>("ball");
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // Semi-implicit steps fall a hair further than ½ g t².
    EXPECT_NEAR(h.find("ball")->transform().position().y, 100 - 0.5f * 9.81f, 0.12f);
    EXPECT_FLOAT_EQ(h.find("ball")->transform().position().y, rb->position().y);
}

// A spawner moves a new object, and its own start then turns the body: the body ends where the
// object was moved to, turned, instead of back where it was made.
TEST(RigidBody, TurningTheBodyAfterMovingTheObjectKeepsTheMove) {
    Harness h([](Scene& s) {
        RigidBody* rb = box(s, "crate", {0, 0, 0});
        rb->setUseGravity(false);
    });
    h.fixedSteps(1);
    auto* rb = h.component<RigidBody>("crate");
    Transform& t = h.find("crate")->transform();
    t.setPosition({5, 6, 7});
    rb->setRotation(Quaternion::euler(0, 30, 0));
    h.fixedSteps(1);
    EXPECT_NEAR((t.position() - Vector3{5, 6, 7}).magnitude(), 0, 1e-4f);
    EXPECT_LT(Quaternion::angle(t.rotation(), Quaternion::euler(0, 30, 0)), 0.01f);
    // And the other way round: turned by the game, then moved by the body.
    t.setRotation(Quaternion::euler(0, 60, 0));
    rb->setPosition({1, 2, 3});
    h.fixedSteps(1);
    EXPECT_NEAR((t.position() - Vector3{1, 2, 3}).magnitude(), 0, 1e-4f);
    EXPECT_LT(Quaternion::angle(t.rotation(), Quaternion::euler(0, 60, 0)), 0.01f);
}

TEST(RigidBody, AsleepItStaysPutUnpushedAndUntouchedUntilWoken) {
    Harness h([](Scene& s) {
        ground(s);
        box(s, "crate", {0, 5, 0});
        box(s, "dropped", {0, 6.6f, 0}); // just above the crate
    });
    RigidBody* crate = h.component<RigidBody>("crate");
    PhysicsWorld& w = h.runtime.physics();
    crate->sleep();
    crate->addForce({0, 500, 0});
    h.fixedSteps(100);
    EXPECT_TRUE(crate->isSleeping());
    EXPECT_EQ(crate->position(), (Vector3{0, 5, 0}));
    EXPECT_EQ(crate->velocity(), Vector3{});
    // What falls on it, and rays, pass through; moved while asleep it stays where it was put.
    EXPECT_NEAR(h.find("dropped")->transform().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(w.raycast({0, 20, 0}, {0, -1, 0}, hit, 30));
    EXPECT_NE(hit.rigidbody, crate);
    h.find("crate")->transform().setPosition({10, 5, 0});
    h.fixedSteps(10);
    EXPECT_EQ(crate->position(), (Vector3{10, 5, 0}));
    crate->wakeUp();
    ASSERT_TRUE(w.raycast({10, 20, 0}, {0, -1, 0}, hit, 30));
    EXPECT_EQ(hit.rigidbody, crate);
    h.fixedSteps(100);
    EXPECT_FALSE(crate->isSleeping());
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate->position().x, 10, 0.05f);
}

TEST(RigidBody, GravityOffKeepsItStill) {
    Harness h([](Scene& s) { box(s, "b", {0, 5, 0})->setUseGravity(false); });
    h.fixedSteps(20);
    EXPECT_EQ(h.find("b")->transform().position(), (Vector3{0, 5, 0}));
}

struct ModeCase {
    ForceMode mode;
    bool relative;
    float expectedVz; // after one step with mass 2, for a push of 10 along the body's forward
};

TEST(RigidBody, ForceModesChangeVelocityAsTheirUnitsSay) {
    // The body is turned 90° about Y, so its forward is world +X.
    const ModeCase cases[] = {
        {ForceMode::Force, false, 10 / 2.0f * 0.02f}, {ForceMode::Acceleration, false, 10 * 0.02f},
        {ForceMode::Impulse, false, 10 / 2.0f},       {ForceMode::VelocityChange, false, 10},
        {ForceMode::Force, true, 10 / 2.0f * 0.02f},  {ForceMode::VelocityChange, true, 10},
    };
    for (const auto& c : cases) {
        Harness h([](Scene& s) {
            RigidBody* rb = box(s, "b", {0, 5, 0}, {1, 1, 1}, 2);
            rb->setUseGravity(false);
            rb->transform().setRotation(Quaternion::euler(0, 90, 0));
        });
        auto* rb = h.component<RigidBody>("b");
        if (c.relative) rb->addRelativeForce({0, 0, 10}, c.mode);
        else rb->addForce({10, 0, 0}, c.mode);
        h.fixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVz, 1e-5f) << static_cast<int>(c.mode) << " relative " << c.relative;
        EXPECT_NEAR(rb->velocity().z, 0, 1e-5f);
        // Once only: the next step keeps the velocity.
        h.fixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVz, 1e-5f);
    }
}

TEST(RigidBody, TorqueSpinsAboutTheAxisAndRelativeTorqueUsesOwnAxes) {
    Harness h([](Scene& s) {
        RigidBody* a = box(s, "a", {0, 5, 0}, {1, 1, 1}, 6);
        a->setUseGravity(false);
        a->setAngularDrag(0);
        RigidBody* b = box(s, "b", {5, 5, 0}, {1, 1, 1}, 6);
        b->setUseGravity(false);
        b->setAngularDrag(0);
        b->transform().setRotation(Quaternion::euler(0, 0, 90));
    });
    auto* a = h.component<RigidBody>("a");
    auto* b = h.component<RigidBody>("b");
    // A unit cube of 6 kg has moments of 1 kg·m².
    EXPECT_NEAR(a->inertiaTensor().x, 1.0f, 1e-4f);
    a->addTorque({0, 2, 0}, ForceMode::Impulse);
    b->addRelativeTorque({2, 0, 0}, ForceMode::Impulse); // own X is world Y after the turn
    h.fixedSteps(1);
    EXPECT_NEAR(a->angularVelocity().y, 2.0f, 1e-3f);
    EXPECT_NEAR(b->angularVelocity().y, 2.0f, 1e-3f);
    EXPECT_NEAR(b->angularVelocity().x, 0.0f, 1e-3f);
}

TEST(RigidBody, ConstraintsHoldABodyInAPlane) {
    Harness h([](Scene& s) {
        ground(s);
        box(s, "step", {0, 0.5f, 0}, {2, 1, 2}, 0); // mass 0: static
        RigidBody* rb = box(s, "b", {0.9f, 2, 0.3f}, {1, 1, 1}, 1);
        rb->setConstraints(BodyLocks::FreezePositionZ | BodyLocks::FreezeRotationX | BodyLocks::FreezeRotationY);
    });
    auto* rb = h.component<RigidBody>("b");
    rb->addForce({3, 0, 40}, ForceMode::Impulse);
    rb->addTorque({30, 30, 5}, ForceMode::Impulse);
    for (int i = 0; i < 150; ++i) {
        h.fixedSteps(1);
        Vector3 p = h.find("b")->transform().position();
        ASSERT_EQ(p.z, 0.3f) << "step " << i;
        Vector3 fwd = h.find("b")->transform().forward();
        ASSERT_NEAR(fwd.z, 1.0f, 1e-5f) << "step " << i; // only turns about Z
    }
    // It did move and tumble in the plane.
    EXPECT_GT(h.find("b")->transform().position().x, 1.5f);
    EXPECT_GT(std::fabs(rb->angularVelocity().z) + std::fabs(h.find("b")->transform().right().y), 0.01f);

    // Removed constraints free the body again.
    rb->setConstraints(BodyLocks::None);
    rb->addForce({0, 0, 5}, ForceMode::VelocityChange);
    h.fixedSteps(5);
    EXPECT_GT(h.find("b")->transform().position().z, 0.5f);
}

TEST(RigidBody, MassZeroIsStatic) {
    Harness h([](Scene& s) { box(s, "b", {0, 3, 0}, {1, 1, 1}, 0); });
    auto* rb = h.component<RigidBody>("b");
    rb->addForce({0, 100, 0}, ForceMode::VelocityChange);
    h.fixedSteps(10);
    EXPECT_EQ(h.find("b")->transform().position(), (Vector3{0, 3, 0}));
    EXPECT_EQ(rb->velocity(), Vector3{});
}

TEST(RigidBody, NonFiniteInputIsRefusedWithOneWarning) {
    auto run = [](bool poison) {
        Harness h([](Scene& s) { box(s, "b", {0, 3, 0}); });
        auto* rb = h.component<RigidBody>("b");
        for (int i = 0; i < 5; ++i) {
            if (poison) {
                rb->addForce({NAN, 0, 0});
                rb->addTorque({0, INFINITY, 0}, ForceMode::Impulse);
                rb->setVelocity({0, NAN, 0});
                rb->setPosition({INFINITY, 0, 0});
            }
            h.fixedSteps(1);
        }
        int warnings = h.log().count(LogLevel::Warning);
        return std::pair{h.find("b")->transform().position(), warnings};
    };
    auto [clean, none] = run(false);
    auto [poisoned, warnings] = run(true);
    EXPECT_EQ(clean, poisoned);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(warnings, 4); // one per kind of input, not one per call
}

TEST(RigidBody, KinematicFollowsItsTransformAndPushes) {
    Harness h([](Scene& s) {
        ground(s);
        RigidBody* k = box(s, "pusher", {-3, 0.5f, 0}, {1, 1, 1}, 1);
        k->setKinematic(true);
        box(s, "crate", {0, 0.5f, 0});
    });
    for (int i = 0; i < 100; ++i) {
        Transform& t = h.find("pusher")->transform();
        t.setPosition(t.position() + Vector3{0.04f, 0, 0});
        h.fixedSteps(1);
    }
    EXPECT_NEAR(h.find("pusher")->transform().position().x, 1.0f, 1e-4f);
    EXPECT_GT(h.find("crate")->transform().position().x, 1.4f); // pushed ahead of it
}

TEST(RigidBody, MovingTheTransformTeleportsADynamicBody) {
    Harness h([](Scene& s) { box(s, "b", {0, 10, 0}); });
    h.fixedSteps(10);
    auto* rb = h.component<RigidBody>("b");
    float vy = rb->velocity().y;
    h.find("b")->transform().setPosition({5, 20, 0});
    h.fixedSteps(1);
    EXPECT_NEAR(h.find("b")->transform().position().x, 5, 1e-5f);
    EXPECT_NEAR(h.find("b")->transform().position().y, 20 + (vy - 9.81f * 0.02f) * 0.02f, 1e-4f);
}

TEST(RigidBody, MovingTheCentreOfMassKeepsTheInertia) {
    Harness h([](Scene& s) {
        RigidBody* rb = box(s, "b", {0, 5, 0}, {2, 1, 1}, 3);
        rb->setUseGravity(false);
    });
    auto* rb = h.component<RigidBody>("b");
    Vector3 before = rb->inertiaTensor();
    rb->setCenterOfMass({0.5f, 0, 0});
    h.fixedSteps(1);
    EXPECT_EQ(rb->inertiaTensor(), before);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.5f, 1e-5f);
    // A push through the new centre does not turn it; the object itself does not jump.
    EXPECT_NEAR(h.find("b")->transform().position().x, 0, 1e-5f);
    rb->addForceAtPosition({0, 0, 1}, rb->worldCenterOfMass(), ForceMode::Impulse);
    h.fixedSteps(1);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0, 1e-5f);
    // Through the object's origin, half a metre beside the centre, it now turns.
    rb->addForceAtPosition({0, 0, 1}, h.find("b")->transform().position(), ForceMode::Impulse);
    h.fixedSteps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 0.5f / before.y, 1e-3f);
}

TEST(RigidBody, DragSlowsBothMotions) {
    Harness h([](Scene& s) {
        RigidBody* rb = box(s, "b", {0, 5, 0});
        rb->setUseGravity(false);
        rb->setDrag(1);
        rb->setAngularDrag(10);
    });
    auto* rb = h.component<RigidBody>("b");
    rb->setVelocity({10, 0, 0});
    rb->setAngularVelocity({0, 5, 0});
    h.fixedSteps(50);
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / 1.02f, 50.0f), 1e-3f);
    EXPECT_LT(rb->angularVelocity().y, 0.01f);
}

TEST(RigidBody, InterpolationDrawsBetweenSteps) {
    Harness h([](Scene& s) {
        RigidBody* rb = box(s, "b", {0, 5, 0});
        rb->setUseGravity(false);
        rb->setInterpolation(BodySmoothing::Interpolate);
    });
    auto* rb = h.component<RigidBody>("b");
    rb->setVelocity({1, 0, 0});
    h.frames(1, 0.02); // one step: from 0 to 0.02
    h.frames(1, 0.01); // no step: half way between the last two steps
    EXPECT_NEAR(h.find("b")->transform().position().x, 0.01f, 1e-5f);
    EXPECT_NEAR(rb->position().x, 0.02f, 1e-6f);
    h.frames(1, 0.01); // a step and nothing left over
    EXPECT_NEAR(rb->position().x, 0.04f, 1e-6f);
    EXPECT_NEAR(h.find("b")->transform().position().x, 0.02f, 1e-5f);
}

} // namespace
} // namespace engine
