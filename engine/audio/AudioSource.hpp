#pragma once
// A sound on a scene object: its clip, looping, pitch, volume and mute, played and stopped by
// behaviours. The fields may be changed at any time; the voices follow within the frame.
#include <utility>
#include <vector>

#include "engine/audio/Mixer.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Audio;

// How a source plays its clip, set whole with designated initialisers:
// `source->configure(clip, {.loop = true, .volume = 0.3f})`; a field left out keeps its default.
struct AudioPlayOptions {
    bool loop = false;
    float pitch = 1.0f;  // 2 plays an octave up in half the time
    float volume = 1.0f; // 0 .. 1, a gain
    bool mute = false;
    bool playOnStart = false;
    float panStereo = 0.0f;                         // -1 left .. 1 right
    float spatialBlend = 0.0f;                      // 0: flat, 1: panned and attenuated by the listener
    float minDistance = 1.0f, maxDistance = 500.0f; // metres
    float crossfade = 0.0f;                         // 0: `clip` .. 1: `crossfadeClip`
};

class AudioSource : public Behaviour, public AudioPlayOptions {
public:
    using PlayOptions = AudioPlayOptions;
    ClipPtr clip;
    // A second take of the same sound that `crossfade` moves the source over to: an engine's
    // low and high revs. Read when the clip starts playing.
    ClipPtr crossfadeClip;

    // The clip and every option at once, as a scene is built.
    AudioSource* configure(ClipPtr c, const PlayOptions& options = {}) {
        clip = std::move(c);
        static_cast<PlayOptions&>(*this) = options;
        return this;
    }
    const PlayOptions& options() const { return *this; }

    ~AudioSource() override;

    // Starts `clip` from its beginning, replacing what this source's own clip was playing.
    void play();
    // Plays a clip once over whatever is playing; stop() ends it too.
    void playOneShot(const ClipPtr& shot, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const;

    void awake() override;
    void onDisable() override;

    // -- used by Audio ---------------------------------------------------------------------------
    // Pushes the fields to the voices, with the listener's gain and pan for where the source
    // is; false once nothing plays any more.
    bool sync(Mixer& mixer, float distanceGain, float spatialPan = 0.0f);

private:
    Audio* attach();
    float gainNow(float distanceGain) const { return mute ? 0.0f : volume * distanceGain; }
    float panNow() const;

    struct Shot {
        Mixer::VoiceId id;
        float scale;
    };
    Audio* audio_ = nullptr;
    Mixer::VoiceId main_ = 0;
    std::vector<Shot> shots_;
    float distanceGain_ = 1.0f;
    float spatialPan_ = 0.0f;
};

} // namespace engine
