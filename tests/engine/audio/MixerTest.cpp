/*
 * Checks the mixer's output sample by sample against levels worked out by hand. Flat clips make
 * this possible: past the ramps, a sample is just the clip's level times its gain, summed over the
 * voices. Mixing a block also moves the voices forward, so each test is a timeline of playing or
 * changing something, mixing, then reading a frame beyond the 10-frame ramp. At 1 kHz one output
 * frame is one millisecond, and in mono the sample index is the frame number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.hpp"

using namespace engine;

namespace {

// A mono mixer at 1 kHz with 10-frame ramps keeps the numbers readable.
MixerSettings small() {
    MixerSettings s;
    s.sampleRate = 1000;
    s.channels = 1;
    s.rampSeconds = 0.01f;
    return s;
}

// Keep v within -1 to 1, since makeClip clamps samples to that range.
ClipPtr constant(float v, int frames, int rate = 1000) { return makeClip("dc", std::vector<float>(frames, v), rate); }

// Each call continues where the last one stopped, so ramps and clip positions carry over between
// blocks. Stereo output is interleaved, two samples to a frame.
std::vector<float> mix(Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * m.channels());
    m.mix(out.data(), frames);
    return out;
}

// Gives -1 when the whole block is silent.
int lastNonZero(const std::vector<float>& v) {
    for (int i = static_cast<int>(v.size()) - 1; i >= 0; --i)
        if (v[i] != 0.0f) return i;
    return -1;
}

// The largest jump between neighbouring samples, counting from `before` into the first one.
float largestStep(const std::vector<float>& v, float before = 0.0f) {
    // The step into the block counts too: pass the level last heard, or a click on the boundary
    // between two blocks would go unseen. The block must not be empty.
    float m = std::fabs(v.front() - before);
    for (size_t i = 1; i < v.size(); ++i) m = std::max(m, std::fabs(v[i] - v[i - 1]));
    return m;
}

} // namespace

TEST(Mixer, TwoVoicesAddAndPitchTwoTakesHalfTheTime) {
    Mixer m(small());
    auto a = m.play(constant(0.25f, 1000));
    auto b = m.play(constant(0.5f, 1000), {1.0f, 2.0f});
    auto out = mix(m, 1200);
    EXPECT_NEAR(out[250], 0.75f, 1e-5f); // both, past the start ramp
    EXPECT_NEAR(out[700], 0.25f, 1e-5f); // the pitched one is over after 500 frames
    EXPECT_GT(out[480], 0.5f);
    EXPECT_LT(lastNonZero(out), 1000); // the other after its 1000
    EXPECT_GT(lastNonZero(out), 980);
    EXPECT_FALSE(m.isPlaying(a));
    EXPECT_FALSE(m.isPlaying(b));
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, PitchResamplesAcrossSampleRates) {
    // A 500 Hz clip of 500 frames lasts one second on a 1 kHz mixer; pitch 2 makes it half.
    Mixer m(small());
    // The clip advances 500 / 1000 * 2 = 1 of its frames per output frame, so it ends after 500:
    // still playing at 490, over by 510.
    auto id = m.play(constant(0.5f, 500, 500), {1.0f, 2.0f});
    mix(m, 490);
    EXPECT_TRUE(m.isPlaying(id));
    mix(m, 20);
    EXPECT_FALSE(m.isPlaying(id));
}

TEST(Mixer, StartsStopsAndEndsWithoutClicks) {
    // Loud, but under the limiter's ceiling, so the ramps are all that shapes it.
    const float full = 0.8f, rampStep = full / 10 + 1e-5f;
    Mixer m(small());
    auto id = m.play(constant(full, 5000));
    auto start = mix(m, 100);
    EXPECT_LE(start[0], rampStep); // ramps in over 10 frames, never a jump to full
    EXPECT_LE(largestStep(start), rampStep);
    EXPECT_NEAR(start[50], full, 1e-6f);

    m.stop(id);
    // A stopped voice counts as not playing at once, though it still has its ramp to sound; the
    // mix below lets that run out before the voices are counted.
    EXPECT_FALSE(m.isPlaying(id));
    auto stop = mix(m, 50);
    EXPECT_LE(largestStep(stop, full), rampStep);
    EXPECT_EQ(stop[20], 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);

    // A clip that simply ends fades its last frames too.
    m.play(constant(full, 200));
    // Mixing 100 frames more than the clip has puts the drop to silence inside the block, where
    // largestStep sees it.
    auto end = mix(m, 300);
    EXPECT_LE(largestStep(end), rampStep);
    EXPECT_LT(end[199], rampStep);

    // So does a volume change.
    auto v = m.play(constant(full, 5000));
    mix(m, 50);
    m.setVolume(v, 0.25f);
    auto quieter = mix(m, 50);
    EXPECT_LE(largestStep(quieter, full), rampStep);
    // 0.8 * 0.25 = 0.2, read well after the ramp.
    EXPECT_NEAR(quieter[40], 0.2f, 1e-5f);
}

TEST(Mixer, LoopsKeepPlayingPastTheClip) {
    Mixer m(small());
    auto id = m.play(constant(0.5f, 100), {1.0f, 1.0f, 0.0f, true});
    // 450 frames are four and a half passes of the clip, so frame 420 lies in the fifth.
    auto out = mix(m, 450);
    EXPECT_TRUE(m.isPlaying(id));
    EXPECT_NEAR(out[420], 0.5f, 1e-5f);
    // Clearing the loop lets the current pass finish, at most 100 frames, which the next 200
    // cover.
    m.setLoop(id, false);
    mix(m, 200);
    EXPECT_FALSE(m.isPlaying(id));
}

TEST(Mixer, AdvancingWithoutSamplesEndsVoicesAsMixingWould) {
    // The same voices mixed and only advanced end on the same frame.
    for (bool mixing : {true, false}) {
        Mixer m(small());
        auto once = m.play(constant(0.5f, 300));
        auto looped = m.play(constant(0.5f, 100), {1.0f, 1.0f, 0.0f, true});
        auto fast = m.play(constant(0.5f, 300), {1.0f, 2.0f, 0.0f, false});
        // The cast gives both branches type void, as the conditional needs; the mixed samples are
        // dropped because just the voices' state is compared.
        auto step = [&](int frames) { mixing ? (void)mix(m, frames) : m.advance(frames); };
        // At 160 frames the pitched voice (150) is over and the plain one (300) is not; the next
        // step reaches 330, past both.
        step(160);
        EXPECT_TRUE(m.isPlaying(once)) << mixing;
        EXPECT_FALSE(m.isPlaying(fast)) << "pitch 2 ends in half the time";
        step(170);
        EXPECT_FALSE(m.isPlaying(once)) << mixing;
        EXPECT_TRUE(m.isPlaying(looped)) << mixing;
        m.stop(looped);
        step(20);
        EXPECT_FALSE(m.isPlaying(looped)) << "a stop ramps out and frees the voice";
        EXPECT_EQ(m.activeVoices(), 0);
    }
}

TEST(Mixer, AtLeastThirtyTwoVoicesAndTheOldestGivesWay) {
    Mixer m(small());
    ASSERT_GE(m.voiceLimit(), 32);
    std::vector<Mixer::VoiceId> ids;
    // Such quiet voices keep the sum low, 0.32 for 32 of them, so that the limiter does not
    // disturb the total.
    for (int i = 0; i < m.voiceLimit(); ++i) ids.push_back(m.play(constant(0.01f, 5000)));
    auto out = mix(m, 50);
    EXPECT_NEAR(out[40], 0.01f * m.voiceLimit(), 1e-4f);
    // With the pool full, the new voice takes the place of the first one played, and the count
    // stays at the limit.
    auto extra = m.play(constant(0.01f, 5000));
    EXPECT_TRUE(m.isPlaying(extra));
    EXPECT_FALSE(m.isPlaying(ids[0]));
    EXPECT_TRUE(m.isPlaying(ids[1]));
    EXPECT_EQ(m.activeVoices(), m.voiceLimit());
}

TEST(Mixer, MasterVolumeAndStereoPan) {
    MixerSettings s = small();
    s.channels = 2;
    Mixer m(s);
    m.play(constant(0.5f, 5000), {1.0f, 1.0f, -1.0f});
    // Samples 80 and 81 are the left and right of frame 40.
    auto out = mix(m, 50);
    EXPECT_GT(out[80], 0.5f); // left, louder than centred
    EXPECT_NEAR(out[81], 0.0f, 1e-5f);
    float full = out[80];
    m.setMasterVolume(0);
    out = mix(m, 50);
    // Neighbouring samples belong to different channels, so the left one is picked out before its
    // steps are measured.
    std::vector<float> left;
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    EXPECT_LE(largestStep(left, full), full * 0.1f + 1e-4f);
    EXPECT_EQ(out[80], 0.0f);
}

TEST(Mixer, BadParametersAreMadeSafe) {
    Mixer m(small());
    // 0 is the id for no voice, given back for a null clip and for one without frames;
    // isPlaying(0) is false.
    EXPECT_EQ(m.play(nullptr), 0u);
    EXPECT_EQ(m.play(constant(1, 0)), 0u);
    auto id = m.play(constant(0.5f, 100), {NAN, NAN, NAN});
    auto out = mix(m, 60);
    for (float f : out) EXPECT_TRUE(std::isfinite(f));
    EXPECT_FALSE(m.isPlaying(0));
    // Either outcome is accepted for NaN parameters: the voice plays on or it is silent by frame
    // 30.
    EXPECT_TRUE(m.isPlaying(id) || out[30] == 0.0f);
    auto clip = makeClip("bad", {2.0f, NAN, -3.0f});
    EXPECT_EQ(clip->samples, (std::vector<float>{1.0f, 0.0f, -1.0f}));
}

TEST(Mixer, CrossfadeMovesAVoiceOverToItsSecondTakeAtEqualPower) {
    Mixer m(small());
    VoiceParams p;
    p.loop = true;
    // The two takes differ in length, 70 and 100 frames, and loop; being flat, they give the same
    // level wherever each one stands.
    p.crossfadeClip = constant(0.6f, 100);
    auto id = m.play(constant(0.3f, 70), p);
    auto out = mix(m, 50);
    EXPECT_NEAR(out[40], 0.3f, 1e-5f);
    ASSERT_TRUE(m.update(id, 1.0f, 1.0f, true, 0.0f, 0.5f));
    out = mix(m, 50);
    // Halfway, each take has gain sqrt(0.5), about 0.707, so the sum is 0.9 * 0.707 = 0.636 rather
    // than the 0.45 of a linear blend.
    EXPECT_NEAR(out[40], (0.3f + 0.6f) * std::sqrt(0.5f), 1e-4f);
    m.update(id, 1.0f, 1.0f, true, 0.0f, 1.0f);
    out = mix(m, 50);
    EXPECT_LE(largestStep(out, (0.3f + 0.6f) * std::sqrt(0.5f)), 0.1f) << "the crossfade ramps";
    EXPECT_NEAR(out[40], 0.6f, 1e-5f);
}
