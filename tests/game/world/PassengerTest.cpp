// The passenger on a two-dimensional bike: carried into a bar, he comes loose on that first
// contact only, falls heavy under the ground object and is gone 100 steps later.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Harness.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/scene/Scene.hpp"
#include "game/world/kyytilainen.hpp"

using namespace engine;

namespace {

// Counts the operations "sound1" is asked for.
class soundcount : public Behaviour {
public:
    int records = 0;
    const MessageTable* messages() const override {
        static MessageTable t = [] {
            MessageTable m;
            m.add("soitaennatys", [](Behaviour& b, const Value&) { ++static_cast<soundcount&>(b).records; });
            return m;
        }();
        return &t;
    }
};

// "mopo" rides along +X at 10 m/s, the passenger hinged on at his seat and sprung at his
// shoulders; a bar at his height stands 4 m on. Another hinge on the bike holds a box that is
// no passenger.
void passengerRide(Scene& s, const char* ground) {
    s.createObject("sound1")->addComponent<soundcount>();
    s.createObject(ground);
    s.createObject("takarengas")->addComponent<Body2D>()->setGravityScale(0);
    SceneObject* floor = s.createObject("floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider2D>()->size = {200, 1};
    SceneObject* bar = s.createObject("bar");
    bar->transform().setPosition({5, 1.6f, 0});
    bar->addComponent<BoxCollider2D>()->size = {0.3f, 0.6f};

    SceneObject* bike = s.createObject("mopo");
    bike->transform().setPosition({0, 0.5f, 0});
    bike->addComponent<Body2D>()->setBodyType(BodyType2D::Kinematic);
    SceneObject* man = s.createObject("katumies2");
    man->transform().setPosition({-0.5f, 1.5f, 0});
    auto* body = man->addComponent<Body2D>();
    body->setMass(0.5f);
    man->addComponent<BoxCollider2D>()->size = {0.4f, 1};
    man->addComponent<game::kyytilainen>();
    auto* seat = bike->addComponent<Hinge2D>();
    seat->connectedBody = body;
    seat->anchor = {-0.5f, 0.5f};
    seat->connectedAnchor = {0, -0.5f};
    auto* back = bike->addComponent<SpringJoint2D>();
    back->connectedBody = body;
    back->anchor = {-0.5f, 1.5f};
    back->connectedAnchor = {0, 0.5f};
    back->frequency = 5;
    back->dampingRatio = 1;
    SceneObject* box = s.createObject("crate");
    box->transform().setPosition({0, 3, 0});
    auto* held = box->addComponent<Body2D>();
    auto* other = bike->addComponent<Hinge2D>();
    other->connectedBody = held;
    other->anchor = {0, 2.5f};
}

// Rides until the passenger has been hit; the number of steps it took.
int rideIntoTheBar(Harness& h) {
    Transform& bike = h.find("mopo")->transform();
    auto* p = h.component<game::kyytilainen>("katumies2");
    int steps = 0;
    while (p->kerran == 0 && steps < 200) {
        bike.setPosition(bike.position() + Vector3{0.2f, 0, 0});
        h.fixedSteps(1);
        ++steps;
    }
    return steps;
}

} // namespace

TEST(Passenger, TheFirstContactKnocksHimLooseHeavyUnderTheGround) {
    Harness h([](Scene& s) { passengerRide(s, "Bottom"); });
    h.fixedSteps(10);
    auto* p = h.component<game::kyytilainen>("katumies2");
    ASSERT_EQ(p->kerran, 0) << "riding along, he touches nothing";
    const int steps = rideIntoTheBar(h);
    ASSERT_EQ(p->kerran, 1);
    EXPECT_GT(steps, 15) << "hit by the bar, 4 m on at 0.2 m a step";
    EXPECT_LT(steps, 30);
    EXPECT_EQ(h.component<soundcount>("sound1")->records, 1);
    auto* body = h.component<Body2D>("katumies2");
    EXPECT_FLOAT_EQ(body->gravityScale(), 3);
    EXPECT_FLOAT_EQ(body->mass(), 3);
    EXPECT_FLOAT_EQ(h.component<Body2D>("takarengas")->mass(), 3);
    EXPECT_EQ(h.find("katumies2")->transform().parent(), &h.find("Bottom")->transform());
    // His two joints are gone, the crate's hinge holds.
    h.frames(1);
    SceneObject* bike = h.find("mopo");
    EXPECT_EQ(bike->getComponents<SpringJoint2D>().size(), 0u);
    ASSERT_EQ(bike->getComponents<Hinge2D>().size(), 1u);
    EXPECT_TRUE(bike->getComponent<Hinge2D>()->isConnected());
    EXPECT_EQ(bike->getComponent<Hinge2D>()->connectedBody->object().name, "crate");
}

TEST(Passenger, FallsFreeHearsNoSecondContactAndGoesAfterAHundredSteps) {
    Harness h([](Scene& s) { passengerRide(s, "Bottom2"); });
    rideIntoTheBar(h);
    auto* p = h.component<game::kyytilainen>("katumies2");
    ASSERT_EQ(p->kerran, 1);
    EXPECT_EQ(h.find("katumies2")->transform().parent(), &h.find("Bottom2")->transform())
        << "no \"Bottom\": \"Bottom2\"";
    std::shared_ptr<bool> alive = h.find("katumies2")->aliveToken();
    const float from = h.find("katumies2")->transform().position().y;
    h.fixedSteps(60); // he lands on the floor meanwhile
    EXPECT_LT(h.find("katumies2")->transform().position().y, from - 0.3f) << "loose, he fell";
    EXPECT_EQ(h.component<soundcount>("sound1")->records, 1) << "only the first contact counts";
    h.fixedSteps(40);
    EXPECT_TRUE(*alive);
    EXPECT_FLOAT_EQ(p->mytime, 100);
    h.fixedSteps(1);
    EXPECT_FALSE(*alive);
}
