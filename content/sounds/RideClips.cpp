#include "content/sounds/RideClips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/Synth.hpp"

namespace content::sounds {

using engine::ClipPtr;

namespace {

constexpr int Rate = 44100;
constexpr double TwoPi = 6.283185307179586;

using engine::synth::Noise;

// Chamberlin state-variable filter: one cutoff gives low, band and high pass at once, and the
// cutoff may move per sample, which the sweeping hisses need.
struct Svf {
    float low = 0, band = 0;
    float damping = 0.5f; // lower rings longer
    // Returns the band-pass output; low and high are read from the members after.
    float high = 0;
    float step(float in, float cutoff) {
        // Most hisses hold their cutoff: the coefficient is worked out again only when it moves.
        if (cutoff != lastCutoff_) {
            lastCutoff_ = cutoff;
            f_ = 2.0f * static_cast<float>(std::sin(3.14159265 * std::clamp(cutoff, 20.0f, Rate / 6.0f) / Rate));
        }
        const float f = f_;
        low += f * band;
        high = in - low - damping * band;
        band += f * high;
        return band;
    }

private:
    float lastCutoff_ = -1.0f, f_ = 0.0f;
};

enum class Band { Low, Mid, High };

// A mono buffer the clips are drawn into, in seconds.
class Pcm {
public:
    // Heard by no one (synth::silent()): nothing is computed or held, only the length.
    explicit Pcm(float seconds) : n_(std::max(1, static_cast<int>(seconds * Rate))), silent_(engine::synth::silent()) {
        if (!silent_) s_.resize(static_cast<size_t>(n_));
    }

    int size() const { return n_; }

    // A pitched tone over [start, start + length): frequency and loudness are functions of the
    // time since its start, partials are the amplitudes of harmonics 1, 2, 3...
    void tone(float start, float length, const std::function<float(float)>& freq,
              const std::function<float(float)>& env, const std::vector<float>& partials) {
        if (silent_) return;
        // The phase turns as a unit vector: one rotation a sample while the pitch holds, a fresh
        // sine and cosine when it moves and every 512 samples against drift. The partials follow
        // from sin((h+1)p) = 2 cos p sin(hp) - sin((h-1)p).
        double phase = 0, sn = 0, cs = 1, lastStep = -1, stepSin = 0, stepCos = 1;
        int sinceExact = 0;
        forSpan(start, length, [&](int i, float t) {
            double step = TwoPi * freq(t) / Rate;
            phase += step;
            if (step != lastStep || ++sinceExact >= 512) {
                if (step != lastStep) {
                    lastStep = step;
                    stepSin = std::sin(step);
                    stepCos = std::cos(step);
                }
                sn = std::sin(phase);
                cs = std::cos(phase);
                sinceExact = 0;
            } else {
                double turned = sn * stepCos + cs * stepSin;
                cs = cs * stepCos - sn * stepSin;
                sn = turned;
            }
            float v = 0;
            double before = 0, now = sn;
            for (float a : partials) {
                v += a * static_cast<float>(now);
                double next = 2.0 * cs * now - before;
                before = now;
                now = next;
            }
            s_[i] += v * env(t);
        });
    }

    // A struck note: harmonic partials under a fast attack and an exponential decay.
    void note(float start, float length, float freq, float amp, float decay,
              const std::vector<float>& partials = {1.0f, 0.35f, 0.15f}) {
        tone(
            start, length, [=](float) { return freq; }, [=](float t) { return amp * strike(t, length, decay); },
            partials);
    }

    // A bell: inharmonic partials, the high ones dying first, which is what makes it "ding".
    void bell(float start, float length, float freq, float amp, float decay) {
        const float ratios[] = {1.0f, 2.76f, 5.4f, 8.93f};
        const float gains[] = {1.0f, 0.5f, 0.25f, 0.12f};
        for (int k = 0; k < 4; ++k) {
            float f = freq * ratios[k], a = amp * gains[k], d = decay / (1 + k);
            tone(
                start, length, [=](float) { return f; }, [=](float t) { return a * strike(t, length, d); }, {1.0f});
        }
    }

