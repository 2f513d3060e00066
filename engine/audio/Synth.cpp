#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Math.hpp"

namespace engine::synth {

namespace {

constexpr double TwoPi = 6.283185307179586;

int framesFor(float seconds, int rate) {
    return std::max(1, static_cast<int>(std::lround(std::max(0.0f, seconds) * rate)));
}
int rateOr(int rate) { return rate > 0 ? rate : 44100; }

// Fades both ends over a few milliseconds.
void softEdges(std::vector<float>& s, int rate, float seconds = 0.004f) {
    int n = std::min(static_cast<int>(s.size()) / 2, static_cast<int>(seconds * rate));
    for (int i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Clips never change once built and the same settings always give the same samples, so every
// world in the process shares one copy: a ride start builds each bike's sounds for several
// templates, and tests start hundreds of worlds. Keyed by the settings' bytes.
class ClipMemo {
public:
    template <class T>
    ClipMemo& add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        key_.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    ClipMemo& add(const std::vector<float>& v) {
        add(v.size());
        if (!v.empty()) key_.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(float));
        return *this;
    }
    template <class Make>
    ClipPtr get(Make&& make) {
        static std::mutex lock;
        static std::unordered_map<std::string, ClipPtr> made;
        {
            std::lock_guard<std::mutex> g(lock);
            if (auto it = made.find(key_); it != made.end()) return it->second;
        }
        // Built outside the lock: two threads racing for one key both build it, one copy stays.
        ClipPtr c = make();
        std::lock_guard<std::mutex> g(lock);
        return made.try_emplace(std::move(key_), std::move(c)).first->second;
    }

private:
    std::string key_;
};

ClipPtr makeEngineTone(const EngineTone& s);
ClipPtr makeNoiseBurst(const NoiseBurst& s);

} // namespace

ClipPtr engineTone(const EngineTone& s) {
    return ClipMemo()
        .add('e')
        .add(s.frequency)
        .add(s.harmonics)
        .add(s.roughness)
        .add(s.pulse)
        .add(s.seconds)
        .add(s.volume)
        .add(s.sampleRate)
        .add(s.seed)
        .get([&] { return makeEngineTone(s); });
}

ClipPtr noiseBurst(const NoiseBurst& s) {
    return ClipMemo()
        .add('n')
        .add(s.seconds)
        .add(s.attack)
        .add(s.decay)
        .add(s.lowPass)
        .add(s.volume)
        .add(s.sampleRate)
        .add(s.seed)
        .get([&] { return makeNoiseBurst(s); });
}

namespace {

std::atomic<bool> silence{false};

} // namespace

void setSilent(bool on) { silence = on; }
bool silent() { return silence; }

namespace {

ClipPtr makeEngineTone(const EngineTone& s) {
    int rate = rateOr(s.sampleRate);
    float f = std::max(1.0f, s.frequency);
    // Whole periods, so the tonal part of the looped clip joins without a step.
    int periods = std::max(1, static_cast<int>(std::lround(s.seconds * f)));
    int frames = static_cast<int>(std::lround(periods * rate / f));
    double perFrame = static_cast<double>(periods) / frames;
    // The noise does not repeat: the sound is made from `blend` frames before the start, and
    // the clip's tail fades into those, so the last frame leads into the first one.
    int blend = std::min(frames / 4, rate / 100);
    if (silent()) return silentClip("engine", frames, rate);
    std::vector<float> raw(static_cast<size_t>(frames + blend));
    Noise noise{s.seed ? s.seed : 1};
    float smooth = 0.0f;
    for (int j = 0; j < frames + blend; ++j) {
        double phase = 6.283185307179586 * perFrame * (j - blend);
        // One sine and cosine a frame; the harmonics follow from sin((h+1)p) = 2 cos p sin(hp) -
        // sin((h-1)p), which in doubles stays far inside a float's precision for a dozen of them.
        double sn = std::sin(phase), cs = std::cos(phase), before = 0.0, now = sn;
        float v = 0.0f;
        for (size_t h = 0; h < s.harmonics.size(); ++h) {
            v += s.harmonics[h] * static_cast<float>(now);
            double next = 2.0 * cs * now - before;
            before = now;
            now = next;
        }
        smooth += (noise.next() - smooth) * 0.3f;
        v += smooth * s.roughness;
        v *= 1.0f - s.pulse * 0.5f * (1.0f - static_cast<float>(cs));
        raw[j] = v;
    }
    std::vector<float> out(raw.begin() + blend, raw.end());
    for (int k = 0; k < blend; ++k) {
        float t = static_cast<float>(k + 1) / (blend + 1);
        float& o = out[static_cast<size_t>(frames - blend + k)];
        o = o * (1 - t) + raw[k] * t;
    }
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (float& v : out) v *= s.volume / peak;
    return makeClip("engine", std::move(out), rate);
}

ClipPtr makeNoiseBurst(const NoiseBurst& s) {
    int rate = rateOr(s.sampleRate);
    int frames = framesFor(s.seconds, rate);
    if (silent()) return silentClip("noise", frames, rate);
    std::vector<float> out(frames);
    Noise noise{s.seed ? s.seed : 7};
    float lp = 0.0f, k = math::clamp(s.lowPass, 0.01f, 1.0f);
    // The decay multiplies by one factor a frame, taken afresh from exp() every 256 frames so
    // that rounding cannot build up.
    const float decay = std::max(s.decay, 1e-3f);
    const float perFrame = std::exp(-1.0f / (decay * rate));
    float fall = 1.0f;
    int anchored = -1;
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / rate;
        float env;
        if (t < s.attack) {
            env = t / std::max(s.attack, 1e-4f);
        } else {
            if (anchored < 0 || i - anchored >= 256) {
                fall = std::exp(-(t - s.attack) / decay);
                anchored = i;
            } else {
                fall *= perFrame;
            }
            env = fall;
        }
        lp += (noise.next() - lp) * k;
        out[i] = lp * env * s.volume;
    }
    softEdges(out, rate);
    return makeClip("noise", std::move(out), rate);
}

} // namespace

ClipPtr beep(const Beep& s) {
    int rate = rateOr(s.sampleRate);
    int frames = framesFor(s.seconds, rate);
    std::vector<float> out(frames);
    for (int i = 0; i < frames; ++i) {
        double ph = TwoPi * s.frequency * i / rate;
        float v = static_cast<float>(std::sin(ph));
        if (s.square) v = v >= 0 ? 0.7f : -0.7f;
        out[i] = v * s.volume;
    }
    softEdges(out, rate, 0.01f);
    return makeClip("beep", std::move(out), rate);
}

ClipPtr sweep(const Sweep& s) {
    int rate = rateOr(s.sampleRate);
    int frames = framesFor(s.seconds, rate);
    std::vector<float> out(frames);
    double phase = 0;
    float a = std::max(1.0f, s.from), b = std::max(1.0f, s.to);
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / frames;
        phase += TwoPi * a * std::pow(b / a, t) / rate;
        out[i] = static_cast<float>(std::sin(phase)) * s.volume;
    }
    softEdges(out, rate, 0.01f);
    return makeClip("sweep", std::move(out), rate);
}

ClipPtr sine(float frequency, float seconds, float volume, int sampleRate) {
    int rate = rateOr(sampleRate);
    int frames = framesFor(seconds, rate);
    std::vector<float> out(frames);
    for (int i = 0; i < frames; ++i) out[i] = static_cast<float>(std::sin(TwoPi * frequency * i / rate)) * volume;
    return makeClip("sine", std::move(out), rate);
}

} // namespace engine::synth
