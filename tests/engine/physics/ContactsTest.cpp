#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

using testing::box;
using testing::ground;

// Writes down every callback it gets.
struct Recorder : Behaviour {
    std::vector<std::string> events;
    std::vector<Collision> enters;
    void onCollisionEnter(const Collision& c) override {
        events.push_back("enter " + c.name());
        enters.push_back(c);
    }
    void onCollisionExit(const Collision& c) override { events.push_back("exit " + c.name()); }
    void onTriggerEnter(Collider& c) override { events.push_back("trigger enter " + c.object().name); }
    void onTriggerExit(Collider& c) override { events.push_back("trigger exit " + c.object().name); }
};

TEST(Contacts, ABoxRestsOnABox) {
    Harness h([](Scene& s) {
        box(s, "bottom", {0, 0.5f, 0}, {2, 1, 2}, 0);
        box(s, "top", {0, 1.6f, 0}, {1, 1, 1}, 5);
    });
    h.fixedSteps(150);
    Transform& t = h.find("top")->transform();
    EXPECT_NEAR(t.position().y, 1.5f, 0.02f);
    EXPECT_NEAR(t.position().x, 0, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(t.rotation(), Quaternion::identity()), 0, 0.5f);
    EXPECT_LT(h.component<RigidBody>("top")->velocity().magnitude(), 0.02f);
}

TEST(Contacts, FrictionStopsASlide) {
    // Friction 0.6 on both sides: the pair grips with 0.36, so 5 m/s stops in 25 / (2·0.36·g).
    Harness h([](Scene& s) {
        ground(s);
        box(s, "crate", {0, 0.5f, 0}, {1, 1, 1}, 10);
    });
    h.fixedSteps(5);
    auto* rb = h.component<RigidBody>("crate");
    rb->setVelocity({5, 0, 0});
    h.fixedSteps(250);
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);
    float expected = 25 / (2 * 0.36f * 9.81f);
    EXPECT_NEAR(h.find("crate")->transform().position().x, expected, 0.25f * expected);

    // Without friction it keeps going.
    Harness ice([](Scene& s) {
        ground(s, 50, {0, 0});
        box(s, "crate", {0, 0.5f, 0}, {1, 1, 1}, 10, {0, 0});
    });
    ice.fixedSteps(5);
    ice.component<RigidBody>("crate")->setVelocity({5, 0, 0});
    ice.fixedSteps(100);
    EXPECT_NEAR(ice.component<RigidBody>("crate")->velocity().x, 5, 0.05f);
}

TEST(Contacts, CollisionCallbacksReachBothSidesOncePerPair) {
    Harness h([](Scene& s) {
        SceneObject* g = ground(s);
        g->addComponent<Recorder>();
        RigidBody* rb = box(s, "crate", {0, 2, 0}, {1, 1, 1}, 2);
        rb->object().tag = "este";
        // A second collider on a child of the same body: one body, two pairs with the ground.
        SceneObject* foot = s.createObject("foot", &rb->object());
        foot->transform().setLocalPosition({0.8f, -0.25f, 0});
        foot->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        rb->object().addComponent<Recorder>();
    });
    h.fixedSteps(100);
    auto* groundRec = h.component<Recorder>("ground");
    auto* crateRec = h.component<Recorder>("crate");
    // The crate hears its own collider's contact and its child's, each once.
    EXPECT_EQ(groundRec->events, (std::vector<std::string>{"enter crate", "enter foot"}));
    EXPECT_EQ(crateRec->events, (std::vector<std::string>{"enter ground", "enter ground"}));
    const Collision& c = groundRec->enters.front();
    EXPECT_EQ(c.tag(), "este");
    EXPECT_EQ(c.rigidbody, h.component<RigidBody>("crate"));
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts.front().point.y, 0, 0.05f);
    EXPECT_NEAR(c.contacts.front().normal.y, -1, 1e-3f);    // from the crate towards the ground
    EXPECT_LT(c.relativeVelocity.y, -1.0f);                 // it came down at speed
    EXPECT_EQ(crateRec->enters.front().rigidbody, nullptr); // the ground is static

    // Lifted off: the pair ends.
    h.component<RigidBody>("crate")->setVelocity({0, 8, 0});
    h.fixedSteps(5);
    EXPECT_EQ(groundRec->events.size(), 4u);
    EXPECT_EQ(groundRec->events[2], "exit crate");
}

