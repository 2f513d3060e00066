#include "engine/audio/Audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"

namespace engine {

Audio::Audio(Context& context, AudioSettings settings, bool headless)
    : ctx_(context), settings_(settings), mixer_(settings.mixer) {
    if (!headless && settings_.useDevice) {
        std::string error;
        backend_ = openSdlAudio(mixer_, settings_, error);
        if (!backend_ && ctx_.log) ctx_.log->warning("No sound device (" + error + "); playing silently.");
    }
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    // Room for every source a scene plays at once, so that a sound first heard mid-ride (a
    // one-shot of a source that was quiet so far) makes no room for itself then.
    sources_.reserve(64);
    syncing_.reserve(64);
}

Audio::~Audio() {
    // The device thread must stop pulling before the mixer goes.
    backend_.reset();
}

std::vector<float> Audio::render(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(0, frames)) * mixer_.channels());
    if (!hasDevice() && frames > 0) mixer_.mix(out.data(), frames);
    return out;
}

void Audio::track(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) return;
    sources_.push_back(s);
    if (syncing_.capacity() < sources_.capacity()) syncing_.reserve(sources_.capacity());
}

void Audio::untrack(AudioSource* s) { std::erase(sources_, s); }

SpatialMix spatialMix(Vector3 source, Vector3 ears, Quaternion facing, float minDistance, float maxDistance,
                      float blend) {
    SpatialMix m;
    const Vector3 offset = source - ears;
    const float d = offset.magnitude();
    const float minD = std::max(0.01f, minDistance);
    // Inverse roll-off, silent past the maximum distance.
    const float atten = d <= minD ? 1.0f : (d >= maxDistance ? 0.0f : minD / d);
    m.gain = math::lerp(1.0f, atten, blend);
    // Seen from the ears: how far to the side against how far away. Close in, within the
    // minimum distance, a sound spreads over both ears rather than jumping from one to the other.
    const Vector3 local = Quaternion::inverse(facing) * offset;
    const float across = std::sqrt(local.x * local.x + local.z * local.z);
    m.pan = math::clamp(blend * local.x / std::max(across, minD), -1.0f, 1.0f);
    return m;
}

void Audio::findEars() {
    Scene* scene = ctx_.scene;
    if (!scene) return;
    // Ears once found are kept until they go: scenes that spawn things all the time would
    // otherwise send us through the whole scene again and again. Without any, we look again
    // only once the scene's components have changed.
    if (ears_ && earsScene_ == scene) return;
    if (!ears_ && earsScene_ == scene && earsLookedUp_ == scene->structureVersion()) return;
    earsScene_ = scene;
    earsLookedUp_ = scene->structureVersion();
    ears_.reset();
    for (AudioListener* l : scene->componentsOfType<AudioListener>())
        if (!l->destroyed() && l->object().activeInHierarchy()) {
            ears_.reset(&l->object());
            return;
        }
    ears_.reset(scene->findWithTag("MainCamera"));
}

void Audio::afterUpdate() {
    if (sources_.empty()) return;
    // A process that never hears anything (synth::silent) places no sound: where a source is
    // changes nothing but the samples nobody makes, and a headless ride keeps its pace.
    const bool placed = hasDevice() || !synth::silent();
    const bool anySpatial =
        placed && std::any_of(sources_.begin(), sources_.end(), [](AudioSource* s) { return s->spatialBlend > 0; });
    if (anySpatial) {
        findEars();
        if (SceneObject* ears = ears_.get()) {
            listener_ = ears->transform().position();
            listenerFacing_ = ears->transform().rotation();
        }
    }
    // A member copy: sync() may untrack a source while we walk, and the copy's storage is reused.
    syncing_.assign(sources_.begin(), sources_.end());
    for (AudioSource* s : syncing_) {
        SpatialMix m;
        if (anySpatial && s->spatialBlend > 0)
            m = spatialMix(s->transform().position(), listener_, listenerFacing_, s->minDistance, s->maxDistance,
                           s->spatialBlend);
        if (!s->sync(mixer_, m.gain, m.pan)) untrack(s);
    }
}

void Audio::endFrame(float realDt) {
    if (hasDevice() || !settings_.nullAdvancesWithFrames || realDt <= 0) return;
    owedFrames_ += static_cast<double>(realDt) * mixer_.sampleRate();
    int frames = static_cast<int>(owedFrames_);
    if (frames <= 0) return;
    owedFrames_ -= frames;
    mixer_.advance(frames);
}

} // namespace engine
