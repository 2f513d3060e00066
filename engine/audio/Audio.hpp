#pragma once
// One world's sound: the mixer, the device it plays on (or none), master volume and listener.
// Components reach it through audio(); the runtime drives it once a frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class AudioSource;

struct AudioSettings {
    MixerSettings mixer;
    bool useDevice = true;         // false: the null backend even with a window
    int deviceBufferFrames = 1024; // latency against underruns
    // Without a device the mixer still runs by the frame's real time, so voices end on time.
    bool nullAdvancesWithFrames = true;
};

// Where the mix goes. The null backend sends it nowhere; the SDL one to the sound card.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // True when a device thread pulls the mix by itself.
    virtual bool pullsMix() const = 0;
};

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    bool pullsMix() const override { return false; }
};

// The SDL2 device, or nullptr with the reason in `error`. Only its .cpp knows SDL.
std::unique_ptr<AudioBackend> openSdlAudio(Mixer& mixer, const AudioSettings& settings, std::string& error);

// The ears: spatial sources are panned by where they are seen from the first enabled listener
// and attenuated by their distance to it. A scene without one hears from its main camera.
class AudioListener : public Component {};

// Where a spatial source sits for a listener at `ears` looking along `facing`: the gain its
// distance leaves and its pan, -1 hard left .. 1 hard right.
struct SpatialMix {
    float gain = 1.0f;
    float pan = 0.0f;
};
SpatialMix spatialMix(Vector3 source, Vector3 ears, Quaternion facing, float minDistance, float maxDistance,
                      float blend);

class Audio {
public:
    // headless: no device is tried at all.
    Audio(Context& context, AudioSettings settings = {}, bool headless = true);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    Mixer& mixer() { return mixer_; }
    const char* backendName() const { return backend_->name(); }
    bool hasDevice() const { return backend_->pullsMix(); }

    // All sound at once: 0 silent, 1 as mixed. Ramped, so muting does not click.
    void setMasterVolume(float v) { mixer_.setMasterVolume(v); }
    float masterVolume() const { return mixer_.masterVolume(); }
    Vector3 listenerPosition() const { return listener_; }
    Quaternion listenerRotation() const { return listenerFacing_; }

    // Without a device: the next `frames` of the mix, as the device would have pulled them.
    std::vector<float> render(int frames);

    // -- driven by the runtime ------------------------------------------------------------------
    void afterUpdate();          // sources' volume, pitch and mute reach their voices
    void endFrame(float realDt); // the null backend advances

    // -- used by AudioSource --------------------------------------------------------------------
    void track(AudioSource* s);
    void untrack(AudioSource* s);

private:
    Context& ctx_;
    AudioSettings settings_;
    Mixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> syncing_;
    void findEars();

    Vector3 listener_;
    Quaternion listenerFacing_ = Quaternion::identity();
    Ref<SceneObject> ears_; // the listener's object, or the main camera's
    const Scene* earsScene_ = nullptr;
    std::uint64_t earsLookedUp_ = 0;
    double owedFrames_ = 0;
};

} // namespace engine
