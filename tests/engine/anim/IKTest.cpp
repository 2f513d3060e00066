/*
 * Checks the two-bone IK solver and the look-at solver against real transforms in a small scene.
 * The Leg fixture builds a hip, thigh, calf and foot hierarchy, the solver rotates those bones in
 * place, and the tests read world positions and angles back from the same transforms. Goals are
 * placed relative to the thigh's world position, the root of the chain, so reach follows from the
 * bone lengths alone: 0.45 + 0.45 = 0.9 m.
 */
#include <gtest/gtest.h>

#include "engine/anim/IK.hpp"
#include "engine/app/Harness.hpp"

using namespace engine;

namespace {

// A leg hanging from a tilted hip: thigh and calf 0.45 m each, with rotations on every bone so
// the solver cannot lean on identity frames.
struct Leg {
    Harness h{[](Scene& s) {
        auto* hip = s.createObject("hip");
        hip->transform().setPosition({0.3f, 1.0f, -0.2f});
        hip->transform().setRotation(Quaternion::euler(10, 25, -5));
        auto* thigh = s.createObject("thigh", hip);
        thigh->transform().setLocalPosition({0.1f, 0, 0});
        thigh->transform().setLocalRotation(Quaternion::euler(5, 0, 3));
        auto* calf = s.createObject("calf", thigh);
        calf->transform().setLocalPosition({0, -0.45f, 0});
        calf->transform().setLocalRotation(Quaternion::euler(-20, 10, 0)); // a slight bend
        auto* foot = s.createObject("foot", calf);
        foot->transform().setLocalPosition({0, -0.45f, 0});
    }};
    // These references point into the scene owned by h. Members are initialised in declaration
    // order, so h must stay declared above them.
    Transform& thigh = h.find("thigh")->transform();
    Transform& calf = h.find("calf")->transform();
    Transform& foot = h.find("foot")->transform();
};

// Subtracts from p - a its part along the line, leaving the perpendicular offset. The line is
// infinite in both directions, and a and b must differ or there is no direction to project on.
float distanceToLine(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 d = (b - a).normalized();
    return (p - a - d * Vector3::dot(p - a, d)).magnitude();
}

} // namespace

TEST(TwoBoneIK, ReachableGoalsAreMetWithinAMillimetre) {
    // The goals lie between about 0.21 m and 0.89 m from the thigh, inside the 0.9 m reach: {0.05,
    // -0.2, 0} folds the knee hard, {0, -0.89, 0} leaves the leg almost straight.
    const Vector3 offsets[] = {{0, -0.6f, 0.1f},     {0.3f, -0.5f, 0.2f},  {0, -0.89f, 0},
                               {-0.2f, -0.1f, 0.3f}, {0.05f, -0.2f, 0.0f}, {0.4f, 0.3f, -0.2f}};
    for (Vector3 off : offsets) {
        Leg leg;
        Vector3 goal = leg.thigh.position() + off;
        TwoBoneGoal g;
        g.position = goal;
        ASSERT_TRUE(solveTwoBoneIK(leg.thigh, leg.calf, leg.foot, g));
        EXPECT_LT(Vector3::distance(leg.foot.position(), goal), 1e-3f) << toString(off);
        // Bones are rotated, never stretched.
        EXPECT_NEAR(Vector3::distance(leg.thigh.position(), leg.calf.position()), 0.45f, 1e-4f);
        EXPECT_NEAR(Vector3::distance(leg.calf.position(), leg.foot.position()), 0.45f, 1e-4f);
    }
}

TEST(TwoBoneIK, UnreachableGoalStraightensTheChainTowardsIt) {
    Leg leg;
    Vector3 root = leg.thigh.position();
    // This offset is about 1.87 m long, roughly twice the 0.9 m reach, yet the solver is still
    // expected to return true.
    Vector3 goal = root + Vector3(0.5f, -1.5f, 1.0f);
    TwoBoneGoal g;
    g.position = goal;
    ASSERT_TRUE(solveTwoBoneIK(leg.thigh, leg.calf, leg.foot, g));
    EXPECT_LT(distanceToLine(leg.calf.position(), root, goal), 1e-3f);
    EXPECT_LT(distanceToLine(leg.foot.position(), root, goal), 1e-3f);
    EXPECT_NEAR(Vector3::distance(root, leg.foot.position()), 0.9f, 1e-3f);
    // distanceToLine also accepts points behind the root, so the sign of the dot product rules out
    // a leg stretched away from the goal.
    EXPECT_GT(Vector3::dot(leg.foot.position() - root, goal - root), 0.0f);
}

