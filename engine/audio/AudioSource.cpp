#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// Audio keeps raw pointers to its sources, so a dying one must unregister. Its voices can still
// fade out, because each holds its own reference to the clip.
AudioSource::~AudioSource() {
    if (!audio_) return;
    audio_->mixer().stop(main_);
    for (auto& s : shots_) audio_->mixer().stop(s.id);
    audio_->untrack(this);
}

Audio* AudioSource::attach() {
    if (!audio_) {
        audio_ = context().audio;
        // A world built without sound (a bare test scene) plays nothing rather than failing.
        if (!audio_) return nullptr;
    }
    audio_->track(this);
    return audio_;
}

void AudioSource::play() {
    if (!isLive()) return;
    Audio* a = attach();
    if (!a) return;
    a->mixer().stop(main_);
    main_ = a->mixer().play(clip, {gainNow(distanceGain_), pitch, panNow(), loop, crossfadeClip, crossfade});
}

void AudioSource::playOneShot(const ClipPtr& shot, float volumeScale) {
    if (!isLive()) return;
    Audio* a = attach();
    if (!a) return;
    std::erase_if(shots_, [&](const Shot& s) { return !a->mixer().isPlaying(s.id); });
    if (auto id = a->mixer().play(shot, {gainNow(distanceGain_) * volumeScale, pitch, panNow(), false}))
        shots_.push_back({id, volumeScale});
}

void AudioSource::stop() {
    if (!audio_) return;
    audio_->mixer().stop(main_);
    for (auto& s : shots_) audio_->mixer().stop(s.id);
    main_ = 0;
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    if (!audio_) return false;
    if (audio_->mixer().isPlaying(main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return audio_->mixer().isPlaying(s.id); });
}

void AudioSource::awake() {
    // The one-shots of a busy source (engine notes, trick sounds) overlap a few at a time.
    shots_.reserve(8);
    if (playOnStart && clip) play();
}

void AudioSource::onDisable() { stop(); }

float AudioSource::panNow() const { return std::clamp(panStereo + spatialPan_, -1.0f, 1.0f); }

bool AudioSource::sync(Mixer& mixer, float distanceGain, float spatialPan) {
    distanceGain_ = distanceGain;
    spatialPan_ = spatialPan;
    const float pan = panNow();
    if (main_ && !mixer.update(main_, gainNow(distanceGain), pitch, loop, pan, crossfade)) main_ = 0;
    if (!shots_.empty()) {
        const float gain = gainNow(distanceGain);
        // One-shots move with their source: the bang of a passing car follows the car.
        std::erase_if(shots_, [&](const Shot& s) { return !mixer.update(s.id, gain * s.scale, pitch, false, pan); });
    }
    return main_ != 0 || !shots_.empty();
}

} // namespace engine
