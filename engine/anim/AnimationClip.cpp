/*
 * Stores an animation as one track per bone path plus a list of events, and samples a track at a
 * given time. The keying methods find or create the track, insert in time order and return the
 * clip so that calls can be chained. A bone's rotation lives either in three Euler curves or in a
 * list of quaternion keys, and sampling relies on that list being sorted.
 */
#include "engine/anim/AnimationClip.hpp"

#include <algorithm>

#include "engine/core/Assert.hpp"

namespace engine {

// An axis without keys keeps its rest value: with rest (1, 2, 3) and only y keyed, at 5, the
// result is (1, 5, 3).
Vector3 BoneTrack::samplePosition(float time, Vector3 rest) const {
    for (int i = 0; i < 3; ++i)
        if (!position[i].empty()) rest[i] = position[i].evaluate(time);
    return rest;
}

Quaternion BoneTrack::sampleRotation(float time) const {
    if (!rotation.empty()) {
        // Written as a negation so that a NaN time also ends here instead of reaching the search
        // below.
        if (!(time > rotation.front().time)) return rotation.front().value;
        if (time >= rotation.back().time) return rotation.back().value;
        // The two checks above guarantee a key on both sides, so neither the dereference nor the
        // step back leaves the list.
        auto it = std::upper_bound(rotation.begin(), rotation.end(), time,
                                   [](float t, const RotationKey& k) { return t < k.time; });
        const RotationKey& b = *it;
        const RotationKey& a = *(it - 1);
        float s = (time - a.time) / (b.time - a.time);
        // The later key's tangent picks the easing of the whole span. Unless linear, s = 0.25
        // becomes 0.0625 * 2.5 = 0.156, a slow start and end.
        if (b.tangent != Tangent::Linear) s = s * s * (3.0f - 2.0f * s);
        return Quaternion::slerp(a.value, b.value, s);
    }
    return Quaternion::euler(euler[0].evaluate(time), euler[1].evaluate(time), euler[2].evaluate(time));
}

BoneTrack& AnimationClip::trackFor(std::string_view path) {
    for (auto& t : tracks_)
        if (t.path == path) return t;
    tracks_.push_back({});
    tracks_.back().path = std::string(path);
    return tracks_.back();
}

const BoneTrack* AnimationClip::track(std::string_view path) const {
    for (auto& t : tracks_)
        if (t.path == path) return &t;
    return nullptr;
}

AnimationClip& AnimationClip::eulerKey(std::string_view path, float time, Vector3 degrees, Tangent tangent) {
    BoneTrack& t = trackFor(path);
    // Sampling looks at quaternion keys first, so Euler keys on the same bone would be ignored.
    WHEELIE_ASSERT(t.rotation.empty(), "a bone's rotation is keyed either as Euler angles or as quaternions");
    for (int i = 0; i < 3; ++i) t.euler[i].addKey(time, degrees[i], tangent);
    return *this;
}

AnimationClip& AnimationClip::rotationKey(std::string_view path, float time, Quaternion q, Tangent tangent) {
    BoneTrack& t = trackFor(path);
    WHEELIE_ASSERT(t.euler[0].empty() && t.euler[1].empty() && t.euler[2].empty(),
                   "a bone's rotation is keyed either as Euler angles or as quaternions");
    auto it = std::lower_bound(t.rotation.begin(), t.rotation.end(), time,
                               [](const RotationKey& k, float v) { return k.time < v; });
    RotationKey key{time, q.normalized(), tangent};
    // Keep neighbours in the same hemisphere so slerp takes the short way between them.
    if (it != t.rotation.begin() && Quaternion::dot((it - 1)->value, key.value) < 0.0f)
        key.value = {-key.value.x, -key.value.y, -key.value.z, -key.value.w};
    // A key at an existing time replaces the old one. Times therefore stay distinct, and the span
    // that sampling divides by is never zero.
    if (it != t.rotation.end() && it->time == time) *it = key;
    else t.rotation.insert(it, key);
    return *this;
}

AnimationClip& AnimationClip::positionKey(std::string_view path, float time, Vector3 p, Tangent tangent) {
    BoneTrack& t = trackFor(path);
    for (int i = 0; i < 3; ++i) t.position[i].addKey(time, p[i], tangent);
    return *this;
}

AnimationClip& AnimationClip::setCurve(std::string_view path, Channel channel, AnimationCurve curve) {
    BoneTrack& t = trackFor(path);
    int c = static_cast<int>(channel);
    // Channels 0 to 2 are position axes and the rest Euler axes, so channel 4 lands in euler[1].
    // The whole curve is replaced, not merged.
    if (c < 3) t.position[c] = std::move(curve);
    else {
        WHEELIE_ASSERT(t.rotation.empty(), "a bone's rotation is keyed either as Euler angles or as quaternions");
        t.euler[c - 3] = std::move(curve);
    }
    return *this;
}

AnimationClip& AnimationClip::addEvent(float normalizedTime, std::string operation, Value value) {
    AnimationEvent e{normalizedTime, std::move(operation), std::move(value)};
    // Searching for the first later event places a new one after those with the same time, so ties
    // keep the order they were added in.
    auto it = std::upper_bound(events_.begin(), events_.end(), normalizedTime,
                               [](float t, const AnimationEvent& a) { return t < a.normalizedTime; });
    events_.insert(it, std::move(e));
    return *this;
}

float AnimationClip::length() const {
    // A positive set length wins over the keys; otherwise the latest key decides. Events do not
    // count.
    float l = length_;
    if (l <= 0.0f)
        for (auto& t : tracks_) {
            for (auto& c : t.position) l = std::max(l, c.duration());
            for (auto& c : t.euler) l = std::max(l, c.duration());
            if (!t.rotation.empty()) l = std::max(l, t.rotation.back().time);
        }
    // Even an empty clip reports a sixtieth of a second, never zero.
    return std::max(l, 1.0f / 60.0f);
}

} // namespace engine
