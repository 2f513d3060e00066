// The sound card through SDL2. The only file of the audio module that knows SDL.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/audio/Audio.hpp"
#include "engine/audio/SdlLibrary.hpp"

namespace engine {

namespace {

class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(SDL_AudioDeviceID device) : device_(device) {}
    ~SdlAudioBackend() override {
        sdl::api().CloseAudioDevice(device_);
        sdl::api().QuitSubSystem(SDL_INIT_AUDIO);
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

// The sound libraries under SDL (ALSA above all) print their own lines on stderr when there is
// no card; SDL tells us the same in one error, which we report once. Their lines are kept away
// from the player's terminal while the device opens, and stderr is given back afterwards.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace

std::unique_ptr<AudioBackend> openSdlAudio(Mixer& mixer, const AudioSettings& settings, std::string& error) {
    if (!sdl::load(&error)) return nullptr;
    QuietStderr quiet;
    if (sdl::api().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = sdl::api().GetError();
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
    SDL_AudioDeviceID device = sdl::api().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = sdl::api().GetError();
        sdl::api().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer.setFormat(have.freq, have.channels);
    sdl::api().PauseAudioDevice(device, 0);
    return std::make_unique<SdlAudioBackend>(device);
}

} // namespace engine
