#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Joint.hpp"
#include "tests/engine/physics/Fixtures.hpp"

namespace engine {
namespace {

using testing::box;

TEST(HingeJoint, AHingedBarSwingsAboutItsAxisAndStopsAtItsLimits) {
    struct Case {
        bool limited;
        float expectLow, expectHigh; // the swing's extremes, degrees from hanging straight
    } cases[] = {{false, -91, 91}, {true, -31, 31}};
    for (const Case& c : cases) {
        Harness h([&](Scene& s) {
            // A bar hanging from a point fixed in the world at (0, 2, 0), let go 90 degrees up.
            RigidBody* bar = box(s, "bar", {0, 2, 0.5f}, {0.1f, 0.1f, 1}, 2);
            auto* j = bar->object().addComponent<HingeJoint>();
            j->anchor = {0, 0, -0.5f};
            j->axis = {1, 0, 0};
            j->useLimits = c.limited;
            j->minAngle = -30;
            j->maxAngle = 30;
        });
        // From its rest pose (level) it falls; with limits it stops 30 degrees down.
        float lowest = 1e9f, highest = -1e9f, farthest = 0;
        for (int i = 0; i < 200; ++i) {
            h.fixedSteps(1);
            Transform& t = h.find("bar")->transform();
            Vector3 pivot{0, 2, 0};
            Vector3 arm = t.transformPoint({0, 0, 0.5f}) - pivot;
            farthest = std::max(farthest, std::fabs(t.position().x));
            float below = -std::atan2(arm.y, arm.z) * math::Rad2Deg; // degrees under level
            lowest = std::min(lowest, below);
            highest = std::max(highest, below);
            ASSERT_NEAR((t.transformPoint({0, 0, -0.5f}) - pivot).magnitude(), 0, 0.02f)
                << "the anchor holds, step " << i;
        }
        EXPECT_LT(farthest, 1e-3f) << "it turns only about its axis";
        if (c.limited) {
            EXPECT_NEAR(highest, 30, 3) << "stopped at the limit";
        } else {
            EXPECT_GT(highest, 150) << "swung down through the bottom and up the far side";
        }
        EXPECT_GT(lowest, -3);
    }
}

TEST(ConeTwistJoint, AChainHangsWithinItsConeAndKeepsItsLinks) {
    // Two links: the top one held to the world, the second to the first; let go level.
    Harness h([&](Scene& s) {
        RigidBody* top = box(s, "top", {0.5f, 3, 0}, {1, 0.1f, 0.1f}, 2);
        auto* a = top->object().addComponent<ConeTwistJoint>();
        a->anchor = {-0.5f, 0, 0};
        a->axis = {1, 0, 0};
        a->swingLimit = 170;
        a->twistLimit = 10;
        RigidBody* low = box(s, "low", {1.5f, 3, 0}, {1, 0.1f, 0.1f}, 2);
        auto* b = low->object().addComponent<ConeTwistJoint>();
        b->connectedBody.reset(top);
        b->anchor = {-0.5f, 0, 0};
        b->axis = {1, 0, 0};
        b->swingLimit = 25;
        b->twistLimit = 10;
    });
    float worst = 0;
    for (int i = 0; i < 300; ++i) {
        h.fixedSteps(1);
        Transform& t = h.find("top")->transform();
        Transform& l = h.find("low")->transform();
        ASSERT_NEAR((t.transformPoint({-0.5f, 0, 0}) - Vector3{0, 3, 0}).magnitude(), 0, 0.03f) << "step " << i;
        ASSERT_NEAR((l.transformPoint({-0.5f, 0, 0}) - t.transformPoint({0.5f, 0, 0})).magnitude(), 0, 0.03f)
            << "step " << i;
        worst = std::max(worst, Vector3::angle(t.right(), l.right()));
    }
    // It fell from level to hanging, and the lower link never bent more than its cone.
    EXPECT_LT(h.find("top")->transform().position().y, 2.7f);
    EXPECT_LT(worst, 25 + 4.0f);
    EXPECT_GT(worst, 5.0f) << "the lower link did swing";
}

TEST(Joint, IsInForceOnlyWhileABodyIsDynamicAndAgainAfterASwitch) {
    Harness h([&](Scene& s) {
        RigidBody* bar = box(s, "bar", {0, 2, 0.5f}, {0.1f, 0.1f, 1}, 2);
        bar->setKinematic(true);
        auto* j = bar->object().addComponent<HingeJoint>();
        j->anchor = {0, 0, -0.5f};
        j->useLimits = false;
    });
    h.fixedSteps(20);
    Transform& t = h.find("bar")->transform();
    EXPECT_NEAR(t.position().y, 2, 1e-4f) << "kinematic: it stays where it is put";
    // Moved while kinematic, then let go: the joint holds it at its new place.
    t.setPosition({0, 5, 0.5f});
    h.fixedSteps(1);
    h.component<RigidBody>("bar")->setKinematic(false);
    float lowest = 1e9f;
    for (int i = 0; i < 100; ++i) {
        h.fixedSteps(1);
        ASSERT_NEAR((t.transformPoint({0, 0, -0.5f}) - Vector3{0, 5, 0}).magnitude(), 0, 0.03f) << "step " << i;
        lowest = std::min(lowest, t.position().y);
    }
    EXPECT_LT(lowest, 4.6f) << "it swung down about the anchor";
    // Removing the joint lets it fall.
    h.scene().destroy(h.find("bar")->getComponent<HingeJoint>());
    h.fixedSteps(50);
    EXPECT_LT(t.position().y, 3.0f);
}

} // namespace
} // namespace engine
