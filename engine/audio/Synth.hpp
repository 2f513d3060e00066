#pragma once
// Sounds built from numbers, so content needs no sound files: engine notes, bursts of noise,
// beeps and sweeps. Every clip starts and ends at silence.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine::synth {

// A process that never opens a sound device (a headless run) can ask for silence: every clip
// is then built at its full length but without computing a sample, so whatever is timed by a
// clip goes as it would while the start costs nothing. Set before the first clip is built; clips
// are shared by every world of the process.
void setSilent(bool on);
bool silent();

// A tiny deterministic noise source: the same seed gives the same clip on every machine.
struct Noise {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

struct EngineTone {
    float frequency = 55.0f; // firing frequency at pitch 1; sources pitch it with the revs
    std::vector<float> harmonics{1.0f, 0.6f, 0.35f, 0.2f, 0.12f}; // amplitude of harmonic 1, 2, ...
    float roughness = 0.15f;                                      // noise mixed in for the exhaust's rasp
    float pulse = 0.3f;                                           // depth of the per-firing loudness pulse
    float seconds = 1.0f; // a whole number of periods is used so the loop is seamless
    float volume = 0.6f;
    int sampleRate = 44100;
    std::uint32_t seed = 1;
};
ClipPtr engineTone(const EngineTone& s = {});

struct NoiseBurst {
    float seconds = 0.3f;
    float attack = 0.005f;
    float decay = 0.25f;  // exponential decay time
    float lowPass = 0.5f; // 0..1: 1 keeps the hiss, lower is duller
    float volume = 0.7f;
    int sampleRate = 44100;
    std::uint32_t seed = 7;
};
ClipPtr noiseBurst(const NoiseBurst& s = {});

struct Beep {
    float frequency = 880.0f;
    float seconds = 0.12f;
    float volume = 0.5f;
    bool square = false; // a harsher tone for buttons
    int sampleRate = 44100;
};
ClipPtr beep(const Beep& s = {});

struct Sweep {
    float from = 200.0f, to = 1200.0f; // Hz, swept exponentially
    float seconds = 0.5f;
    float volume = 0.5f;
    int sampleRate = 44100;
};
ClipPtr sweep(const Sweep& s = {});

// A sine of one frequency, for tests and tuning.
ClipPtr sine(float frequency, float seconds, float volume = 0.5f, int sampleRate = 44100);

} // namespace engine::synth
