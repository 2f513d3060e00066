/*
 * Checks the sound generators by measuring the samples they return, without a mixer. Loudness is
 * read from the peak, pitch from counted sign changes, and harmonic content from counted turning
 * points. Several tests use default settings, so the expected lengths and the 55 periods below
 * depend on those defaults and must change with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Synth.hpp"

using namespace engine;

namespace {

float peak(const AudioClip& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::fabs(s));
    return p;
}

} // namespace

TEST(Synth, EveryHelperMakesABoundedClipOfTheAskedLength) {
    struct Case {
        const char* name;
        ClipPtr clip;
        float seconds;
    } cases[] = {
        {"engine", synth::engineTone({}), 1.0f},
        {"noise", synth::noiseBurst({}), 0.3f},
        {"beep", synth::beep({}), 0.12f},
        {"sweep", synth::sweep({}), 0.5f},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(c.clip) << c.name;
        EXPECT_NEAR(c.clip->length(), c.seconds, 0.02f) << c.name;
        EXPECT_GT(peak(*c.clip), 0.1f) << c.name;
        EXPECT_LE(peak(*c.clip), 1.0f) << c.name;
    }
    // One-off sounds start and end at silence.
    for (auto& c : {cases[1], cases[2], cases[3]}) {
        // cases[0] is left out because the engine tone is meant to loop; its seam has a test of
        // its own.
        EXPECT_LT(std::fabs(c.clip->samples.front()), 0.01f) << c.name;
        EXPECT_LT(std::fabs(c.clip->samples.back()), 0.01f) << c.name;
    }
}

TEST(Synth, EngineToneLoopsWithoutAStep) {
    auto c = synth::engineTone({});
    // The jump from the last sample back to the first is no bigger than between neighbours.
    float maxStep = 0;
    for (size_t i = 1; i < c->samples.size(); ++i)
        maxStep = std::max(maxStep, std::fabs(c->samples[i] - c->samples[i - 1]));
    // The clip's own steepest step is the yardstick, so the check does not depend on how loud the
    // tone is; 1.5 leaves some margin.
    EXPECT_LE(std::fabs(c->samples.front() - c->samples.back()), maxStep * 1.5f);
}

TEST(Synth, HarmonicsShapeTheTone) {
    synth::EngineTone pure;
    pure.harmonics = {1.0f};
    pure.roughness = 0;
    pure.pulse = 0;
    auto a = synth::engineTone(pure);
    synth::EngineTone rich = pure;
    rich.harmonics = {1.0f, 0.8f, 0.6f};
    auto b = synth::engineTone(rich);
    // Zero crossings give the pitch; turning points show the harmonics' wiggles in each period.
    auto crossings = [](const AudioClip& c) {
        int n = 0;
        for (size_t i = 1; i < c.samples.size(); ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
        return n;
    };
    auto turns = [](const AudioClip& c) {
        int n = 0;
        for (size_t i = 2; i < c.samples.size(); ++i)
            n += (c.samples[i] - c.samples[i - 1] < 0) != (c.samples[i - 1] - c.samples[i - 2] < 0);
        return n;
    };
    // A plain sine crosses zero twice and turns twice per period, so 55 periods in the one-second
    // clip give 110 of both.
    EXPECT_NEAR(crossings(*a), 2 * 55, 2);
    EXPECT_NEAR(turns(*a), 2 * 55, 2);
    // The added harmonics must bring, on average, more than one extra turn per period.
    EXPECT_GT(turns(*b), turns(*a) + 55);
}

TEST(Synth, NoiseIsRepeatableBySeed) {
    synth::NoiseBurst s;
    auto a = synth::noiseBurst(s), b = synth::noiseBurst(s);
    EXPECT_EQ(a->samples, b->samples);
    s.seed = 99;
    EXPECT_NE(synth::noiseBurst(s)->samples, a->samples);
}

TEST(Synth, SweepRisesInPitch) {
    auto c = synth::sweep({100, 1000, 1.0f, 0.5f, 8000});
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (c->samples[i - 1] < 0) != (c->samples[i] < 0);
        return n;
    };
    size_t n = c->samples.size();
    // For a linear glide from 100 to 1000 Hz the first and last quarters average 212.5 and 887.5
    // Hz, a ratio of about 4.2, so a factor of 3 leaves room.
    EXPECT_GT(crossings(n * 3 / 4, n), 3 * crossings(0, n / 4));
}