    // Noise shaped by a moving filter: cutoff(t) in Hz, and a loudness envelope env(t).
    void noise(float start, float length, Band band, float damping, const std::function<float(float)>& cutoff,
               const std::function<float(float)>& env, std::uint32_t seed) {
        if (silent_) return;
        Noise n{seed ? seed : 1u};
        Svf f;
        f.damping = damping;
        forSpan(start, length, [&](int i, float t) {
            float b = f.step(n.next(), cutoff(t));
            float v = band == Band::Low ? f.low : band == Band::Mid ? b : f.high;
            s_[i] += v * env(t);
        });
    }

    // Normalised to `peak`, with both ends faded over a few milliseconds so nothing clicks.
    ClipPtr finish(std::string name, float peak = 0.8f) {
        if (silent_) return engine::silentClip(std::move(name), n_, Rate);
        float top = 0;
        for (float v : s_) top = std::max(top, std::fabs(v));
        if (top > 0)
            for (float& v : s_) v *= peak / top;
        int edge = std::min(size() / 2, Rate / 250);
        for (int i = 0; i < edge; ++i) {
            float g = static_cast<float>(i) / edge;
            s_[i] *= g;
            s_[s_.size() - 1 - i] *= g;
        }
        return engine::makeClip(std::move(name), std::move(s_), Rate);
    }

    // A loop of noise cannot be built to join: the last `overlap` seconds are faded into the
    // first ones instead, so the end runs on into the start without a tick.
    ClipPtr finishSeamless(std::string name, float peak, float overlap) {
        if (silent_) return engine::silentClip(std::move(name), n_ - static_cast<int>(overlap * Rate), Rate);
        const int ov = std::clamp(static_cast<int>(overlap * Rate), 1, n_ / 2);
        const int n = n_ - ov;
        for (int i = 0; i < ov; ++i) {
            float in = static_cast<float>(i) / ov;
            s_[i] = s_[i] * in + s_[n + i] * (1.0f - in);
        }
        s_.resize(static_cast<size_t>(n));
        n_ = n;
        return finishLoop(std::move(name), peak);
    }

    // Normalised, but left as it is at the ends: for loops that are built to join.
    ClipPtr finishLoop(std::string name, float peak) {
        if (silent_) return engine::silentClip(std::move(name), n_, Rate);
        float top = 0;
        for (float v : s_) top = std::max(top, std::fabs(v));
        if (top > 0)
            for (float& v : s_) v *= peak / top;
        return engine::makeClip(std::move(name), std::move(s_), Rate);
    }

    // Attack of 5 ms, then an exponential decay; silent at the end of the span.
    static float strike(float t, float length, float decay) {
        float a = std::min(1.0f, t / 0.005f);
        float tailFade = std::clamp((length - t) / 0.01f, 0.0f, 1.0f);
        return a * std::exp(-t / std::max(decay, 1e-3f)) * tailFade;
    }
    // Rises over `attack`, holds, falls over `release`.
    static float swell(float t, float length, float attack, float release) {
        float up = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        float down = release > 0 ? std::clamp((length - t) / release, 0.0f, 1.0f) : 1.0f;
        return up * down;
    }

private:
    template <class F>
    void forSpan(float start, float length, F&& f) {
        int a = std::max(0, static_cast<int>(start * Rate));
        int b = std::min(size(), static_cast<int>((start + length) * Rate));
        for (int i = a; i < b; ++i) f(i, static_cast<float>(i - a) / Rate);
    }

