#include "content/sounds/Music.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/Synth.hpp"
#include "engine/core/Assert.hpp"

namespace content {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

const MusicStyle kStyles[3] = {
    {"musa1", 112, 57, true, {0, 5, 2, 6}}, // A minor: Am F C G
    {"musa2", 92, 62, false, {0, 4, 5, 3}}, // D major: D A Bm G
    {"musa3", 138, 64, true, {0, 5, 2, 6}}, // E minor: Em C G D
};

float midiHz(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

int scaleNote(const MusicStyle& s, int degree) {
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* sc = s.minor ? minor : major;
    int octave = degree / 7;
    return s.rootMidi + sc[degree % 7] + 12 * octave;
}

struct Noise {
    std::uint32_t state = 0x1234567u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

engine::ClipPtr synthesise(const MusicStyle& s) {
    const float beat = 60.0f / s.bpm;
    const float bar = 4 * beat;
    // Whole four-bar rounds, at least a minute of them. Every round sounds the same, so one is
    // synthesised and copied: scenes are built often, in tests many times a second.
    const int rounds = static_cast<int>(std::ceil(60.0f / (4 * bar)));
    const int bars = 4;
    const int total = static_cast<int>(std::lround(bars * bar * kRate));
    // Heard by no one: silence of the same length.
    if (engine::synth::silent()) return engine::silentClip(s.name, total * rounds, kRate);
    std::vector<float> out(static_cast<size_t>(total), 0.0f);
    Noise noise;

    for (int b = 0; b < bars; ++b) {
        const int degree = s.progression[b % 4];
        const int chord[3] = {scaleNote(s, degree), scaleNote(s, degree + 2), scaleNote(s, degree + 4)};
        const int barStart = static_cast<int>(b * bar * kRate);
        const int barLen = static_cast<int>(bar * kRate);
        // Pad: the triad, soft, swelling in over the bar.
        for (int i = 0; i < barLen && barStart + i < total; ++i) {
            float t = static_cast<float>(i) / kRate;
            float env = std::min(1.0f, t / (bar * 0.3f)) * (1.0f - 0.3f * t / bar);
            float v = 0;
            for (int n : chord) v += std::sin(kTwoPi * midiHz(n) * t) + 0.3f * std::sin(kTwoPi * 2 * midiHz(n) * t);
            out[static_cast<size_t>(barStart + i)] += 0.05f * env * v;
        }
        // Bass on the eighths: root, root, fifth, root ...
        for (int e = 0; e < 8; ++e) {
            const int note = (e % 4 == 2 ? chord[2] : chord[0]) - 24;
            const int start = barStart + static_cast<int>(e * beat / 2 * kRate);
            const int len = static_cast<int>(beat / 2 * kRate * 0.9f);
            const float hz = midiHz(note);
            for (int i = 0; i < len && start + i < total; ++i) {
                float t = static_cast<float>(i) / kRate;
                float env = std::exp(-t * 5.0f);
                float v = std::sin(kTwoPi * hz * t) + 0.5f * std::sin(kTwoPi * 2 * hz * t) +
                          0.25f * std::sin(kTwoPi * 3 * hz * t);
                out[static_cast<size_t>(start + i)] += 0.16f * env * v;
            }
        }
        // Arpeggio on the sixteenths, up the chord and an octave, plucked.
        const int arp[4] = {chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[1] + 12};
        for (int q = 0; q < 16; ++q) {
            const int start = barStart + static_cast<int>(q * beat / 4 * kRate);
            const int len = static_cast<int>(beat / 4 * kRate);
            const float hz = midiHz(arp[q % 4]);
            for (int i = 0; i < len && start + i < total; ++i) {
                float t = static_cast<float>(i) / kRate;
                float ph = std::fmod(hz * t, 1.0f);
                float square = ph < 0.5f ? 1.0f : -1.0f;
                out[static_cast<size_t>(start + i)] += 0.035f * std::exp(-t * 14.0f) * square;
            }
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
        for (int e = 0; e < 8; ++e) {
            const int start = barStart + static_cast<int>(e * beat / 2 * kRate);
            const int len = static_cast<int>(0.2f * kRate);
            for (int i = 0; i < len && start + i < total; ++i) {
                float t = static_cast<float>(i) / kRate;
                float v = 0.02f * std::exp(-t * 60.0f) * noise.next();
                if (e % 4 == 0)
                    v += 0.35f * std::exp(-t * 18.0f) *
                         std::sin(kTwoPi * (50.0f * t + 70.0f * (1 - std::exp(-t * 30.0f)) / 30.0f));
                if (e % 4 == 2) v += 0.12f * std::exp(-t * 22.0f) * noise.next();
                out[static_cast<size_t>(start + i)] += v;
            }
        }
    }
    std::vector<float> round = std::move(out);
    out.clear();
    out.reserve(round.size() * static_cast<size_t>(rounds));
    for (int r = 0; r < rounds; ++r) out.insert(out.end(), round.begin(), round.end());
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    if (peak > 0.9f)
        for (float& v : out) v *= 0.9f / peak;
    return engine::makeClip(s.name, std::move(out), kRate);
}

} // namespace

const MusicStyle& musicStyle(int track) {
    WHEELIE_ASSERT(track >= 1 && track <= 3, "there are three music tracks");
    return kStyles[track - 1];
}

engine::ClipPtr musicTrack(int track) {
    // Built once: clips never change, so every world of the process can share them.
    static std::array<engine::ClipPtr, 3> cache;
    static std::mutex lock;
    const MusicStyle& s = musicStyle(track);
    std::lock_guard<std::mutex> guard(lock);
    engine::ClipPtr& c = cache[static_cast<size_t>(track - 1)];
    if (!c) c = synthesise(s);
    return c;
}

} // namespace content
