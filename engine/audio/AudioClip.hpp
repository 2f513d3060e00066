#pragma once
// Sound as PCM: float samples in -1..1, interleaved when there is more than one channel.
// Clips are shared and never change once built, so the mixer thread can read them freely.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    // Silence this many frames long, held without samples (see silentClip).
    int silentFrames = 0;

    int frames() const {
        if (samples.empty()) return silentFrames;
        return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
    // Frame f of channel c, 0 outside the clip.
    float sample(int f, int c) const {
        if (f < 0 || f >= frames() || samples.empty()) return 0.0f;
        return samples[static_cast<size_t>(f) * channels + (c < channels ? c : channels - 1)];
    }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// A clip from mono samples; out-of-range samples are clamped, a non-positive rate becomes 44100.
ClipPtr makeClip(std::string name, std::vector<float> monoSamples, int sampleRate = 44100);
// Silence of `frames` frames that holds no samples: the clips of a world nobody hears.
ClipPtr silentClip(std::string name, int frames, int sampleRate = 44100);
// The same sound under another name.
ClipPtr renamedClip(const ClipPtr& clip, std::string name);

} // namespace engine
