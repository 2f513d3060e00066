/*
 * Builds clips and runs a fixed pool of voices that are resampled, panned, ramped and summed into
 * one output buffer. play() claims a slot and hands back an id; later calls look the voice up by
 * that id and leave targets on it. mix() or advance() then moves gains and positions towards those
 * targets and frees slots that have ended. mix() makes samples and sends the sum through master
 * volume and limiter, while advance() moves the same state in one step without samples. Voice
 * state is shared under lock_, since a device thread may be mixing while the game changes it.
 */
#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.hpp"
#include "engine/core/Math.hpp"

namespace engine {

ClipPtr makeClip(std::string name, std::vector<float> monoSamples, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate > 0 ? sampleRate : 44100;
    clip->channels = 1;
    // The finite test comes first because std::clamp lets NaN through, and a single NaN would
    // spread into the whole sum.
    for (float& s : monoSamples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    clip->samples = std::move(monoSamples);
    return clip;
}

ClipPtr silentClip(std::string name, int frames, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate > 0 ? sampleRate : 44100;
    // With no samples, frames() reports this count, so a voice on the clip lasts as long as a
    // sounding one. A negative length becomes 0, which play() turns away.
    clip->silentFrames = std::max(0, frames);
    return clip;
}

ClipPtr renamedClip(const ClipPtr& c, std::string name) {
    // Copies the samples too, because a ClipPtr is read-only and other holders still expect the
    // old name. The clip passed in must not be null.
    auto clip = std::make_shared<AudioClip>(*c);
    clip->name = std::move(name);
    return clip;
}

Mixer::Mixer(MixerSettings settings) : settings_(settings) {
    WHEELIE_ASSERT(settings_.voices >= 1, "a mixer needs at least one voice");
    settings_.channels = std::clamp(settings_.channels, 1, 2);
    // The pool is sized once; play() reuses slots instead of growing it.
    voices_.resize(static_cast<size_t>(settings_.voices));
    limiter_.configure(settings_.sampleRate, settings_.channels, settings_.limiter);
}

void Mixer::setFormat(int sampleRate, int channels) {
    std::lock_guard g(lock_);
    if (sampleRate > 0) settings_.sampleRate = sampleRate;
    settings_.channels = std::clamp(channels, 1, 2);
    // Configuring the limiter clears its delay line and gain, so this needs the lock against a
    // running mix(). Playing voices need no change: positions count clip frames, and the step per
    // output frame is worked out afresh in each mix() or advance().
    limiter_.configure(settings_.sampleRate, settings_.channels, settings_.limiter);
}

// Call with lock_ held and drop the pointer before releasing it, as the slot may be freed or
// reused afterwards. Id 0 marks a free slot, so it has to be refused before the search.
Mixer::Voice* Mixer::find(VoiceId id) {
    if (id == 0) return nullptr;
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

// NaN and infinity take the fallback, not the nearest limit: an infinite volume gives 0, while a
// volume of 9 gives 4.
static float safe(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
// The ranges a voice's settings are kept in, whoever sets them.
static float safeVolume(float v) { return safe(v, 0.0f, 4.0f, 0.0f); }
// The lower bound keeps the step through a clip above zero, so voices always move on and the end
// fade in mix() can divide by it.
static float safePitch(float v) { return safe(v, 0.01f, 16.0f, 1.0f); }
static float safePan(float v) { return safe(v, -1.0f, 1.0f, 0.0f); }

// Returns 0 when there is nothing to play. When the pool is full the oldest voice is replaced at
// once, without a ramp; its id then matches no slot, so update() returns false for it.
Mixer::VoiceId Mixer::play(const ClipPtr& clip, VoiceParams p) {
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return 0;
    std::lock_guard g(lock_);
    Voice* slot = nullptr;
    for (auto& v : voices_)
        if (v.id == 0) {
            slot = &v;
            break;
        }
    if (!slot) {
        // Every voice busy: the one that has played longest gives way (a fresh sound matters more).
        slot = &*std::min_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.started < b.started; });
    }
    *slot = Voice{};
    // Ids count upwards, so one kept from an earlier sound does not match the new voice in the
    // same slot.
    slot->id = nextId_++;
    slot->clip = clip;
    slot->pitch = safePitch(p.pitch);
    slot->pan = safePan(p.pan);
    // Starting from zero lets the ramp in mix() bring the sound in without a click.
    slot->gain = 0.0f;
    slot->target = safeVolume(p.volume);
    slot->loop = p.loop;
    if (p.crossfadeClip && p.crossfadeClip->frames() > 0 && p.crossfadeClip->sampleRate > 0) {
        slot->other = p.crossfadeClip;
        // Fade and target start equal, so the voice begins at the asked blend instead of sliding
        // there from the first clip.
        slot->fade = slot->fadeTarget = safe(p.crossfade, 0.0f, 1.0f, 0.0f);
    }
    slot->started = ++startCounter_;
    return slot->id;
}

// Only marks the voice: it keeps its slot, and still counts in activeVoices(), until mix() or
// advance() has ramped it to zero.
void Mixer::stop(VoiceId id) {
    std::lock_guard g(lock_);
    if (Voice* v = find(id)) {
        v->stopping = true;
        v->target = 0.0f;
    }
}

void Mixer::stopAll() {
    std::lock_guard g(lock_);
    for (auto& v : voices_)
        if (v.id) {
            v.stopping = true;
            v.target = 0.0f;
        }
}

void Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard g(lock_);
    // A stopping voice is left alone, since a new target would lift its gain again and it would
    // never reach zero.
    if (Voice* v = find(id); v && !v->stopping) v->target = safeVolume(volume);
}

void Mixer::setPitch(VoiceId id, float pitch) {
    std::lock_guard g(lock_);
    if (Voice* v = find(id)) v->pitch = safePitch(pitch);
}

void Mixer::setPan(VoiceId id, float pan) {
    std::lock_guard g(lock_);
    if (Voice* v = find(id)) v->pan = safePan(pan);
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard g(lock_);
    if (Voice* v = find(id)) v->loop = loop;
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard g(lock_);
    const Voice* v = find(id);
    return v && !v->stopping;
}

bool Mixer::update(VoiceId id, float volume, float pitch) {
    std::lock_guard g(lock_);
    Voice* v = find(id);
    if (!v || v->stopping) return false;
    v->target = safeVolume(volume);
    v->pitch = safePitch(pitch);
    return true;
}

// Sets everything under one lock, so a mix never sees half the change. False means the voice has
// ended, was replaced or is stopping, and the caller can forget the id, as AudioSource::sync()
// does.
bool Mixer::update(VoiceId id, float volume, float pitch, bool loop, float pan, float crossfade) {
    std::lock_guard g(lock_);
    Voice* v = find(id);
    if (!v || v->stopping) return false;
    v->target = safeVolume(volume);
    v->pitch = safePitch(pitch);
    v->loop = loop;
    v->pan = safePan(pan);
    v->fadeTarget = safe(crossfade, 0.0f, 1.0f, 0.0f);
    return true;
}

int Mixer::activeVoices() const {
    std::lock_guard g(lock_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void Mixer::setMasterVolume(float v) {
    std::lock_guard g(lock_);
    master_ = safeVolume(v);
}

float Mixer::masterVolume() const {
    std::lock_guard g(lock_);
    return master_;
}

// Overwrites `out`, which must hold frames times channels floats. The lock is held for the whole
// block, so setters wait and take effect from the next one.
void Mixer::mix(float* out, int frames) {
    std::lock_guard g(lock_);
    const int ch = settings_.channels;
    std::fill(out, out + static_cast<size_t>(frames) * ch, 0.0f);
    // A gain change of 1 takes this many frames, a change of 0.5 half as many. At least one frame
    // keeps the division below valid.
    const float rampFrames = std::max(1.0f, settings_.rampSeconds * settings_.sampleRate);
    const float step = 1.0f / rampFrames;

    for (auto& v : voices_) {
        if (v.id == 0) continue;
        const AudioClip& clip = *v.clip;
        const int clipFrames = clip.frames();
        // Clip frames passed per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output
        // gives 2 * 22050 / 44100 = 1.
        const double advance = v.pitch * static_cast<double>(clip.sampleRate) / settings_.sampleRate;
        const double otherAdvance =
            v.other ? v.pitch * static_cast<double>(v.other->sampleRate) / settings_.sampleRate : 0.0;
        // Equal-power pan keeps a centred mono voice at the same loudness on both sides.
        const float angle = (v.pan + 1.0f) * 0.25f * math::PI;
        // Pan -1 gives angle 0, so left 1.414 and right 0; pan 0 gives a quarter of PI, where both
        // come to 1 and a centred sound keeps its level.
        const float panL = ch == 2 ? std::cos(angle) * std::sqrt(2.0f) : 1.0f;
        const float panR = ch == 2 ? std::sin(angle) * std::sqrt(2.0f) : 1.0f;
        bool finished = false;
        for (int f = 0; f < frames; ++f) {
            if (v.gain < v.target) v.gain = std::min(v.target, v.gain + step);
            else if (v.gain > v.target) v.gain = std::max(v.target, v.gain - step);
            if (v.stopping && v.gain <= 0.0f) {
                finished = true;
                break;
            }
            if (!v.loop && v.position >= clipFrames) {
                finished = true;
                break;
            }
            float gain = v.gain;
            if (!v.loop) {
                // The clip's own end fades too: a sound cut mid-wave would click.
                double left = (clipFrames - v.position) / advance;
                // With 100 clip frames left at a step of 2, 50 output frames remain; against a
                // ramp of 200 the gain is scaled by 0.25.
                if (left < rampFrames) gain *= static_cast<float>(left / rampFrames);
            }
            int i0 = static_cast<int>(v.position);
            float t = static_cast<float>(v.position - i0);
            int i1 = i0 + 1;
            // Past the end, a loop blends into its first frame; otherwise the index lies outside
            // the clip, where sample() gives 0.
            if (i1 >= clipFrames) i1 = v.loop ? 0 : clipFrames;
            // Linear interpolation: position 10.25 takes 0.75 of frame 10 and 0.25 of frame 11.
            float l = clip.sample(i0, 0) * (1 - t) + clip.sample(i1, 0) * t;
            float r = clip.channels > 1 ? clip.sample(i0, 1) * (1 - t) + clip.sample(i1, 1) * t : l;
            if (v.other) {
                if (v.fade < v.fadeTarget) v.fade = std::min(v.fadeTarget, v.fade + step);
                else if (v.fade > v.fadeTarget) v.fade = std::max(v.fadeTarget, v.fade - step);
                const AudioClip& o = *v.other;
                const int oFrames = o.frames();
                int j0 = static_cast<int>(v.otherPosition);
                float u = static_cast<float>(v.otherPosition - j0);
                // The second clip wraps even when the voice does not loop; the main clip alone
                // decides when the voice ends.
                int j1 = j0 + 1 >= oFrames ? 0 : j0 + 1;
                float ol = o.sample(j0, 0) * (1 - u) + o.sample(j1, 0) * u;
                float orr = o.channels > 1 ? o.sample(j0, 1) * (1 - u) + o.sample(j1, 1) * u : ol;
                // Equal power: two takes that do not line up in phase keep the loudness between.
                const float keep = std::cos(v.fade * 0.5f * math::PI), take = std::sin(v.fade * 0.5f * math::PI);
                l = l * keep + ol * take;
                r = r * keep + orr * take;
                v.otherPosition += otherAdvance;
                if (v.otherPosition >= oFrames)
                    v.otherPosition = std::fmod(v.otherPosition, static_cast<double>(oFrames));
            }
            if (ch == 2) {
                out[f * 2] += l * gain * panL;
                out[f * 2 + 1] += r * gain * panR;
            } else {
                out[f] += (l + r) * 0.5f * gain;
            }
            v.position += advance;
            // fmod rather than one subtraction, because a high pitch on a very short clip can step
            // over several lengths at once.
            if (v.loop && v.position >= clipFrames) v.position = std::fmod(v.position, static_cast<double>(clipFrames));
        }
        if (finished) v = Voice{};
    }

    // The master volume ramps as well, so muting is silent too.
    for (int f = 0; f < frames; ++f) {
        if (masterGain_ < master_) masterGain_ = std::min(master_, masterGain_ + step);
        else if (masterGain_ > master_) masterGain_ = std::max(master_, masterGain_ - step);
        for (int c = 0; c < ch; ++c) out[static_cast<size_t>(f) * ch + c] *= masterGain_;
    }
    // Runs after the master volume, so the ceiling applies to what really leaves, and runs on
    // silence too, so delayed frames still come out.
    limiter_.process(out, frames);
    mixedFrames_ += static_cast<std::uint64_t>(frames);
}

std::uint64_t Mixer::mixedFrames() const {
    std::lock_guard g(lock_);
    return mixedFrames_;
}

float Mixer::limiterGain() const {
    std::lock_guard g(lock_);
    return limiter_.gain();
}

void Mixer::advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard g(lock_);
    const float rampFrames = std::max(1.0f, settings_.rampSeconds * settings_.sampleRate);
    // The whole block's ramp in one go: 100 frames against a ramp of 400 move each gain by up to
    // 0.25.
    const float change = static_cast<float>(frames) / rampFrames;
    for (auto& v : voices_) {
        if (v.id == 0) continue;
        const int clipFrames = v.clip->frames();
        const double step = v.pitch * static_cast<double>(v.clip->sampleRate) / settings_.sampleRate;
        // A stopping voice is gone once its ramp reaches zero.
        if (v.stopping && v.gain - change <= 0.0f) {
            v = Voice{};
            continue;
        }
        v.gain = v.gain < v.target ? std::min(v.target, v.gain + change) : std::max(v.target, v.gain - change);
        v.position += step * frames;
        if (v.other) {
            const double otherFrames = v.other->frames();
            // The divisor is never zero, as play() only accepts a second clip that has frames.
            v.otherPosition = std::fmod(v.otherPosition + v.pitch * static_cast<double>(v.other->sampleRate) /
                                                              settings_.sampleRate * frames,
                                        otherFrames);
            v.fade = v.fade < v.fadeTarget ? std::min(v.fadeTarget, v.fade + change)
                                           : std::max(v.fadeTarget, v.fade - change);
        }
        if (!v.loop && v.position >= clipFrames) v = Voice{};
        else if (v.loop && clipFrames > 0 && v.position >= clipFrames)
            v.position = std::fmod(v.position, static_cast<double>(clipFrames));
    }
    masterGain_ =
        masterGain_ < master_ ? std::min(master_, masterGain_ + change) : std::max(master_, masterGain_ - change);
}

} // namespace engine
