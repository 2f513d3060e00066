/*
 * Drives 2D bodies, joints and contact callbacks through small scenes, each built by the function
 * handed to a Harness and then stepped in units of 0.02 s. Positions and velocities are read back
 * through the objects' transforms and bodies, while contacts are read from Listener2D components
 * that log what each side was told. The contact tests compare whole logs, so a repeated, missing
 * or misordered callback fails them. Every test builds its own Harness, but checks within a test
 * follow on from the state earlier steps left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Physics2D.hpp"
#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

TEST(Physics2D, GravityScaleSetsTheFall) {
    Harness h([](Scene& s) {
        // The scale also sets x, to 5 and 15, which keeps the two falling boxes from touching.
        for (float scale : {1.0f, 3.0f}) {
            SceneObject* o = s.createObject(scale == 1 ? "one" : "three");
            o->transform().setPosition({scale * 5, 100, 7});
            o->addComponent<Body2D>()->setGravityScale(scale);
            o->addComponent<BoxCollider2D>();
        }
    });
    // 50 steps make one second, so the speed reached equals the acceleration: 9.81 and three times
    // that.
    h.fixedSteps(50);
    EXPECT_NEAR(h.component<Body2D>("one")->velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(h.component<Body2D>("three")->velocity().y, -3 * 9.81f, 0.03f);
    EXPECT_FLOAT_EQ(h.find("one")->transform().position().z, 7); // depth is kept
}

TEST(Physics2D, ABodyLandsOnAStaticCollider) {
    Harness h([](Scene& s) {
        SceneObject* floor = s.createObject("floor");
        floor->addComponent<BoxCollider2D>()->size = {20, 1};
        SceneObject* o = s.createObject("crate");
        o->transform().setPosition({0, 3, 0});
        auto* rb = o->addComponent<Body2D>();
        rb->setMass(3);
        o->addComponent<BoxCollider2D>();
    });
    h.fixedSteps(150);
    // The floor is 1 high and centred on the origin, so its top is at 0.5; half the crate's height
    // on top of that puts its centre at 1.
    EXPECT_NEAR(h.find("crate")->transform().position().y, 1.0f, 0.03f);
}

// No connected body is set, so the hinge pins the bob to the world. The first loop checks the
// length after each step, because a joint that stretches and recovers would pass a check made only
// at the end.
TEST(Physics2D, AHingeHoldsAPendulumAtItsLengthUntilDestroyed) {
    Harness h([](Scene& s) {
        SceneObject* o = s.createObject("bob");
        o->transform().setPosition({2, 0, 0});
        o->addComponent<Body2D>();
        o->addComponent<CircleShape2D>()->radius = 0.2f;
        auto* j = o->addComponent<Hinge2D>();
        j->anchor = {-2, 0}; // the pivot, in the bob's space: the world origin
    });
    float lowest = 0;
    // Two seconds are enough for a 2 m pendulum let go level, which reaches the bottom after about
    // 0.85 s.
    for (int i = 0; i < 100; ++i) {
        h.fixedSteps(1);
        Vector3 p = h.find("bob")->transform().position();
        ASSERT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 2.0f, 0.03f) << "step " << i;
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, -1.95f); // it swung through the bottom
    auto* j = h.component<Hinge2D>("bob");
    EXPECT_TRUE(j->isConnected());
    h.scene().destroy(j);
    // The destroyed joint gets one frame before the physics steps that must find the bob loose.
    h.frames(1);
    h.fixedSteps(60);
    Vector3 p = h.find("bob")->transform().position();
    EXPECT_GT(std::sqrt(p.x * p.x + p.y * p.y), 3.0f); // loose, it flew off
}

TEST(Physics2D, ASpringPullsTowardsItsDistanceAndDiesWithItsBody) {
    Harness h([](Scene& s) {
        SceneObject* anchor = s.createObject("katumies2");
        anchor->transform().setPosition({0, 0, 0});
        anchor->addComponent<Body2D>()->setBodyType(BodyType2D::Static);
        SceneObject* o = s.createObject("mopo");
        o->transform().setPosition({3, 0, 0});
        auto* rb = o->addComponent<Body2D>();
        // With no gravity the spring is the only pull, so the bob moves along x alone and can
        // settle at the spring's distance of 1.
        rb->setGravityScale(0);
        o->addComponent<CircleShape2D>();
        auto* spring = o->addComponent<SpringJoint2D>();
        spring->connectedBody = anchor->getComponent<Body2D>();
        spring->autoConfigureDistance = false;
        spring->distance = 1;
        spring->frequency = 2;
        // A ratio of 1 is critical damping: it closes in from 3 to 1 without ringing, well within
        // the 4 s that follow.
        spring->dampingRatio = 1;
    });
    h.fixedSteps(200);
    EXPECT_NEAR(h.find("mopo")->transform().position().x, 1.0f, 0.05f);
    h.scene().destroy(h.find("katumies2"));
    h.frames(1);
    EXPECT_FALSE(h.component<SpringJoint2D>("mopo")->isConnected());
    // Free, it covers 5 m in the next second, from about 1 to 6. A spring still in force would
    // have drawn it back towards 1, short of the 4 checked.
    h.component<Body2D>("mopo")->setVelocity({5, 0});
    h.fixedSteps(50);
    EXPECT_GT(h.find("mopo")->transform().position().x, 4.0f);
}

TEST(Physics2D, NonFiniteInputIsRefused) {
    Harness h([](Scene& s) {
        SceneObject* o = s.createObject("b");
        // Weightless at the origin, the body has no reason to move, so the exact comparison with
        // zero shows that neither bad value got in.
        o->addComponent<Body2D>()->setGravityScale(0);
    });
    auto* rb = h.component<Body2D>("b");
    h.fixedSteps(1);
    rb->addForce({NAN, 0});
    rb->setVelocity({0, INFINITY});
    h.fixedSteps(5);
    EXPECT_EQ(h.find("b")->transform().position(), Vector3{});
    // One warning for each refused call; the count is exact, so an unrelated warning in this scene
    // would fail it too.
    EXPECT_EQ(h.log().count(LogLevel::Warning), 2);
}

// Keeps what it was told, in order: "+floor" for a collision that began, "-floor" ended,
// "T+gate" and "T-gate" for a trigger.
class Listener2D : public Behaviour, public ContactHandler2D {
public:
    std::vector<std::string> heard;
    // Copies of the begin events only, in the order heard, so they can be read after the callback
    // has returned.
    std::vector<Collision2D> met;
    // When set, this object is deactivated from inside the enter callback, after the event is
    // logged. Null leaves the world alone.
    SceneObject* hideOnEnter = nullptr;
    void onCollisionEnter2D(const Collision2D& c) override {
        heard.push_back("+" + c.name());
        met.push_back(c);
        if (hideOnEnter) hideOnEnter->setActive(false);
    }
    void onCollisionExit2D(const Collision2D& c) override { heard.push_back("-" + c.name()); }
    void onTriggerEnter2D(Collider2D& c) override { heard.push_back("T+" + c.object().name); }
    void onTriggerExit2D(Collider2D& c) override { heard.push_back("T-" + c.object().name); }
};

// The floor has no Body2D and so stays put. The crate falls 2 m, from 3 to its rest at 1, and
// lands after about 0.64 s at roughly 6.3 m/s.
void floorAndCrate(Scene& s) {
    SceneObject* floor = s.createObject("floor");
    floor->addComponent<BoxCollider2D>()->size = {20, 1};
    floor->addComponent<Listener2D>();
    SceneObject* o = s.createObject("crate");
    o->transform().setPosition({0, 3, 0});
    o->addComponent<Body2D>();
    o->addComponent<BoxCollider2D>();
    o->addComponent<Listener2D>();
}

TEST(Physics2DContacts, BothSidesHearABeginOnceAndAnEndWhenTheyPart) {
    Harness h(floorAndCrate);
    h.fixedSteps(100); // fallen and resting
    auto* crate = h.component<Listener2D>("crate");
    auto* floor = h.component<Listener2D>("floor");
    ASSERT_EQ(crate->heard, std::vector<std::string>{"+floor"});
    ASSERT_EQ(floor->heard, std::vector<std::string>{"+crate"});
    // A reference into `met`, which a further enter could reallocate, so it is read before the
    // world is stepped again. `collider` is the other side and `otherCollider` the listener's own.
    const Collision2D& c = crate->met[0];
    EXPECT_EQ(c.collider, h.component<BoxCollider2D>("floor"));
    EXPECT_EQ(c.otherCollider, h.component<BoxCollider2D>("crate"));
    EXPECT_EQ(c.rigidbody, nullptr) << "the floor has no body";
    EXPECT_NEAR(c.normal.y, 1, 1e-4f) << "from the floor towards the crate";
    EXPECT_NEAR(c.point.y, 0.5f, 0.05f);
    EXPECT_GT(c.relativeVelocity.y, 5) << "the floor came up at the falling crate";
    EXPECT_NEAR(floor->met[0].normal.y, -1, 1e-4f);
    EXPECT_EQ(floor->met[0].rigidbody, h.component<Body2D>("crate"));
    EXPECT_NEAR(floor->met[0].relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);

    h.component<Body2D>("crate")->setVelocity({0, 10});
    // In 0.2 s the crate rises about 1.8 m and is still climbing, so it cannot land and add a
    // second enter.
    h.fixedSteps(10);
    EXPECT_EQ(crate->heard, (std::vector<std::string>{"+floor", "-floor"}));
    EXPECT_EQ(floor->heard, (std::vector<std::string>{"+crate", "-crate"}));
}

TEST(Physics2DContacts, ATriggerIsEnteredAndLeftAndDoesNotHold) {
    Harness h([](Scene& s) {
        SceneObject* gate = s.createObject("gate");
        auto* c = gate->addComponent<BoxCollider2D>();
        c->size = {1, 4};
        c->isTrigger = true;
        SceneObject* o = s.createObject("ball");
        o->transform().setPosition({-3, 0, 0});
        auto* rb = o->addComponent<Body2D>();
        rb->setGravityScale(0);
        // 0.2 m a step against a gate 1 m wide: the ball spends several steps inside, and after 60
        // steps it is 12 m on, well past it.
        rb->setVelocity({10, 0});
        o->addComponent<CircleShape2D>();
        o->addComponent<Listener2D>();
    });
    h.fixedSteps(60);
    EXPECT_EQ(h.component<Listener2D>("ball")->heard, (std::vector<std::string>{"T+gate", "T-gate"}));
    EXPECT_NEAR(h.component<Body2D>("ball")->velocity().x, 10, 1e-3f);
}

TEST(Physics2DContacts, AColliderTakenAwayInTheCallIsNotToldAbout) {
    Harness h(floorAndCrate);
    // The floor, told first, takes the crate out of the world before the crate hears of it.
    h.component<Listener2D>("floor")->hideOnEnter = h.find("crate");
    h.fixedSteps(100);
    // Only the enter: the floor gets no exit for the crate that was deactivated during the call.
    EXPECT_EQ(h.component<Listener2D>("floor")->heard, std::vector<std::string>{"+crate"});
    EXPECT_TRUE(h.component<Listener2D>("crate")->heard.empty());
    h.find("crate")->setActive(true);
    h.fixedSteps(5);
    EXPECT_TRUE(h.component<Listener2D>("crate")->heard.empty()) << "the sleeping-in crate is above the floor again";
}

// The load stands on a hinge at its foot, (-1, 0.5), and would topple by itself; a spring at its
// head, (-1, 1.5), keeps it upright. Both joints sit on the carrier, and their two ends coincide
// at the start, so nothing is under strain before the carrier moves.
TEST(Physics2DContacts, AKinematicBodyMovedByItsTransformCarriesWhatItHolds) {
    Harness h([](Scene& s) {
        SceneObject* carrier = s.createObject("carrier");
        carrier->addComponent<Body2D>()->setBodyType(BodyType2D::Kinematic);
        SceneObject* load = s.createObject("load");
        load->transform().setPosition({-1, 1, 0});
        load->addComponent<Body2D>();
        load->addComponent<BoxCollider2D>()->size = {0.4f, 1};
        auto* hinge = carrier->addComponent<Hinge2D>();
        hinge->connectedBody = load->getComponent<Body2D>();
        hinge->anchor = {-1, 0.5f};
        hinge->connectedAnchor = {0, -0.5f};
        auto* spring = carrier->addComponent<SpringJoint2D>();
        spring->connectedBody = load->getComponent<Body2D>();
        spring->anchor = {-1, 1.5f};
        spring->connectedAnchor = {0, 0.5f};
        spring->frequency = 5;
        spring->dampingRatio = 1;
    });
    Transform& carrier = h.find("carrier")->transform();
    h.fixedSteps(1);
    for (int i = 0; i < 150; ++i) {
        carrier.setPosition(carrier.position() + Vector3{0.5f, 0, 0}); // 25 m/s
        h.fixedSteps(1);
    }
    Vector3 load = h.find("load")->transform().position();
    EXPECT_NEAR(load.x, carrier.position().x - 1, 0.1f);
    EXPECT_NEAR(load.y, 1, 0.1f) << "held upright on the hinge by the spring";
    // The load has to have the carrier's speed as its own velocity, 0.5 m / 0.02 s = 25 m/s, not
    // merely be put in the right place after each step.
    EXPECT_NEAR(h.component<Body2D>("load")->velocity().x, 25, 0.5f);
    // A jump is no blow: what it holds is pulled across, not flung.
    carrier.setPosition(carrier.position() + Vector3{100, 0, 0});
    h.fixedSteps(1);
    // Read as motion, 100 m in one step would be 5000 m/s; the bound of 200 shows that the jump is
    // not passed on as speed.
    EXPECT_LT(h.component<Body2D>("load")->velocity().magnitude(), 200);
}

} // namespace
} // namespace engine
