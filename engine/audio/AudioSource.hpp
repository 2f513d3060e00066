#pragma once
// A sound on a scene object: its clip, looping, pitch, volume and mute, played and stopped by
// behaviours. The fields may be changed at any time; the voices follow within the frame.
#include <vector>

#include "engine/audio/Mixer.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Audio;

class AudioSource : public Behaviour {
public:
    ClipPtr clip;
    bool loop = false;
    float pitch = 1.0f;      // 2 plays an octave up in half the time
    float volume = 1.0f;
    bool mute = false;
    bool playOnAwake = false;
    float panStereo = 0.0f;  // -1 left .. 1 right
    float spatialBlend = 0.0f; // 0: flat, 1: fully attenuated by distance to the listener
    float minDistance = 1.0f, maxDistance = 500.0f;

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
    // Pushes the fields to the voices; false once nothing plays any more.
    bool sync(Mixer& mixer, float distanceGain);

private:
    Audio* attach();
    float gainNow(float distanceGain) const { return mute ? 0.0f : volume * distanceGain; }

    struct Shot {
        Mixer::VoiceId id;
        float scale;
    };
    Audio* audio_ = nullptr;
    Mixer::VoiceId main_ = 0;
    std::vector<Shot> shots_;
    float distanceGain_ = 1.0f;
};

} // namespace engine
