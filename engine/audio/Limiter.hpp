#pragma once
// The last stage of the mix: a look-ahead peak limiter. Several loud sounds at once (an engine at
// the top of its revs, a bang and a fanfare) add up past full scale; rather than flattening the
// wave there, the limiter sees each peak coming a moment early and turns the whole mix down
// smoothly in time, then lets it back up slowly. A mix that stays under the ceiling passes
// through unchanged, only late by the look-ahead.
#include <cstdint>
#include <vector>

namespace engine {

struct LimiterSettings {
    float ceiling = 0.8912509f;       // -1 dBFS: no sample leaves louder than this
    float lookAheadSeconds = 0.0015f; // the gain reaches a peak's level in this time
    float releaseSeconds = 0.15f;     // and recovers with this time constant
};

class Limiter {
public:
    void configure(int sampleRate, int channels, LimiterSettings settings = {});
    // Limits `frames` interleaved frames in place.
    void process(float* interleaved, int frames);
    // Frames every sample is held back by: the look-ahead, in whole frames.
    int latencyFrames() const { return window_ - 1; }
    // The gain applied to the last frame: 1 while nothing needs limiting.
    float gain() const { return lastGain_; }

private:
    struct Need {
        std::int64_t frame;
        float gain;
    };
    int channels_ = 2;
    int window_ = 1; // the look-ahead in frames, this one included
    float ceiling_ = 1.0f;
    float release_ = 1.0f;      // per-frame share of the way back to unity
    std::vector<float> delay_;  // window_ frames of samples
    std::vector<float> needed_; // the gain each delayed frame needs, in step with delay_
    std::vector<float> smooth_; // the released gains the output gain averages
    std::vector<Need> minima_;  // a ring: the falling run of needed gains in the window
    int minHead_ = 0, minCount_ = 0;
    double sum_ = 0;
    float held_ = 1.0f, lastGain_ = 1.0f;
    std::int64_t frame_ = 0;
};

} // namespace engine
