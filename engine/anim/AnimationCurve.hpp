#pragma once
// A float over time: keyframes joined by cubic Hermite segments. Before the first key and after
// the last one the curve holds the end value.
#include <cstddef>
#include <vector>

namespace engine {

enum class Tangent {
    Linear, // straight lines between keys
    Smooth, // slopes averaged across each key, flat at the ends
    Flat,   // eases in and out of every key
};

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope arriving at the key
    float outTangent = 0; // slope leaving it
};

class AnimationCurve {
public:
    AnimationCurve() = default;

    static AnimationCurve constant(float value);
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve smooth(float t0, float v0, float t1, float v1);

    // Inserts (or replaces at the same time) a key; the tangents of it and its neighbours follow
    // the keys' modes, so keys can come in any order.
    void addKey(float time, float value, Tangent mode = Tangent::Linear);
    // A key with slopes given by hand; it keeps them when neighbours are added.
    void addKey(Keyframe key);

    float evaluate(float time) const;
    bool empty() const { return keys_.empty(); }
    int keyCount() const { return static_cast<int>(keys_.size()); }
    const Keyframe& key(int i) const { return keys_[static_cast<std::size_t>(i)]; }
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    struct Mode {
        bool manual = false;
        Tangent tangent = Tangent::Linear;
    };
    void retangent(std::size_t i);
    std::size_t insert(Keyframe k, Mode m);

    std::vector<Keyframe> keys_;
    std::vector<Mode> modes_;
};

} // namespace engine
