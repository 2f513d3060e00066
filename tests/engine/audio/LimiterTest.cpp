#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Limiter.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/Synth.hpp"

using namespace engine;

namespace {

constexpr int Rate = 44100;
constexpr float Ceiling = 0.8912509f; // -1 dBFS

// Stereo frames of a sine of `amplitude`, the right channel at half the left.
std::vector<float> stereoSine(float amplitude, float hz, int frames) {
    std::vector<float> v(static_cast<size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        float s = amplitude * std::sin(6.2831853f * hz * f / Rate);
        v[f * 2] = s;
        v[f * 2 + 1] = 0.5f * s;
    }
    return v;
}

float peak(const std::vector<float>& v, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
    return p;
}

} // namespace

TEST(Limiter, QuietMixPassesUnchangedOnlyLate) {
    Limiter l;
    l.configure(Rate, 2);
    auto in = stereoSine(0.85f, 440, 4000);
    auto out = in;
    l.process(out.data(), 1000); // in blocks, as a device pulls
    l.process(out.data() + 2000, 3000);
    const int late = l.latencyFrames();
    EXPECT_GT(late, 0);
    EXPECT_LT(late, Rate / 200); // under 5 ms
    for (int f = late; f < 4000; ++f) {
        ASSERT_EQ(out[f * 2], in[(f - late) * 2]) << f;
        ASSERT_EQ(out[f * 2 + 1], in[(f - late) * 2 + 1]) << f;
    }
    EXPECT_EQ(l.gain(), 1.0f);
}

TEST(Limiter, HotMixStaysUnderTheCeilingWithoutFlatteningTheWave) {
    struct Case {
        const char* what;
        float amplitude;
    } cases[] = {{"just over", 0.95f}, {"twice full scale", 2.0f}, {"six voices at full", 6.0f}};
    for (const Case& c : cases) {
        Limiter l;
        l.configure(Rate, 2);
        // Silence, then the loud sine at once: the hardest peak is the very first one.
        auto in = stereoSine(0, 440, 200);
        auto loud = stereoSine(c.amplitude, 440, Rate / 2);
        in.insert(in.end(), loud.begin(), loud.end());
        auto out = in;
        l.process(out.data(), static_cast<int>(out.size() / 2));
        EXPECT_LE(peak(out), Ceiling) << c.what;
        // Turned down as a whole rather than clipped: late in the note the output is the input
        // scaled by one steady gain, the same on both channels, so its shape is kept.
        const int late = l.latencyFrames();
        const int n = static_cast<int>(out.size() / 2);
        float lo = 10, hi = 0;
        for (int f = n - 2000; f < n; ++f) {
            float x = in[(f - late) * 2];
            if (std::fabs(x) < 0.2f * c.amplitude) continue;
            float g = out[f * 2] / x;
            lo = std::min(lo, g);
            hi = std::max(hi, g);
            EXPECT_NEAR(out[f * 2 + 1] / in[(f - late) * 2 + 1], g, 1e-4f) << c.what;
        }
        EXPECT_LT(hi - lo, 0.02f * hi) << c.what << ": the gain pumps within a cycle";
        EXPECT_GT(peak(out, out.size() - 4000), 0.85f * Ceiling) << c.what << ": turned down too far";
    }
}

TEST(Limiter, GainComesBackAfterABang) {
    Limiter l;
    l.configure(Rate, 2);
    auto bang = stereoSine(3.0f, 80, Rate / 20);
    l.process(bang.data(), Rate / 20);
    EXPECT_LT(l.gain(), 0.35f);
    auto after = stereoSine(0.3f, 440, Rate);
    l.process(after.data(), Rate);
    EXPECT_GT(l.gain(), 0.99f);
}

TEST(Limiter, TheMixerLimitsManyLoudVoices) {
    MixerSettings s;
    s.channels = 2;
    Mixer m(s);
    // Eight full-scale sines at once, panned about: the sum reaches several times full scale.
    for (int i = 0; i < 8; ++i)
        m.play(synth::sine(110.0f * (i + 1), 1.0f, 1.0f), {1.0f, 1.0f, -1.0f + 0.25f * i, false});
    std::vector<float> out(static_cast<size_t>(Rate) * 2);
    m.mix(out.data(), Rate / 2);
    m.mix(out.data() + Rate, Rate / 2);
    EXPECT_LE(peak(out), Ceiling);
    EXPECT_GT(peak(out), 0.8f * Ceiling);
    EXPECT_LT(m.limiterGain(), 0.9f);
}
