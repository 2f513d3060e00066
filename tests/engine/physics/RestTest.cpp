#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/physics/Joint.hpp"
#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

using testing::box;
using testing::ground;

// Two boxes on a cone-twist joint, let rest, dropped onto a slab; a third box held asleep above
// the first, to be let fall on it.
void pair(Scene& s) {
    ground(s);
    RigidBody* a = box(s, "a", {0, 0.8f, 0}, {1, 0.3f, 0.3f}, 5);
    RigidBody* b = box(s, "b", {1.05f, 0.8f, 0}, {1, 0.3f, 0.3f}, 5);
    auto* j = b->object().addComponent<ConeTwistJoint>();
    j->connectedBody.reset(a);
    j->anchor = {-0.525f, 0, 0};
    j->axis = {1, 0, 0};
    j->swingLimit = 40;
    j->twistLimit = 10;
    a->setRestsWhenStill(true);
    b->setRestsWhenStill(true);
    RigidBody* dropper = box(s, "dropper", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 20);
    dropper->setRestsWhenStill(true); // or, awake for good on the pair, it would keep it awake
    dropper->sleep();
}

TEST(Rest, AJointedPairLetRestSettlesLiesStillAndWakesWhenDisturbed) {
    enum class Disturb { Force, Velocity, Teleport, Landing };
    for (Disturb how : {Disturb::Force, Disturb::Velocity, Disturb::Teleport, Disturb::Landing}) {
        SCOPED_TRACE(static_cast<int>(how));
        Harness h(pair);
        RigidBody& a = *h.component<RigidBody>("a");
        RigidBody& b = *h.component<RigidBody>("b");
        h.fixedSteps(20);
        EXPECT_FALSE(a.isResting()) << "falling, it is far from still";
        h.fixedSteps(300);
        ASSERT_TRUE(a.isResting());
        ASSERT_TRUE(b.isResting());
        EXPECT_NEAR(a.position().y, 0.15f, 0.05f) << "it rests on the slab, not above or in it";
        // Resting, nothing moves it: not gravity, not the solver's tremble.
        const Vector3 pa = a.position(), pb = b.position();
        const Quaternion qa = a.rotation();
        h.fixedSteps(100);
        EXPECT_EQ(a.position(), pa);
        EXPECT_EQ(b.position(), pb);
        EXPECT_EQ(a.rotation(), qa);
        EXPECT_EQ(a.velocity(), Vector3{});

        switch (how) {
        case Disturb::Force: a.addForce({0, 2000, 0}); break;
        case Disturb::Velocity: a.setVelocity({0, 3, 0}); break;
        case Disturb::Teleport: a.object().transform().setPosition(pa + Vector3{0, 1, 0}); break;
        case Disturb::Landing: h.component<RigidBody>("dropper")->wakeUp(); break;
        }
        const int steps = how == Disturb::Landing ? 40 : 3;
        h.fixedSteps(steps);
        EXPECT_FALSE(a.isResting());
        EXPECT_FALSE(b.isResting()) << "the body jointed to it wakes with it";
        if (how == Disturb::Landing) {
            EXPECT_LT(h.component<RigidBody>("dropper")->position().y, 1.0f) << "it lands on the pair, not through";
            EXPECT_GT(h.component<RigidBody>("dropper")->position().y, 0.3f);
        } else {
            EXPECT_GT(a.position().y, pa.y + 0.05f) << "woken, it moves as told";
        }
        EXPECT_NE(b.position(), pb);
        // Left alone again, it settles and rests again.
        h.fixedSteps(400);
        EXPECT_TRUE(a.isResting());
        EXPECT_TRUE(b.isResting());
    }
}

// Whether and when a body rests follows from its own motion only: two runs rest, wake and
// rest again on the same steps, to the bit, as a recorded ride and its replay must.
TEST(Rest, TwoRunsRestAndWakeOnTheSameSteps) {
    auto run = [] {
        Harness h(pair);
        std::vector<std::uint64_t> hashes;
        for (int i = 0; i < 16; ++i) {
            if (i == 8) h.component<RigidBody>("dropper")->wakeUp();
            h.fixedSteps(50);
            hashes.push_back(h.runtime.physics().stateHash() ^ (h.component<RigidBody>("a")->isResting() ? 1u : 0u));
        }
        return hashes;
    };
    EXPECT_EQ(run(), run());
}

TEST(Rest, ABodyNotLetRestStaysAwakeAndOneLetRestKeepsMovingWhileItSlides) {
    Harness h([](Scene& s) {
        ground(s, 200, {.friction = 0});
        box(s, "awake", {0, 0.5f, 0});
        box(s, "slider", {0, 0.5f, 20})->setRestsWhenStill(true);
    });
    h.component<RigidBody>("slider")->setVelocity({3, 0, 0});
    h.fixedSteps(300);
    EXPECT_FALSE(h.component<RigidBody>("awake")->isResting()) << "bodies stay awake unless let rest";
    EXPECT_FALSE(h.component<RigidBody>("slider")->isResting()) << "a slow slide is not rest";
    EXPECT_GT(h.component<RigidBody>("slider")->position().x, 10.0f);
}

} // namespace
} // namespace engine