TEST(Contacts, ATriggerIsEnteredOnceAndLeftOnce) {
    Harness h([](Scene& s) {
        SceneObject* gate = s.createObject("maali");
        gate->transform().setPosition({0, 5, 0});
        auto* t = gate->addComponent<BoxCollider>();
        t->setSize({4, 1, 4});
        t->setTrigger(true);
        gate->addComponent<Recorder>();
        box(s, "ball", {0, 8, 0})->object().addComponent<Recorder>();
    });
    h.fixedSteps(120); // falls through the gate and on
    EXPECT_EQ(h.component<Recorder>("maali")->events,
              (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
    EXPECT_EQ(h.component<Recorder>("ball")->events,
              (std::vector<std::string>{"trigger enter maali", "trigger exit maali"}));
    // A trigger does not push.
    EXPECT_LT(h.find("ball")->transform().position().y, 0);
}

TEST(Contacts, ADisabledColliderIsNotThere) {
    Harness h([](Scene& s) {
        ground(s);
        box(s, "crate", {0, 2, 0});
    });
    h.component<BoxCollider>("ground")->setEnabled(false);
    h.fixedSteps(60);
    EXPECT_LT(h.find("crate")->transform().position().y, -1);
}

TEST(Contacts, ColliderOnAChildDetachedFromItsBodyBecomesStatic) {
    Harness h([](Scene& s) {
        RigidBody* rb = box(s, "crane", {0, 10, 0});
        rb->setUseGravity(false);
        SceneObject* part = s.createObject("part", &rb->object());
        part->transform().setLocalPosition({0, -3, 0});
        part->addComponent<BoxCollider>();
    });
    h.fixedSteps(1);
    h.find("part")->transform().setParent(nullptr);
    h.component<RigidBody>("crane")->setVelocity({0, -10, 0});
    h.fixedSteps(30);
    // The crane lands on the part it lost.
    EXPECT_NEAR(h.find("crane")->transform().position().y, 8.0f, 0.05f);
    EXPECT_EQ(h.component<BoxCollider>("part")->ownerBody(), nullptr);
}

// A square of two triangles at height y, 10 across, centred on the origin.
std::shared_ptr<const CollisionMesh> floorAt(float y) {
    return std::make_shared<const CollisionMesh>(std::vector<Vector3>{{-5, y, -5}, {5, y, -5}, {-5, y, 5}, {5, y, 5}},
                                                 std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3});
}

TEST(SharedMesh, CollidersShareItAndSwapItInPlaceAndAScaledOneMakesItsOwn) {
    auto low = floorAt(0), high = floorAt(2);
    Harness h([&](Scene& s) {
        for (float x : {0.0f, 20.0f}) {
            SceneObject* f = s.createObject(x == 0 ? "a" : "b");
            f->transform().setPosition({x, 0, 0});
            f->addComponent<MeshCollider>()->setMesh(low);
        }
        box(s, "crate", {0, 1, 0}, {1, 1, 1}, 5);
    });
    PhysicsWorld& w = h.runtime.physics();
    h.fixedSteps(60);
    RaycastHit hit;
    ASSERT_TRUE(w.raycast({20, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(h.find("crate")->transform().position().y, 0.5f, 0.02f);

    // "a" takes the higher floor, and a crate dropped on it rests on it; "b" keeps its own.
    auto* a = h.component<MeshCollider>("a");
    a->setMesh(high);
    EXPECT_EQ(a->vertices().front().y, 2);
    h.find("crate")->transform().setPosition({0, 4, 0});
    h.fixedSteps(120);
    ASSERT_TRUE(w.raycast({0, 5, 3}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, a);
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
    ASSERT_TRUE(w.raycast({20, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(h.find("crate")->transform().position().y, 2.5f, 0.02f);

    // Scaled, the collider builds a shape of its own at its scale.
    h.find("b")->transform().setLocalScale({1, 2, 1});
    h.component<MeshCollider>("b")->setMesh(high);
    h.fixedSteps(1);
    ASSERT_TRUE(w.raycast({20, 6, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.point.y, 4, 1e-4f);

    // A mesh with no whole triangle, or a vertex that is not finite, is refused.
    EXPECT_FALSE(CollisionMesh({{0, 0, 0}}, {0, 0, 7}).usable());
    EXPECT_FALSE(CollisionMesh({{0, 0, 0}, {1, 0, 0}, {0, NAN, 1}}, {0, 1, 2}).usable());
    a->setMesh(std::make_shared<const CollisionMesh>(std::vector<Vector3>{{0, 0, 0}}, std::vector<std::uint32_t>{}));
    EXPECT_EQ(a->sharedMesh(), high);
}

TEST(Raycast, HitsTheNearestColliderAndIgnoresItsOwnHierarchy) {
    Harness h([](Scene& s) {
        ground(s);
        box(s, "near", {0, 0.5f, 5}, {1, 1, 1}, 0);
        box(s, "far", {0, 0.5f, 10}, {1, 1, 1}, 0);
        RigidBody* me = box(s, "me", {0, 0.5f, 0});
        SceneObject* arm = s.createObject("arm", &me->object());
        arm->transform().setLocalPosition({0, 0, 2});
        arm->addComponent<SphereCollider>();
        SceneObject* gate = s.createObject("gate");
        gate->transform().setPosition({0, 0.5f, 3.5f});
        auto* t = gate->addComponent<BoxCollider>();
        t->setTrigger(true);
    });
    PhysicsWorld& w = h.runtime.physics();
    RaycastHit hit;
    RaycastQuery own;
    own.ignoreHierarchy = &h.find("me")->transform();
    ASSERT_TRUE(w.raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100, own));
    EXPECT_EQ(hit.collider->object().name, "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(hit.rigidbody, h.component<RigidBody>("near"));

    // Without the ignore list the body's own child is nearest; its collider is told apart.
    ASSERT_TRUE(w.raycast({0, 0.5f, 0.9f}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->object().name, "arm");
    // Triggers only when asked for.
    RaycastQuery triggers = own;
    triggers.hitTriggers = true;
    ASSERT_TRUE(w.raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100, triggers));
    EXPECT_EQ(hit.collider->object().name, "gate");
    // Too short, and straight down onto the ground.
    EXPECT_FALSE(w.raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 4.0f, own));
    ASSERT_TRUE(w.raycast({0, 3, -5}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider->object().name, "ground");
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_FALSE(w.raycast({0, NAN, 0}, {0, -1, 0}, hit, 10));
}

TEST(Raycast, HitsAlongTheWholeOfALongBox) {
    // Tracks are long: a 4 km slab must answer a downward ray anywhere along it.
    Harness h([](Scene& s) { box(s, "slab", {0, -0.5f, 0}, {4000, 1, 10}, 0); });
    PhysicsWorld& w = h.runtime.physics();
    for (float x : {-1990.0f, -1500.0f, -10.0f, 0.0f, 700.0f, 1500.0f, 1999.0f, 1999.9f}) {
        RaycastHit hit;
        ASSERT_TRUE(w.raycast({x, 1, 0}, {0, -1, 0}, hit, 5)) << x;
        EXPECT_NEAR(hit.distance, 1.0f, 1e-3f) << x;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << x;
    }
    RaycastHit miss;
    EXPECT_FALSE(w.raycast({2000.5f, 1, 0}, {0, -1, 0}, miss, 5));
}

TEST(Raycast, StaticSceneryTheGameMovesIsFoundWhereItWent) {
    // Scenery stands still for many steps, then moves by itself or with its parent; the step
    // after, rays find it at its new place and not at the old one.
    Harness h([](Scene& s) {
        SceneObject* holder = s.createObject("holder");
        SceneObject* slab = s.createObject("slab", holder);
        slab->transform().setLocalPosition({0, -0.5f, 0});
        slab->addComponent<BoxCollider>()->setSize({10, 1, 10});
    });
    PhysicsWorld& w = h.runtime.physics();
    auto floorAt = [&](float x) {
        RaycastHit hit;
        return w.raycast({x, 5, 0}, {0, -1, 0}, hit, 20) ? 5 - hit.distance : -100.0f;
    };
    h.fixedSteps(20);
    EXPECT_NEAR(floorAt(0), 0, 1e-3f);
    struct Move {
        const char* what;
        const char* object;
        Vector3 to;
        float x;    // where the floor is now
        float y;    // its height there
        float oldX; // where it was, now empty
    };
    for (const Move& m : {Move{"the slab itself", "slab", {100, -0.5f, 0}, 100, 0, 0},
                          Move{"its parent", "holder", {0, 3, 0}, 100, 3, -100},
                          Move{"its parent again", "holder", {-200, 0, 0}, -100, 0, 100}}) {
        h.find(m.object)->transform().setLocalPosition(m.to);
        h.fixedSteps(1);
        EXPECT_NEAR(floorAt(m.x), m.y, 1e-3f) << m.what;
        EXPECT_EQ(floorAt(m.oldX), -100.0f) << m.what;
        h.fixedSteps(10);
        EXPECT_NEAR(floorAt(m.x), m.y, 1e-3f) << m.what << ", steps later";
    }
}

} // namespace
} // namespace engine
