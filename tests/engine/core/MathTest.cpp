/*
 * Pins down the conventions of the engine's maths: Euler angles in degrees, a left-handed world
 * with Y up, angles read back from 0 to 360, halves rounded to even and integer random ranges
 * without their top. Vectors are compared by component through expectNear, and rotations through
 * expectSameRotation, which ignores a quaternion's sign. Each test builds its own values, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/core/Random.hpp"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component separately. A failure is reported at the
// lines in here, not at the caller, which is why the table loop below adds a SCOPED_TRACE.
void expectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Two quaternions are the same rotation when they are equal up to sign.
void expectSameRotation(Quaternion a, Quaternion b) { EXPECT_NEAR(std::fabs(Quaternion::dot(a, b)), 1.0f, 1e-4f); }

} // namespace

TEST(Quaternion, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::euler(90, 90, 90);
    // The rightmost factor acts on a vector first, so this is roll, then pitch, then yaw. Quarter
    // turns about different axes do not commute, so a changed order in euler shows up as another
    // rotation.
    Quaternion manual = Quaternion::angleAxis(90, Vector3::up()) * Quaternion::angleAxis(90, Vector3::right()) *
                        Quaternion::angleAxis(90, Vector3::forward());
    expectSameRotation(q, manual);
    // Yaw of +90 turns forward (Z) towards right (X), as in a left-handed Y-up world.
    expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // Pitch of +90 turns forward towards down.
    expectNear(Quaternion::euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // Roll of +90 turns right towards up.
    expectNear(Quaternion::euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion, EulerAnglesRoundTripIn0To360) {
    // Inputs outside the range come back wrapped by whole turns: -10 reads as 350, and 400 as 400
    // - 360 = 40.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 0}, {45, 180, 0}},     {{0, 0, -45}, {0, 0, 315}}, {{30, 400, 10}, {30, 40, 10}},
        {{80, 123, 271}, {80, 123, 271}},
    };
    for (auto& c : cases) {
        Vector3 e = Quaternion::euler(c.in).eulerAngles();
        SCOPED_TRACE(toString(c.in));
        // Angles read back through float trigonometry are in degrees, so they get a wider
        // tolerance than unit vectors.
        expectNear(e, c.out, 2e-2f);
        // The range needs its own check, since the line above would accept -0.01 where 0 is
        // wanted.
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
    // Past 90 degrees of pitch the same rotation reads back with yaw and roll turned half way.
    Vector3 e = Quaternion::euler(100, 0, 0).eulerAngles();
    expectSameRotation(Quaternion::euler(e), Quaternion::euler(100, 0, 0));
    // Pitch reads back as 180 - 100 = 80, and the half turns of yaw and roll make up the
    // difference.
    expectNear(e, {80, 180, 180}, 2e-2f);
}

TEST(Quaternion, LookRotationFacesAlongDirection) {
    expectSameRotation(Quaternion::lookRotation(Vector3::right()), Quaternion::euler(0, 90, 0));
    expectSameRotation(Quaternion::lookRotation(Vector3::back()), Quaternion::euler(0, 180, 0));
    // Rotating the unit forward vector keeps its length, so the direction must have length 1 as
    // well to be comparable.
    Vector3 dir = Vector3{1, 1, 1}.normalized();
    Quaternion q = Quaternion::lookRotation(dir);
    expectNear(q * Vector3::forward(), dir);
    // Up stays in the plane of forward and world up.
    EXPECT_NEAR(Vector3::dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-4f);
    // Looking straight up still gives a valid rotation.
    expectNear(Quaternion::lookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Quaternion, SlerpMidpointsAndRotateTowards) {
    Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    expectSameRotation(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));
    expectSameRotation(Quaternion::slerp(a, b, 2.0f), b); // clamped
    EXPECT_NEAR(Quaternion::angle(a, b), 90.0f, 1e-3f);
    // The last argument is the largest step in degrees: 30 of the 90 between a and b.
    Quaternion step = Quaternion::rotateTowards(a, b, 30.0f);
    EXPECT_NEAR(Quaternion::angle(a, step), 30.0f, 1e-2f);
    // A step larger than the 90 degrees left stops at b and does not overshoot.
    expectSameRotation(Quaternion::rotateTowards(a, b, 200.0f), b);
    // The short way round: 350 to 10 passes through 0.
    expectSameRotation(Quaternion::slerp(Quaternion::euler(0, 350, 0), Quaternion::euler(0, 10, 0), 0.5f),
                       Quaternion::identity());
}

TEST(Vector3, AnglesAndSteps) {
    EXPECT_NEAR(Vector3::angle(Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::angle(Vector3::right(), Vector3::left()), 180.0f, 1e-3f);
    // A zero vector has no direction; the answer is defined as exactly 0, not NaN.
    EXPECT_EQ(Vector3::angle(Vector3::zero(), Vector3::up()), 0.0f);
    EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    expectNear(Vector3::moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // Only 1 unit is left and the step is 3, so it lands on the target.
    expectNear(Vector3::moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    expectNear(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward());
    // This angle is in radians, unlike the degrees of Quaternion::rotateTowards: PI / 4 is half of
    // the quarter turn from forward to right.
    Vector3 r = Vector3::rotateTowards(Vector3::forward(), Vector3::right(), math::PI / 4, 0);
    expectNear(r, Vector3{1, 0, 1}.normalized());
}

TEST(Math, ScalarHelpers) {
    // lerpAngle adds a share of the short difference to the start and does not wrap the result:
    // 350 + 20 * 0.5 = 360, not 0. pingPong(3, 2) climbs to 2 and comes back by 1.
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"clamp low", math::clamp(-1.0f, 0.0f, 1.0f), 0.0f},
        {"clamp high", math::clamp(5.0f, 0.0f, 1.0f), 1.0f},
        {"lerp clamped", math::lerp(0, 10, 1.5f), 10.0f},
        {"repeat", math::repeat(370.0f, 360.0f), 10.0f},
        {"repeat negative", math::repeat(-10.0f, 360.0f), 350.0f},
        {"deltaAngle wraps", math::deltaAngle(350, 10), 20.0f},
        {"deltaAngle back", math::deltaAngle(10, 350), -20.0f},
        {"lerpAngle short way", math::lerpAngle(350, 10, 0.5f), 360.0f},
        {"moveTowards", math::moveTowards(0, 10, 4), 4.0f},
        {"moveTowardsAngle", math::moveTowardsAngle(350, 10, 5), 355.0f},
        {"pingPong", math::pingPong(3, 2), 1.0f},
        {"sign of zero", math::sign(0.0f), 1.0f},
        {"round half even down", math::round(2.5f), 2.0f},
        {"round half even up", math::round(3.5f), 4.0f},
        {"round negative half", math::round(-2.5f), -2.0f},
    };
    for (auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
    EXPECT_EQ(math::roundToInt(0.5f), 0);
    EXPECT_EQ(math::roundToInt(1.5f), 2);
    // 10.26 * 4 is about 41.04, so this is an ordinary rounding, not a half.
    EXPECT_EQ(math::roundToInt(10.26f * 4), 41);
}

TEST(Random, RangesAndSeeds) {
    Random r(42);
    bool sawLow = false, sawTop = false;
    // With a fixed seed the draws repeat from run to run, and 20000 of them over three values
    // leave practically no chance of missing either end.
    for (int i = 0; i < 20000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3); // the top is excluded for ints
        sawLow |= v == 0;
        sawTop |= v == 2;
        float f = r.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawTop);
    // An empty range gives back its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(-3, -2), -3);
    Random a(7), b(7), c(8);
    for (int i = 0; i < 5; ++i) {
        // Drawn once and kept, because each call moves the generator on; a second a.nextU32()
        // would be compared with the wrong step of b.
        auto x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        EXPECT_NE(x, c.nextU32());
    }
}
