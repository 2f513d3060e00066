#pragma once
// Our own mixer: a fixed set of voices, each a clip read at a pitch by linear resampling,
// with short gain ramps on every start, stop and volume change so nothing clicks.
// The device thread calls mix(); the game thread starts and steers voices. One lock guards both.
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/Limiter.hpp"

namespace engine {

struct MixerSettings {
    int sampleRate = 44100;
    int channels = 2; // 1 or 2
    int voices = 48;
    float rampSeconds = 0.005f; // start, stop and volume changes
    LimiterSettings limiter;    // the mix's last stage
};

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f; // -1 left .. 1 right
    bool loop = false;
    // A second take read alongside the clip at the same pitch, and how far the voice has gone
    // over to it (0 the clip alone .. 1 the take alone, at equal power between).
    ClipPtr crossfadeClip{};
    float crossfade = 0.0f;
};

class Mixer {
public:
    using VoiceId = std::uint64_t; // 0 is never a voice

    explicit Mixer(MixerSettings settings = {});

    // Another device format; voices keep playing at their pitch.
    void setFormat(int sampleRate, int channels);
    int sampleRate() const { return settings_.sampleRate; }
    int channels() const { return settings_.channels; }
    int voiceLimit() const { return settings_.voices; }

    // Starts a voice; when every voice is busy the oldest one gives way. 0 for an empty clip.
    VoiceId play(const ClipPtr& clip, VoiceParams params = {});
    // Ramps the voice out and frees it.
    void stop(VoiceId id);
    void stopAll();
    void setVolume(VoiceId id, float volume);
    void setPitch(VoiceId id, float pitch);
    void setPan(VoiceId id, float pan);
    void setLoop(VoiceId id, bool loop);
    bool isPlaying(VoiceId id) const;
    // What a source asks of its voice each frame, under one lock: false, and nothing set, when
    // the voice no longer plays.
    bool update(VoiceId id, float volume, float pitch);
    bool update(VoiceId id, float volume, float pitch, bool loop, float pan, float crossfade = 0.0f);
    int activeVoices() const;

    void setMasterVolume(float v);
    float masterVolume() const;

    // Adds nothing, writes: `frames` interleaved frames of the mix into `out`.
    void mix(float* out, int frames);
    // Moves every voice on by `frames` as mix() would, without making the samples: what a world
    // with no sound device does, so that sounds still end on time.
    void advance(int frames);
    // Frames made by mix() so far: a world nobody hears makes none.
    std::uint64_t mixedFrames() const;
    // The limiter's gain on the last frame mixed: 1 while the mix stays under its ceiling.
    float limiterGain() const;

private:
    struct Voice {
        VoiceId id = 0;
        ClipPtr clip, other;                    // `other`: the crossfade take
        double position = 0, otherPosition = 0; // in each clip's frames
        float fade = 0, fadeTarget = 0;         // toward `other`, ramped
        float pitch = 1, pan = 0;
        float gain = 0, target = 0; // ramped toward target
        bool loop = false, stopping = false;
        std::uint64_t started = 0;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    mutable std::mutex lock_;
    MixerSettings settings_;
    std::vector<Voice> voices_;
    Limiter limiter_;
    std::uint64_t mixedFrames_ = 0;
    float master_ = 1.0f, masterGain_ = 1.0f;
    VoiceId nextId_ = 1;
    std::uint64_t startCounter_ = 0;
};

} // namespace engine
