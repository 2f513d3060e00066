#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.hpp"

using namespace engine;

namespace {

struct CurveCase {
    const char* what;
    float time;
    float expected;
};

} // namespace

TEST(AnimationCurve, LinearKeysAreHitAndJoinedByStraightLines) {
    AnimationCurve c;
    // Out of order on purpose: neighbours re-slope as keys arrive.
    c.addKey(1.0f, 10.0f);
    c.addKey(0.0f, 0.0f);
    c.addKey(3.0f, 4.0f);
    const CurveCase cases[] = {
        {"first key", 0.0f, 0.0f},        {"second key", 1.0f, 10.0f},     {"last key", 3.0f, 4.0f},
        {"between 0 and 1", 0.25f, 2.5f}, {"between 1 and 3", 2.0f, 7.0f}, {"before the first", -5.0f, 0.0f},
        {"after the last", 9.0f, 4.0f},
    };
    for (auto& k : cases) EXPECT_NEAR(c.evaluate(k.time), k.expected, 1e-5f) << k.what;
}

TEST(AnimationCurve, SmoothKeysEaseAndPassThroughEveryKey) {
    AnimationCurve c;
    c.addKey(0.0f, 0.0f, Tangent::Smooth);
    c.addKey(1.0f, 1.0f, Tangent::Smooth);
    c.addKey(2.0f, 0.0f, Tangent::Smooth);
    EXPECT_FLOAT_EQ(c.evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.evaluate(2.0f), 0.0f);
    // Flat at the ends and at the peak: it starts slower than a straight line would...
    EXPECT_LT(c.evaluate(0.1f), 0.1f);
    // ...the peak is a maximum, not a corner, and the hill is symmetric.
    EXPECT_LT(c.evaluate(0.95f), 1.0f);
    EXPECT_GT(c.evaluate(0.95f), c.evaluate(0.9f));
    EXPECT_NEAR(c.evaluate(0.5f), c.evaluate(1.5f), 1e-6f);
    EXPECT_NEAR(c.evaluate(0.5f), 0.5f, 1e-6f); // Hermite with both slopes 0: smoothstep
}

TEST(AnimationCurve, ManualSlopesAreKept) {
    AnimationCurve c;
    c.addKey(Keyframe{0.0f, 0.0f, 0.0f, 2.0f});
    c.addKey(Keyframe{1.0f, 1.0f, 2.0f, 0.0f});
    c.addKey(2.0f, 5.0f); // a later key does not touch the hand-set ones
    EXPECT_FLOAT_EQ(c.key(0).outTangent, 2.0f);
    EXPECT_FLOAT_EQ(c.key(1).outTangent, 0.0f);
    // Slope 2 leaving 0 overshoots the straight line early on.
    EXPECT_GT(c.evaluate(0.1f), 0.1f);
}

TEST(AnimationClip, EulerKeysSampleAsRotationsAndPositionsKeepUnkeyedAxes) {
    AnimationClip clip("kick", 0.0f, false);
    clip.eulerKey(" R Thigh", 0.0f, {0, 0, 0}, Tangent::Linear);
    clip.eulerKey(" R Thigh", 2.0f, {0, 90, 0}, Tangent::Linear);
    clip.setCurve(" Pelvis", Channel::PositionY, AnimationCurve::linear(0, 1, 2, 3));
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);

    const BoneTrack* thigh = clip.track(" R Thigh");
    ASSERT_NE(thigh, nullptr);
    EXPECT_LT(Quaternion::angle(thigh->sampleRotation(1.0f), Quaternion::euler(0, 45, 0)), 0.01f);
    EXPECT_LT(Quaternion::angle(thigh->sampleRotation(2.0f), Quaternion::euler(0, 90, 0)), 0.01f);

    const BoneTrack* pelvis = clip.track(" Pelvis");
    ASSERT_NE(pelvis, nullptr);
    EXPECT_FALSE(pelvis->hasRotation());
    Vector3 p = pelvis->samplePosition(1.0f, {7, 0, 9});
    EXPECT_FLOAT_EQ(p.x, 7.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 9.0f);
    EXPECT_EQ(clip.track(" L Thigh"), nullptr);
}

TEST(AnimationClip, QuaternionKeysTakeTheShortWayAtConstantSpeed) {
    AnimationClip clip("turn");
    clip.rotationKey("arm", 0.0f, Quaternion::euler(0, 170, 0), Tangent::Linear);
    // The same half-turn written from the other hemisphere must not spin the long way round.
    Quaternion q = Quaternion::euler(0, -170, 0);
    clip.rotationKey("arm", 1.0f, {-q.x, -q.y, -q.z, -q.w}, Tangent::Linear);
    const BoneTrack* t = clip.track("arm");
    ASSERT_NE(t, nullptr);
    EXPECT_LT(Quaternion::angle(t->sampleRotation(0.5f), Quaternion::euler(0, 180, 0)), 0.01f);
    EXPECT_LT(Quaternion::angle(t->sampleRotation(0.25f), Quaternion::euler(0, 175, 0)), 0.01f);
}

TEST(AnimationClip, EventsAreKeptInTimeOrderWithTheirValues) {
    AnimationClip clip("hop", 1.0f);
    clip.addEvent(0.75f, "land");
    clip.addEvent(0.25f, "takeoff", Value(3));
    ASSERT_EQ(clip.events().size(), 2u);
    EXPECT_EQ(clip.events()[0].operation, "takeoff");
    EXPECT_EQ(clip.events()[0].value.i, 3);
    EXPECT_EQ(clip.events()[1].operation, "land");
    // An explicit length wins over the keys.
    clip.eulerKey("x", 0.4f, {});
    EXPECT_FLOAT_EQ(clip.length(), 1.0f);
}
