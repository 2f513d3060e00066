#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics2D.hpp"
#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

TEST(Physics2D, GravityScaleSetsTheFall) {
    Harness h([](Scene& s) {
        for (float scale : {1.0f, 3.0f}) {
            SceneObject* o = s.createObject(scale == 1 ? "one" : "three");
            o->transform().setPosition({scale * 5, 100, 7});
            o->addComponent<Rigidbody2D>()->setGravityScale(scale);
            o->addComponent<BoxCollider2D>();
        }
    });
    h.fixedSteps(50);
    EXPECT_NEAR(h.component<Rigidbody2D>("one")->velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(h.component<Rigidbody2D>("three")->velocity().y, -3 * 9.81f, 0.03f);
    EXPECT_FLOAT_EQ(h.find("one")->transform().position().z, 7);   // depth is kept
}

TEST(Physics2D, ABodyLandsOnAStaticCollider) {
    Harness h([](Scene& s) {
        SceneObject* floor = s.createObject("floor");
        floor->addComponent<BoxCollider2D>()->size = {20, 1};
        SceneObject* o = s.createObject("crate");
        o->transform().setPosition({0, 3, 0});
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->setMass(3);
        o->addComponent<BoxCollider2D>();
    });
    h.fixedSteps(150);
    EXPECT_NEAR(h.find("crate")->transform().position().y, 1.0f, 0.03f);
}

TEST(Physics2D, AHingeHoldsAPendulumAtItsLengthUntilDestroyed) {
    Harness h([](Scene& s) {
        SceneObject* o = s.createObject("bob");
        o->transform().setPosition({2, 0, 0});
        o->addComponent<Rigidbody2D>();
        o->addComponent<CircleCollider2D>()->radius = 0.2f;
        auto* j = o->addComponent<HingeJoint2D>();
        j->anchor = {-2, 0};   // the pivot, in the bob's space: the world origin
    });
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        h.fixedSteps(1);
        Vector3 p = h.find("bob")->transform().position();
        ASSERT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 2.0f, 0.03f) << "step " << i;
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, -1.95f);   // it swung through the bottom
    auto* j = h.component<HingeJoint2D>("bob");
    EXPECT_TRUE(j->isConnected());
    h.scene().destroy(j);
    h.frames(1);
    h.fixedSteps(60);
    Vector3 p = h.find("bob")->transform().position();
    EXPECT_GT(std::sqrt(p.x * p.x + p.y * p.y), 3.0f);   // loose, it flew off
}

TEST(Physics2D, ASpringPullsTowardsItsDistanceAndDiesWithItsBody) {
    Harness h([](Scene& s) {
        SceneObject* anchor = s.createObject("katumies2");
        anchor->transform().setPosition({0, 0, 0});
        anchor->addComponent<Rigidbody2D>()->setBodyType(BodyType2D::Static);
        SceneObject* o = s.createObject("mopo");
        o->transform().setPosition({3, 0, 0});
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        o->addComponent<CircleCollider2D>();
        auto* spring = o->addComponent<SpringJoint2D>();
        spring->connectedBody = anchor->getComponent<Rigidbody2D>();
        spring->autoConfigureDistance = false;
        spring->distance = 1;
        spring->frequency = 2;
        spring->dampingRatio = 1;
    });
    h.fixedSteps(200);
    EXPECT_NEAR(h.find("mopo")->transform().position().x, 1.0f, 0.05f);
    h.scene().destroy(h.find("katumies2"));
    h.frames(1);
    EXPECT_FALSE(h.component<SpringJoint2D>("mopo")->isConnected());
    h.component<Rigidbody2D>("mopo")->setVelocity({5, 0});
    h.fixedSteps(50);
    EXPECT_GT(h.find("mopo")->transform().position().x, 4.0f);
}

TEST(Physics2D, NonFiniteInputIsRefused) {
    Harness h([](Scene& s) {
        SceneObject* o = s.createObject("b");
        o->addComponent<Rigidbody2D>()->setGravityScale(0);
    });
    auto* rb = h.component<Rigidbody2D>("b");
    h.fixedSteps(1);
    rb->addForce({NAN, 0});
    rb->setVelocity({0, INFINITY});
    h.fixedSteps(5);
    EXPECT_EQ(h.find("b")->transform().position(), Vector3{});
    EXPECT_EQ(h.log().count(LogLevel::Warning), 2);
}

} // namespace
} // namespace engine