TEST(TwoBoneIK, HalfWeightGivesAPoseBetweenTheAnimatedOneAndTheSolution) {
    // Three legs built alike start in the same pose, so one world-space goal and one recorded
    // start serve for them all.
    Leg full, half, none;
    Vector3 start = full.foot.position();
    Quaternion startThigh = full.thigh.localRotation();
    Vector3 goal = full.thigh.position() + Vector3(0.3f, -0.4f, 0.35f);
    TwoBoneGoal g;
    g.position = goal;
    solveTwoBoneIK(full.thigh, full.calf, full.foot, g);
    g.positionWeight = 0.5f;
    solveTwoBoneIK(half.thigh, half.calf, half.foot, g);
    g.positionWeight = 0.0f;
    solveTwoBoneIK(none.thigh, none.calf, none.foot, g);

    EXPECT_LT(Vector3::distance(none.foot.position(), start), 1e-6f);
    float fullAngle = Quaternion::angle(startThigh, full.thigh.localRotation());
    float halfAngle = Quaternion::angle(startThigh, half.thigh.localRotation());
    // Without a clear full turn the halving check below would pass even if nothing moved.
    ASSERT_GT(fullAngle, 5.0f);
    EXPECT_NEAR(halfAngle, fullAngle * 0.5f, 0.05f);
    float d = Vector3::distance(half.foot.position(), goal);
    EXPECT_GT(d, 0.05f);
    EXPECT_LT(d, Vector3::distance(start, goal));
}

TEST(TwoBoneIK, ThePoleChoosesWhichWayTheKneeBends) {
    struct Case {
        const char* what;
        Vector3 hintOffset;
        float sign; // expected side of the knee along world Z
    };
    const Case cases[] = {{"front", {0, -0.45f, 1.0f}, 1.0f}, {"back", {0, -0.45f, -1.0f}, -1.0f}};
    for (auto& c : cases) {
        Leg leg;
        Vector3 root = leg.thigh.position();
        TwoBoneGoal g;
        g.position = root + Vector3(0, -0.6f, 0);
        g.hint = root + c.hintOffset;
        ASSERT_TRUE(solveTwoBoneIK(leg.thigh, leg.calf, leg.foot, g));
        EXPECT_LT(Vector3::distance(leg.foot.position(), g.position), 1e-3f) << c.what;
        // The goal is 0.6 m straight down, so the knee sits sqrt(0.45² - 0.3²) = 0.335 m off the
        // line from thigh to foot. Multiplying by sign lets one threshold of 0.2 serve both
        // directions.
        float side = leg.calf.position().z - root.z;
        EXPECT_GT(side * c.sign, 0.2f) << c.what;
    }
}

TEST(TwoBoneIK, GoalRotationTurnsTheEndBoneByItsWeight) {
    Leg leg;
    Quaternion wanted = Quaternion::euler(0, 90, 0);
    Quaternion before = leg.foot.rotation();
    TwoBoneGoal g;
    g.positionWeight = 0.0f;
    g.rotation = wanted;
    g.rotationWeight = 0.5f;
    solveTwoBoneIK(leg.thigh, leg.calf, leg.foot, g);
    float total = Quaternion::angle(before, wanted);
    EXPECT_NEAR(Quaternion::angle(before, leg.foot.rotation()), total * 0.5f, 0.1f);
    g.rotationWeight = 1.0f;
    solveTwoBoneIK(leg.thigh, leg.calf, leg.foot, g);
    EXPECT_LT(Quaternion::angle(leg.foot.rotation(), wanted), 0.05f);
}

TEST(TwoBoneIK, DegenerateChainsAndBadGoalsLeaveThePoseAlone) {
    Leg leg;
    Vector3 start = leg.foot.position();
    TwoBoneGoal g;
    g.position = {NAN, 0, 0};
    // A NaN goal leaves the pose as it was but still returns true; false is for a chain that
    // cannot be solved, as below.
    EXPECT_TRUE(solveTwoBoneIK(leg.thigh, leg.calf, leg.foot, g));
    EXPECT_EQ(leg.foot.position(), start);
    // The same bone twice is a chain with a zero-length bone.
    g.position = start + Vector3(0.1f, 0, 0);
    EXPECT_FALSE(solveTwoBoneIK(leg.thigh, leg.thigh, leg.foot, g));
    EXPECT_EQ(leg.foot.position(), start);
}

TEST(LookAt, HeadTurnsTowardsTheTargetWithinItsClamp) {
    Harness h([](Scene& s) {
        auto* head = s.createObject("head");
        head->transform().setPosition({0, 1.7f, 0});
    });
    Transform& head = h.find("head")->transform();
    LookAtGoal g;
    g.position = {1.0f, 1.7f, 1.0f}; // 45 degrees to the right
    g.clampWeight = 0.0f;
    solveLookAt(head, nullptr, g);
    EXPECT_LT(Vector3::angle(head.forward(), g.position - head.position()), 0.05f);

    // The first solve turned the head, so it is reset; the angle below is measured from the
    // identity forward.
    head.setRotation(Quaternion::identity());
    g.position = {1.0f, 1.7f, -1.0f}; // 135 degrees away; a clamp of 0.5 allows 90
    g.clampWeight = 0.5f;
    solveLookAt(head, nullptr, g);
    EXPECT_NEAR(Vector3::angle(head.forward(), Vector3::forward()), 90.0f, 0.1f);
}
