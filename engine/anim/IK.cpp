#include "engine/anim/IK.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.hpp"

namespace engine {

Quaternion arcRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return Quaternion::identity();
    float d = Vector3::dot(a, b);
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::cross(a, Vector3::right());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(a, Vector3::up());
        return Quaternion::angleAxis(180.0f, axis.normalized());
    }
    Vector3 c = Vector3::cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

static Quaternion blend(Quaternion from, Quaternion to, float w) {
    if (w >= 1.0f) return to;
    if (w <= 0.0f) return from;
    return Quaternion::slerp(from, to, w);
}

// Unit vector across `axis` towards `v`, or zero when v lies on the axis.
static Vector3 across(Vector3 v, Vector3 axis) {
    Vector3 p = Vector3::projectOnPlane(v, axis);
    float m = p.magnitude();
    return m > 1e-6f ? p / m : Vector3::zero();
}

static Quaternion parentRotation(const Transform& t) {
    return t.parent() ? t.parent()->rotation() : Quaternion::identity();
}

bool solveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal) {
    float pw = std::clamp(goal.positionWeight, 0.0f, 1.0f);
    float rw = goal.rotation ? std::clamp(goal.rotationWeight, 0.0f, 1.0f) : 0.0f;
    if (!goal.position.isFinite()) pw = 0.0f;
    if (goal.rotation && !goal.rotation->isFinite()) rw = 0.0f;
    if (pw <= 0.0f && rw <= 0.0f) return true;

    Vector3 a = upper.position(), b = lower.position(), c = end.position();
    Quaternion endBefore = end.rotation(), endParentBefore = parentRotation(end);
    Quaternion turned = Quaternion::identity(); // what the chain's turns did to the end bone
    float upperLength = (b - a).magnitude(), lowerLength = (c - b).magnitude();
    Vector3 toGoal = goal.position - a;
    float goalDistance = toGoal.magnitude();
    if (upperLength < 1e-6f || lowerLength < 1e-6f) return false;

    if (pw > 0.0f && goalDistance > 1e-6f) {
        Vector3 axis = toGoal / goalDistance;
        // Out of reach the chain straightens along the axis; too close, it folds as far as it can.
        float d = std::clamp(goalDistance, std::fabs(upperLength - lowerLength), upperLength + lowerLength);

        Vector3 bend = across(b - a, axis);
        if (goal.hint) {
            Vector3 hinted = across(*goal.hint - a, axis);
            float hw = std::clamp(goal.hintWeight, 0.0f, 1.0f);
            if (hinted.sqrMagnitude() > 0.0f)
                bend = bend.sqrMagnitude() > 0.0f ? across(Vector3::lerp(bend, hinted, hw), axis) : hinted;
            if (bend.sqrMagnitude() == 0.0f) bend = hinted;
        }
        if (bend.sqrMagnitude() == 0.0f) bend = across(goal.fallbackBend, axis);
        if (bend.sqrMagnitude() == 0.0f) bend = across(Vector3::up(), axis);
        if (bend.sqrMagnitude() == 0.0f) bend = across(Vector3::right(), axis);

        float cosA = std::clamp(
            (upperLength * upperLength + d * d - lowerLength * lowerLength) / (2.0f * upperLength * d), -1.0f, 1.0f);
        float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        Vector3 knee = a + axis * (upperLength * cosA) + bend * (upperLength * sinA);
        Vector3 reach = a + axis * d;

        // The bones turn by R1 about the hip, then the lower one by R2 about the knee; what hangs
        // below turns with them, so every world value after the turns follows from the ones read
        // above without walking the hierarchy again between the steps.
        Quaternion worldUpper = upper.rotation(), worldLower = lower.rotation();
        Quaternion aboveUpper = parentRotation(upper), aboveLower = parentRotation(lower);
        Quaternion r1 = arcRotation(b - a, knee - a);
        Vector3 kneeNow = a + r1 * (b - a), endNow = a + r1 * (c - a);
        Quaternion r2 = arcRotation(endNow - kneeNow, reach - kneeNow);
        Quaternion upperLocal = Quaternion::inverse(aboveUpper) * (r1 * worldUpper);
        Quaternion lowerLocal = Quaternion::inverse(r1 * aboveLower) * (r2 * (r1 * worldLower));
        if (pw < 1.0f) {
            upperLocal = blend(upper.localRotation(), upperLocal.normalized(), pw);
            lowerLocal = blend(lower.localRotation(), lowerLocal.normalized(), pw);
        } else {
            turned = r2 * r1;
        }
        upper.setLocalRotation(upperLocal);
        lower.setLocalRotation(lowerLocal);
    }
    if (rw > 0.0f) {
        // At full position weight the end bone's pose is known from the turns; otherwise it is read.
        Quaternion worldEnd = pw >= 1.0f ? (turned * endBefore).normalized() : end.rotation();
        Quaternion aboveEnd = pw >= 1.0f ? turned * endParentBefore : parentRotation(end);
        Quaternion want = blend(worldEnd, goal.rotation->normalized(), rw);
        end.setLocalRotation(Quaternion::inverse(aboveEnd) * want);
    }
    return true;
}

void solveLookAt(Transform& head, Transform* chest, const LookAtGoal& goal) {
    float w = std::clamp(goal.weight, 0.0f, 1.0f);
    if (w <= 0.0f || !goal.position.isFinite()) return;
    float maxAngle = 180.0f * (1.0f - std::clamp(goal.clampWeight, 0.0f, 1.0f));

    // Each bone turns its share of what is left of the way from where the head looks to the goal.
    auto turn = [&](Transform& bone, float share) {
        if (share <= 0.0f) return;
        Vector3 looking = head.rotation() * goal.localForward;
        Vector3 wanted = goal.position - head.position();
        if (wanted.sqrMagnitude() < 1e-10f) return;
        Quaternion full = arcRotation(looking, wanted);
        float angle = Vector3::angle(looking, wanted);
        float allowed = std::min(angle, maxAngle) * share * w;
        Quaternion part =
            angle > 1e-4f ? Quaternion::slerp(Quaternion::identity(), full, allowed / angle) : Quaternion::identity();
        bone.setRotation(part * bone.rotation());
    };
    if (chest && chest != &head) turn(*chest, std::clamp(goal.bodyWeight, 0.0f, 1.0f));
    turn(head, std::clamp(goal.headWeight, 0.0f, 1.0f));
}

} // namespace engine