    int n_;
    bool silent_;
    std::vector<float> s_;
};

float midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// Brassy enough to read as a fanfare from a phone speaker.
const std::vector<float> Brass{1.0f, 0.6f, 0.45f, 0.3f, 0.18f, 0.1f};

struct FanfareNote {
    float at, length;
    int midiNote;
};

ClipPtr playFanfare(std::string name, std::initializer_list<FanfareNote> notes, float decay) {
    float end = 0;
    for (auto& n : notes) end = std::max(end, n.at + n.length);
    Pcm p(end + 0.05f);
    for (auto& n : notes) p.note(n.at, n.length, midi(n.midiNote), 0.5f, decay, Brass);
    return p.finish(std::move(name));
}

} // namespace

static ClipPtr buildFanfare(int which) {
    switch (which) {
    case 1: // rising C major arpeggio with the top note held
        return playFanfare("record", {{0.0f, 0.14f, 72}, {0.12f, 0.14f, 76}, {0.24f, 0.14f, 79}, {0.36f, 0.6f, 84}},
                           0.35f);
    case 2: // quick pickup in G, then a long tonic
        return playFanfare("record2", {{0.0f, 0.09f, 67}, {0.08f, 0.09f, 71}, {0.16f, 0.09f, 74}, {0.24f, 0.7f, 79}},
                           0.45f);
    case 3: // ta-ta-taa on one note, then up a fourth
        return playFanfare("record3", {{0.0f, 0.1f, 70}, {0.12f, 0.1f, 70}, {0.24f, 0.3f, 70}, {0.52f, 0.6f, 75}},
                           0.3f);
    default: // a final chord hit over an F major run
        return playFanfare("record4",
                           {{0.0f, 0.12f, 65},
                            {0.1f, 0.12f, 69},
                            {0.2f, 0.12f, 72},
                            {0.3f, 0.8f, 77},
                            {0.3f, 0.8f, 81},
                            {0.3f, 0.8f, 84}},
                           0.5f);
    }
}

static ClipPtr buildBlowoff() {
    const float len = 0.55f;
    Pcm p(len);
    // A hiss whose band falls as the pressure goes, with a short flutter at the start.
    p.noise(
        0, len, Band::Mid, 0.4f, [](float t) { return 5200.0f * std::exp(-t * 2.5f) + 900.0f; },
        [=](float t) {
            float flutter = t < 0.12f ? 0.65f + 0.35f * std::sin(TwoPi * 38 * t) : 1.0f;
            return flutter * Pcm::swell(t, len, 0.01f, 0.3f);
        },
        11);
    return p.finish("blowoff", 0.7f);
}

static ClipPtr buildRengasalas() {
    const float len = 0.4f;
    Pcm p(len);
    // The thud of the tyre meeting the road and a brief chirp of rubber.
    p.tone(
        0, 0.18f, [](float t) { return 90.0f - 150.0f * t; }, [](float t) { return Pcm::strike(t, 0.18f, 0.05f); },
        {1.0f, 0.3f});
    p.noise(
        0, 0.08f, Band::Low, 0.7f, [](float) { return 400.0f; },
        [](float t) { return 2.0f * Pcm::strike(t, 0.08f, 0.02f); }, 5);
    p.tone(
        0.02f, 0.3f, [](float t) { return 1700.0f + 120.0f * std::sin(TwoPi * 23 * t); },
        [](float t) { return 0.25f * Pcm::strike(t, 0.3f, 0.09f); }, {1.0f, 0.2f});
    return p.finish("rengasalas");
}

static ClipPtr buildMoottoriminus() {
    Pcm p(0.32f);
    // Two falling tones: the opposite of the purchase's rising ding.
    p.note(0, 0.14f, 880, 0.5f, 0.08f, {1.0f, 0.0f, 0.3f, 0.0f, 0.15f});
    p.note(0.13f, 0.18f, 587, 0.5f, 0.1f, {1.0f, 0.0f, 0.3f, 0.0f, 0.15f});
    return p.finish("moottoriminus", 0.6f);
}

static ClipPtr buildCash() {
    Pcm p(0.7f);
    p.bell(0, 0.7f, 1318.5f, 0.5f, 0.25f);
    p.bell(0.09f, 0.6f, 1975.5f, 0.5f, 0.3f);
    return p.finish("cash", 0.7f);
}

static ClipPtr buildLicenceplate() {
    const float len = 0.45f;
    Pcm p(len);
    // Metal on asphalt: a bright band of noise, chattering as the plate bounces.
    p.noise(
        0, len, Band::Mid, 0.3f, [](float t) { return 3000.0f + 800.0f * std::sin(TwoPi * 7 * t); },
        [=](float t) { return (0.6f + 0.4f * std::sin(TwoPi * 45 * t)) * Pcm::swell(t, len, 0.02f, 0.15f); }, 21);
    return p.finish("licenceplate", 0.6f);
}

static ClipPtr buildLicenceplate2() {
    const float len = 0.8f;
    Pcm p(len);
    // The tail dragging: lower and longer than the plate, with a grinding rhythm.
    p.noise(
        0, len, Band::Mid, 0.25f, [](float t) { return 1400.0f + 300.0f * std::sin(TwoPi * 3 * t); },
        [=](float t) { return (0.5f + 0.5f * std::fabs(std::sin(TwoPi * 14 * t))) * Pcm::swell(t, len, 0.03f, 0.2f); },
        23);
    p.noise(
        0, len, Band::High, 0.5f, [](float) { return 6000.0f; },
        [=](float t) { return 0.15f * Pcm::swell(t, len, 0.03f, 0.2f); }, 29);
    return p.finish("licenceplate2", 0.65f);
}

static ClipPtr buildExplosion() {
    const float len = 0.7f;
    Pcm p(len);
    // A crack of wide noise over a low thump that drops in pitch.
    p.noise(
        0, len, Band::Low, 0.6f, [](float t) { return 4000.0f * std::exp(-t * 6) + 300.0f; },
        [=](float t) { return Pcm::strike(t, len, 0.12f); }, 31);
    p.tone(
        0, 0.45f, [](float t) { return 40.0f + 90.0f * std::exp(-t * 10); },
        [](float t) { return 0.9f * Pcm::strike(t, 0.45f, 0.12f); }, {1.0f, 0.4f, 0.15f});
    return p.finish("explosion", 0.9f);
}

static ClipPtr buildTail() {
    const float len = 0.35f;
    Pcm p(len);
    // A clank: a click exciting two metallic resonances.
    p.noise(
        0, 0.02f, Band::High, 0.5f, [](float) { return 3000.0f; },
        [](float t) { return Pcm::strike(t, 0.02f, 0.005f); }, 37);
    p.note(0, len, 2490, 0.35f, 0.07f, {1.0f});
    p.note(0, len, 3710, 0.25f, 0.05f, {1.0f});
    p.noise(
        0, len, Band::Mid, 0.2f, [](float) { return 2500.0f; },
        [=](float t) { return 0.4f * Pcm::strike(t, len, 0.05f); }, 41);
    return p.finish("tail", 0.6f);
}

static ClipPtr buildPuu() {
    const float len = 0.45f;
    Pcm p(len);
    // Splintering: a hollow knock and a few cracks after it.
    p.note(0, 0.25f, 420, 0.6f, 0.04f, {1.0f, 0.0f, 0.4f});
    p.note(0, 0.25f, 650, 0.35f, 0.03f, {1.0f});
    for (float at : {0.0f, 0.07f, 0.12f, 0.21f})
        p.noise(
            at, 0.05f, Band::Mid, 0.6f, [](float) { return 1500.0f; },
            [](float t) { return 1.2f * Pcm::strike(t, 0.05f, 0.012f); }, 43 + static_cast<std::uint32_t>(at * 100));
    return p.finish("puu", 0.7f);
}

static ClipPtr buildSpray() {
    const float len = 0.9f;
    Pcm p(len);
    p.noise(
        0, len, Band::High, 0.7f, [](float) { return 5500.0f; },
        [=](float t) { return Pcm::swell(t, len, 0.06f, 0.15f) * (0.9f + 0.1f * std::sin(TwoPi * 9 * t)); }, 47);
    return p.finish("spray", 0.45f);
}

static ClipPtr buildButtonpush() {
    Pcm p(0.07f);
    p.note(0, 0.07f, 1200, 0.5f, 0.02f, {1.0f, 0.0f, 0.33f, 0.0f, 0.2f});
    return p.finish("buttonpush", 0.5f);
}

static ClipPtr buildKissa(int which) {
    if (which == 1) {
        const float len = 0.6f;
        Pcm p(len);
        // "mi-aaow": up, then falling away.
        p.tone(
            0, len,
            [=](float t) {
                float u = t / len;
                return 520.0f + 480.0f * std::sin(3.14159f * std::min(1.0f, u * 1.4f)) +
                       12.0f * std::sin(TwoPi * 6 * t);
            },
            [=](float t) { return Pcm::swell(t, len, 0.05f, 0.25f); }, {1.0f, 0.5f, 0.3f, 0.15f});
        return p.finish("kissa1", 0.6f);
    }
    const float len = 0.38f;
    Pcm p(len);
    // A shorter, higher complaint.
    p.tone(
        0, len,
        [=](float t) { return 900.0f + 300.0f * std::sin(3.14159f * t / len) + 25.0f * std::sin(TwoPi * 9 * t); },
        [=](float t) { return Pcm::swell(t, len, 0.03f, 0.15f); }, {1.0f, 0.2f, 0.4f});
    return p.finish("kissa2", 0.6f);
}

static ClipPtr buildPossu(int which) {
    auto grunt = [](Pcm& p, float at, float len, float from, float to, std::uint32_t seed) {
        p.tone(
            at, len, [=](float t) { return from + (to - from) * t / len; },
            [=](float t) { return Pcm::swell(t, len, 0.02f, 0.08f) * (0.7f + 0.3f * std::sin(TwoPi * 28 * t)); },
            {0.6f, 1.0f, 0.8f, 0.6f, 0.4f, 0.3f});
        p.noise(
            at, len, Band::Mid, 0.4f, [](float) { return 700.0f; },
            [=](float t) { return 0.4f * Pcm::swell(t, len, 0.02f, 0.08f); }, seed);
    };
    if (which == 1) {
        Pcm p(0.35f);
        grunt(p, 0, 0.3f, 190, 130, 53);
        return p.finish("possu1", 0.65f);
    }
    Pcm p(0.5f);
    grunt(p, 0, 0.17f, 160, 120, 59);
    grunt(p, 0.24f, 0.22f, 210, 140, 61);
    return p.finish("possu2", 0.65f);
}

static ClipPtr buildKumenpoltto() {
    // Whole cycles of every component in the second, so the loop joins without a step.
    const float len = 1.0f;
    Pcm p(len);
    p.tone(
        0, len, [](float t) { return 1500.0f + 60.0f * std::sin(TwoPi * 5 * t); }, [](float) { return 0.3f; },
        {1.0f, 0.25f});
    return p.finishLoop("kumenpoltto", 0.35f);
}

static ClipPtr buildFire() {
    const float len = 0.9f;
    Pcm p(len);
    // A whoosh that swells and dies, with crackles on top.
    p.noise(
        0, len, Band::Low, 0.8f, [=](float t) { return 400.0f + 1400.0f * std::sin(3.14159f * t / len); },
        [=](float t) { return Pcm::swell(t, len, 0.15f, 0.4f); }, 67);
    Noise n{71};
    for (int k = 0; k < 14; ++k) {
        float at = 0.05f + (n.next() * 0.5f + 0.5f) * (len - 0.15f);
        p.noise(
            at, 0.02f, Band::High, 0.5f, [](float) { return 4000.0f; },
            [](float t) { return 0.8f * Pcm::strike(t, 0.02f, 0.004f); }, 73 + k);
    }
    return p.finish("fire", 0.7f);
}

static ClipPtr buildTurboWhistle() {
    // 1800 Hz and a 6 Hz wobble fit the second in whole cycles: a seamless loop.
    const float len = 1.0f;
    Pcm p(len);
    p.tone(
        0, len, [](float) { return 1800.0f; },
        [](float t) { return 0.5f * (0.85f + 0.15f * static_cast<float>(std::sin(TwoPi * 6 * t))); },
        {1.0f, 0.0f, 0.12f});
    return p.finishLoop("turbo", 0.4f);
}

static ClipPtr buildTyreSqueal() {
    // Rubber sliding on tarmac: a wavering whine over a hiss in the same band.
    const float len = 1.15f;
    Pcm p(len);
    p.tone(
        0, len, [](float t) { return 2050.0f + 90.0f * std::sin(TwoPi * 7 * t) + 40.0f * std::sin(TwoPi * 2.3 * t); },
        [](float t) { return 0.35f * (0.8f + 0.2f * static_cast<float>(std::sin(TwoPi * 11 * t))); },
        {1.0f, 0.3f, 0.1f});
    p.noise(
        0, len, Band::Mid, 0.15f, [](float t) { return 2300.0f + 300.0f * std::sin(TwoPi * 3 * t); },
        [](float) { return 0.5f; }, 79);
    return p.finishSeamless("squeal", 0.5f, 0.15f);
}

static ClipPtr buildWind() {
    // Air rushing past the helmet: low noise whose band breathes with slow gusts.
    const float len = 2.3f;
    Pcm p(len);
    p.noise(
        0, len, Band::Low, 0.6f,
        [](float t) { return 520.0f + 260.0f * std::sin(TwoPi * 0.45 * t) + 120.0f * std::sin(TwoPi * 1.3 * t); },
        [](float t) { return 1.0f + 0.25f * static_cast<float>(std::sin(TwoPi * 0.8 * t)); }, 83);
    p.noise(
        0, len, Band::Mid, 0.3f, [](float t) { return 1600.0f + 400.0f * std::sin(TwoPi * 0.6 * t); },
        [](float) { return 0.12f; }, 89);
    return p.finishSeamless("wind", 0.6f, 0.3f);
}

static ClipPtr buildLandingThud() {
    const float len = 0.5f;
    Pcm p(len);
    // The suspension bottoming out: a deep thump falling in pitch, a knock of the chassis on top.
    p.tone(
        0, 0.4f, [](float t) { return 34.0f + 50.0f * std::exp(-t * 14); },
        [](float t) { return Pcm::strike(t, 0.4f, 0.11f); }, {1.0f, 0.45f, 0.2f});
    p.noise(
        0, 0.12f, Band::Low, 0.5f, [](float t) { return 900.0f * std::exp(-t * 20) + 180.0f; },
        [](float t) { return 1.6f * Pcm::strike(t, 0.12f, 0.03f); }, 97);
    p.note(0.005f, 0.2f, 210, 0.12f, 0.04f, {1.0f, 0.0f, 0.3f});
    return p.finish("landing", 0.85f);
}

namespace {

// Bikes differ in their firing note and in the colour of their exhaust: mopeds thin and
// buzzy, big twins low and round.
struct EngineVoice {
    float frequency;
    float brightness; // how slowly the harmonics fall off
    float rasp;
};

constexpr EngineVoice Voices[] = {
    {44, 0.55f, 0.15f}, {58, 0.8f, 0.3f},  {54, 0.75f, 0.25f}, {40, 0.5f, 0.2f},   {50, 0.7f, 0.35f},
    {38, 0.45f, 0.12f}, {42, 0.6f, 0.18f}, {30, 0.4f, 0.1f},   {48, 0.65f, 0.22f}, {46, 0.7f, 0.28f},
    {36, 0.5f, 0.16f},  {28, 0.35f, 0.1f}, {32, 0.45f, 0.2f},  {41, 0.6f, 0.24f},
};
constexpr int VoiceCount = static_cast<int>(sizeof(Voices) / sizeof(Voices[0]));

std::vector<float> harmonics(float brightness, int count, float oddBoost) {
    std::vector<float> h;
    for (int k = 1; k <= count; ++k) {
        float a = std::pow(brightness, static_cast<float>(k - 1));
        if (k % 2 == 1) a *= oddBoost;
        h.push_back(a);
    }
    return h;
}

ClipPtr renamed(const ClipPtr& c, std::string name) { return engine::renamedClip(c, std::move(name)); }

} // namespace

static EngineLayers buildEngineLayers(int bike) {
    int b = ((bike % VoiceCount) + VoiceCount) % VoiceCount;
    const EngineVoice& v = Voices[b];
    auto seed = static_cast<std::uint32_t>(100 + b * 7);
    EngineLayers out;

    engine::synth::EngineTone idle;
    idle.frequency = v.frequency * 0.9f;
    idle.harmonics = harmonics(v.brightness * 0.8f, 4, 1.0f);
    idle.roughness = v.rasp * 0.5f;
    idle.pulse = 0.55f; // the lumpy beat of a barely running engine
    idle.seed = seed;
    idle.volume = 0.6f;
    out.idle = renamed(engine::synth::engineTone(idle), "idle");

    engine::synth::EngineTone low = idle;
    low.frequency = v.frequency;
    low.harmonics = harmonics(v.brightness, 6, 1.3f);
    low.roughness = v.rasp;
    low.pulse = 0.35f;
    low.seed = seed + 1;
    out.low = renamed(engine::synth::engineTone(low), "low");

    engine::synth::EngineTone high = low;
    high.harmonics = harmonics(std::min(0.92f, v.brightness + 0.15f), 9, 1.1f);
    high.roughness = v.rasp * 1.5f;
    high.pulse = 0.2f;
    high.seed = seed + 2;
    out.high = renamed(engine::synth::engineTone(high), "high");

    Pcm g(0.18f);
    g.tone(
        0, 0.12f, [=](float t) { return v.frequency * 2.0f - 200.0f * t; },
        [](float t) { return Pcm::strike(t, 0.12f, 0.03f); }, {1.0f, 0.5f});
    g.noise(
        0, 0.05f, Band::Mid, 0.3f, [](float) { return 2200.0f; },
        [](float t) { return 0.8f * Pcm::strike(t, 0.05f, 0.01f); }, seed + 3);
    out.gear = g.finish("switchGear", 0.6f);
    return out;
}

// Every clip is built once per process and shared from then on: clips never change, the same call
// gives the same samples, and a ride start (or a test suite of worlds) asks for them again and again.
namespace {

template <class T, class Make>
T remembered(const char* what, int which, Make make) {
    static std::mutex lock;
    static std::map<std::pair<const char*, int>, T> made;
    {
        std::lock_guard<std::mutex> g(lock);
        if (auto it = made.find({what, which}); it != made.end()) return it->second;
    }
    // Built outside the lock, which one clip's recipe may need for another.
    T built = make();
    std::lock_guard<std::mutex> g(lock);
    return made.try_emplace(std::pair{what, which}, std::move(built)).first->second;
}

} // namespace

ClipPtr fanfare(int which) {
    return remembered<ClipPtr>("fanfare", which, [=] { return buildFanfare(which); });
}
ClipPtr blowoff() { return remembered<ClipPtr>("blowoff", 0, buildBlowoff); }
ClipPtr rengasalas() { return remembered<ClipPtr>("rengasalas", 0, buildRengasalas); }
ClipPtr moottoriminus() { return remembered<ClipPtr>("moottoriminus", 0, buildMoottoriminus); }
ClipPtr cash() { return remembered<ClipPtr>("cash", 0, buildCash); }
ClipPtr licenceplate() { return remembered<ClipPtr>("licenceplate", 0, buildLicenceplate); }
ClipPtr licenceplate2() { return remembered<ClipPtr>("licenceplate2", 0, buildLicenceplate2); }
ClipPtr explosion() { return remembered<ClipPtr>("explosion", 0, buildExplosion); }
ClipPtr tail() { return remembered<ClipPtr>("tail", 0, buildTail); }
ClipPtr puu() { return remembered<ClipPtr>("puu", 0, buildPuu); }
ClipPtr spray() { return remembered<ClipPtr>("spray", 0, buildSpray); }
ClipPtr buttonpush() { return remembered<ClipPtr>("buttonpush", 0, buildButtonpush); }
ClipPtr kissa(int which) {
    return remembered<ClipPtr>("kissa", which, [=] { return buildKissa(which); });
}
ClipPtr possu(int which) {
    return remembered<ClipPtr>("possu", which, [=] { return buildPossu(which); });
}
ClipPtr kumenpoltto() { return remembered<ClipPtr>("kumenpoltto", 0, buildKumenpoltto); }
ClipPtr fire() { return remembered<ClipPtr>("fire", 0, buildFire); }
ClipPtr turboWhistle() { return remembered<ClipPtr>("turboWhistle", 0, buildTurboWhistle); }
ClipPtr tyreSqueal() { return remembered<ClipPtr>("tyreSqueal", 0, buildTyreSqueal); }
ClipPtr wind() { return remembered<ClipPtr>("wind", 0, buildWind); }
ClipPtr landingThud() { return remembered<ClipPtr>("landingThud", 0, buildLandingThud); }

EngineTakes engineTakes(const engine::synth::EngineTone& base) {
    using engine::synth::EngineTone;
    auto brighter = [](EngineTone t, float upper) {
        for (size_t i = 1; i < t.harmonics.size(); ++i) t.harmonics[i] *= upper;
        return t;
    };
    EngineTakes out;
    EngineTone idle = base;
    idle.roughness *= 0.5f;
    idle.volume = 0.5f;
    out.idle = engine::synth::engineTone(idle);

    // Off the throttle: the burble of the overrun, lumpier low down, thinner up high.
    EngineTone offLow = base;
    offLow.pulse = std::min(1.0f, base.pulse * 1.5f);
    offLow.volume = 0.55f;
    out.offLow = engine::synth::engineTone(offLow);
    EngineTone offHigh = brighter(offLow, 1.15f);
    offHigh.pulse = std::min(1.0f, base.pulse * 1.1f);
    offHigh.roughness *= 1.3f;
    offHigh.seed += 1000;
    out.offHigh = engine::synth::engineTone(offHigh);

    // Under load: a harder edge, and at the top the pulses run together into a rasping howl.
    EngineTone onLow = brighter(base, 1.3f);
    onLow.roughness *= 1.4f;
    onLow.volume = 0.6f;
    out.onLow = engine::synth::engineTone(onLow);
    EngineTone onHigh = brighter(base, 1.7f);
    onHigh.harmonics.push_back(onHigh.harmonics.back() * 0.6f);
    onHigh.harmonics.push_back(onHigh.harmonics.back() * 0.5f);
    onHigh.roughness = std::min(0.6f, base.roughness * 2.0f);
    onHigh.pulse = base.pulse * 0.4f;
    onHigh.volume = 0.6f;
    onHigh.seed += 2000;
    out.onHigh = engine::synth::engineTone(onHigh);
    return out;
}
EngineLayers engineLayers(int bike) {
    return remembered<EngineLayers>("engine", bike, [=] { return buildEngineLayers(bike); });
}

} // namespace content::sounds
