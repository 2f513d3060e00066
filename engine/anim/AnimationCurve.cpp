/*
 * Keeps a float curve as keys sorted by time and reads it back as cubic Hermite segments. A second
 * list holds the mode of each key at the same index, and insert changes both together. Both addKey
 * forms insert first and then refresh the slopes around the new key, so evaluate only reads
 * finished slopes. A key at an existing time replaces the old one, which keeps the gap between
 * neighbours above zero for the divisions here.
 */
#include "engine/anim/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve AnimationCurve::constant(float value) {
    AnimationCurve c;
    c.addKey(0.0f, value);
    return c;
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.addKey(t0, v0, Tangent::Linear);
    c.addKey(t1, v1, Tangent::Linear);
    return c;
}

AnimationCurve AnimationCurve::smooth(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.addKey(t0, v0, Tangent::Smooth);
    c.addKey(t1, v1, Tangent::Smooth);
    return c;
}

std::size_t AnimationCurve::insert(Keyframe k, Mode m) {
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), k.time, [](const Keyframe& a, float t) { return a.time < t; });
    size_t i = static_cast<size_t>(it - keys_.begin());
    if (it != keys_.end() && it->time == k.time) {
        keys_[i] = k;
        modes_[i] = m;
    } else {
        keys_.insert(it, k);
        modes_.insert(modes_.begin() + static_cast<std::ptrdiff_t>(i), m);
    }
    return i;
}

void AnimationCurve::addKey(float time, float value, Tangent mode) {
    size_t i = insert({time, value, 0, 0}, {false, mode});
    // A new key changes the slopes its neighbours see.
    if (i > 0) retangent(i - 1);
    retangent(i);
    if (i + 1 < keys_.size()) retangent(i + 1);
}

void AnimationCurve::addKey(Keyframe key) {
    size_t i = insert(key, {true, Tangent::Linear});
    if (i > 0) retangent(i - 1);
    if (i + 1 < keys_.size()) retangent(i + 1);
}

void AnimationCurve::retangent(std::size_t i) {
    // Slopes given by hand stay as they are, whatever is added beside them.
    if (modes_[i].manual) return;
    Keyframe& k = keys_[i];
    bool hasPrev = i > 0, hasNext = i + 1 < keys_.size();
    // With keys (0, 0), (1, 2) and (3, 4) the middle key gets in = 2 and out = 1: Linear keeps
    // both, Smooth uses 1.5 on each side.
    float in = hasPrev ? (k.value - keys_[i - 1].value) / (k.time - keys_[i - 1].time) : 0.0f;
    float out = hasNext ? (keys_[i + 1].value - k.value) / (keys_[i + 1].time - k.time) : 0.0f;
    switch (modes_[i].tangent) {
    case Tangent::Linear:
        // An end key borrows the slope of its only segment, and a lone key gets 0.
        k.inTangent = hasPrev ? in : out;
        k.outTangent = hasNext ? out : in;
        break;
    case Tangent::Smooth: {
        float s = (hasPrev && hasNext) ? 0.5f * (in + out) : 0.0f;
        k.inTangent = k.outTangent = s;
        break;
    }
    case Tangent::Flat: k.inTangent = k.outTangent = 0.0f; break;
    }
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value; // NaN lands here too
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above leave time strictly between two keys, so both it and it - 1 exist.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& a) { return t < a.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace engine
