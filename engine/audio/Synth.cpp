#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"

namespace engine::synth {

namespace {

constexpr double TwoPi = 6.283185307179586;

// A tiny deterministic noise source: the same seed gives the same clip on every machine.
struct Noise {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

int framesFor(float seconds, int rate) { return std::max(1, static_cast<int>(std::lround(std::max(0.0f, seconds) * rate))); }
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

} // namespace

ClipPtr engineTone(const EngineTone& s) {
    int rate = rateOr(s.sampleRate);
    float f = std::max(1.0f, s.frequency);
    // Whole periods, so the looped clip joins without a step.
    int periods = std::max(1, static_cast<int>(std::lround(s.seconds * f)));
    int frames = static_cast<int>(std::lround(periods * rate / f));
    double exact = static_cast<double>(periods) / frames; // periods per frame, loops exactly
    std::vector<float> out(frames);
    Noise noise{s.seed ? s.seed : 1};
    float peak = 0.0f;
    float smooth = 0.0f;
    for (int i = 0; i < frames; ++i) {
        double phase = TwoPi * exact * i;
        float v = 0.0f;
        for (size_t h = 0; h < s.harmonics.size(); ++h) v += s.harmonics[h] * static_cast<float>(std::sin(phase * (h + 1)));
        smooth += (noise.next() - smooth) * 0.3f;
        v += smooth * s.roughness;
        v *= 1.0f - s.pulse * 0.5f * (1.0f - static_cast<float>(std::cos(phase)));
        out[i] = v;
        peak = std::max(peak, std::fabs(v));
    }
    if (peak > 0)
        for (float& v : out) v *= s.volume / peak;
    // The noise part does not repeat: blend the last few ms into the start so the loop stays smooth.
    int blend = std::min(frames / 4, rate / 200);
    for (int i = 0; i < blend; ++i) {
        float t = static_cast<float>(i) / blend;
        out[frames - blend + i] = out[frames - blend + i] * (1 - t) + out[i] * t;
    }
    return makeClip("engine", std::move(out), rate);
}

ClipPtr noiseBurst(const NoiseBurst& s) {
    int rate = rateOr(s.sampleRate);
    int frames = framesFor(s.seconds, rate);
    std::vector<float> out(frames);
    Noise noise{s.seed ? s.seed : 7};
    float lp = 0.0f, k = math::clamp(s.lowPass, 0.01f, 1.0f);
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / rate;
        float env = t < s.attack ? t / std::max(s.attack, 1e-4f) : std::exp(-(t - s.attack) / std::max(s.decay, 1e-3f));
        lp += (noise.next() - lp) * k;
        out[i] = lp * env * s.volume;
    }
    softEdges(out, rate);
    return makeClip("noise", std::move(out), rate);
}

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
