// The sound card through SDL2. The only file of the audio module that knows SDL.
#include <SDL2/SDL.h>

#include "engine/audio/Audio.hpp"

namespace engine {

namespace {

class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(SDL_AudioDeviceID device) : device_(device) {}
    ~SdlAudioBackend() override {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "sdl"; }
    bool pullsMix() const override { return true; }

private:
    SDL_AudioDeviceID device_;
};

void pull(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    int frames = bytes / static_cast<int>(sizeof(float)) / mixer->channels();
    mixer->mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace

std::unique_ptr<AudioBackend> openSdlAudio(Mixer& mixer, const AudioSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer.channels());
    want.samples = static_cast<Uint16>(settings.deviceBufferFrames > 0 ? settings.deviceBufferFrames : 1024);
    want.callback = pull;
    want.userdata = &mixer;
    // SDL converts channels and format for us; only the rate is taken as the device likes it.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer.setFormat(have.freq, have.channels);
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlAudioBackend>(device);
}

} // namespace engine
