/*
 * Drives audio source components through a headless harness and reads what the mixer renders. A
 * test builds a scene, gives the sources flat clips, starts them, and runs frames so that changed
 * fields and positions reach the voices; rendering then returns the samples to compare. Both
 * frames and renders use up playing time, so their order and length matter. Reading the last
 * sample of a 50-frame render leaves the 10-frame volume ramps behind. One test builds the audio
 * object by itself to check the fallback when no sound device opens.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/core/Log.hpp"

#include <cstdlib>

using namespace engine;

namespace {

// One output frame per millisecond, one channel and 10-frame ramps, so that sample indices can be
// read as times.
RuntimeOptions quietMixer() {
    RuntimeOptions o;
    o.audio.mixer.sampleRate = 1000;
    o.audio.mixer.channels = 1;
    o.audio.mixer.rampSeconds = 0.01f;
    return o;
}

// The clip has the mixer's own rate, so at pitch 1 its frames and the output's match one to one.
ClipPtr constant(float v, int frames) { return makeClip("dc", std::vector<float>(frames, v), 1000); }

} // namespace

TEST(AudioSource, TwoSourcesMixIntoTheNullBackendsBuffer) {
    Harness h(
        [](Scene& s) {
            s.createObject("musat")->addComponent<AudioSource>();
            s.createObject("sound1")->addComponent<AudioSource>();
        },
        quietMixer());
    Audio& audio = h.runtime.audio();
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_STREQ(audio.backendName(), "null");
    auto* music = h.component<AudioSource>("musat");
    auto* fx = h.component<AudioSource>("sound1");
    music->clip = constant(0.2f, 1000);
    fx->clip = constant(0.4f, 1000);
    fx->pitch = 2;
    music->play();
    fx->play();
    EXPECT_TRUE(music->isPlaying());
    // One render covers the whole life of both: 0.2 + 0.4 = 0.6 while they overlap, 0.2 alone once
    // the pitched one ends at frame 500, silence after frame 1000.
    auto out = audio.render(1100);
    EXPECT_NEAR(out[300], 0.6f, 1e-5f);
    EXPECT_NEAR(out[700], 0.2f, 1e-5f);
    EXPECT_EQ(out[1050], 0.0f);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(music->isPlaying());
}

TEST(AudioSource, FieldsReachThePlayingVoiceWithinTheFrame) {
    Harness h([](Scene& s) { s.createObject("sound4")->addComponent<AudioSource>(); }, quietMixer());
    Audio& audio = h.runtime.audio();
    auto* src = h.component<AudioSource>("sound4");
    src->clip = constant(0.5f, 100);
    src->loop = true;
    src->play();
    // Lets the voice start at full volume first, so the change below acts on a voice already
    // sounding.
    audio.render(50);
    src->volume = 0.5f; // as the pause menu does
    h.frames(1);
    auto out = audio.render(50);
    // 0.5 * 0.5 = 0.25. The 100-frame clip loops, so it cannot run out while the fields change.
    EXPECT_NEAR(out.back(), 0.25f, 1e-5f);
    src->mute = true;
    h.frames(1);
    out = audio.render(50);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_TRUE(src->isPlaying()); // muted, not stopped
    src->stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, OneShotsPlayOverTheClipAndStopEndsBoth) {
    Harness h([](Scene& s) { s.createObject("sound1")->addComponent<AudioSource>(); }, quietMixer());
    Audio& audio = h.runtime.audio();
    auto* src = h.component<AudioSource>("sound1");
    src->clip = constant(0.1f, 5000);
    src->play();
    src->playOneShot(constant(0.3f, 5000));
    src->playOneShot(constant(0.3f, 5000), 0.5f);
    auto out = audio.render(50);
    // The clip and both shots add up: 0.1 + 0.3 + 0.3 * 0.5 = 0.55.
    EXPECT_NEAR(out[40], 0.55f, 1e-5f);
    src->play(); // restarts its own clip, the shots carry on
    out = audio.render(50);
    // The same total shows that the clip's earlier voice was replaced; had it played on beside the
    // new one, this would be 0.65.
    EXPECT_NEAR(out[40], 0.55f, 1e-5f);
    src->stop();
    out = audio.render(50);
    EXPECT_EQ(out[40], 0.0f);
}

TEST(AudioSource, MasterVolumeAndDisablingSilence) {
    Harness h([](Scene& s) { s.createObject("musat")->addComponent<AudioSource>(); }, quietMixer());
    Audio& audio = h.runtime.audio();
    auto* src = h.component<AudioSource>("musat");
    src->clip = constant(0.5f, 100);
    src->loop = true;
    src->play();
    audio.setMasterVolume(0);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    EXPECT_EQ(audio.render(50).back(), 0.0f);
    audio.setMasterVolume(1);
    // The source was not started again: its looping voice kept running at master volume 0 and is
    // heard once the volume returns.
    EXPECT_NEAR(audio.render(50).back(), 0.5f, 1e-5f);
    h.find("musat")->setActive(false);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, HeadlessFramesLetSoundsRunOut) {
    Harness h([](Scene& s) { s.createObject("sound1")->addComponent<AudioSource>(); }, quietMixer());
    auto* src = h.component<AudioSource>("sound1");
    src->clip = constant(0.5f, 100); // 0.1 s
    src->playOnStart = true;
    src->play();
    // No render is called here; the frames themselves move the voices on. Four of 20 ms make 80
    // ms, short of the clip's 100, and two more make 120, past its end.
    h.frames(4, 0.02);
    EXPECT_TRUE(src->isPlaying());
    h.frames(2, 0.02);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, DestroyedSourcesFallSilent) {
    Harness h([](Scene& s) { s.createObject("car")->addComponent<AudioSource>(); }, quietMixer());
    auto* src = h.component<AudioSource>("car");
    src->clip = constant(0.5f, 100);
    src->loop = true;
    src->play();
    h.scene().destroy(h.find("car"));
    h.frames(1);
    // From here on the test asks the mixer and no longer touches src, whose object has been
    // destroyed. The render is longer than the stop ramp, and the voice count shows that the voice
    // was freed, not merely silenced.
    auto out = h.runtime.audio().render(50);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_EQ(h.runtime.audio().mixer().activeVoices(), 0);
}

TEST(AudioSource, SpatialSourcesFadeWithDistanceToTheListener) {
    Harness h(
        [](Scene& s) {
            s.createObject("Main Camera")->addComponent<AudioListener>();
            auto* far = s.createObject("far");
            far->transform().setPosition({10, 0, 0});
            far->addComponent<AudioSource>();
        },
        quietMixer());
    auto* src = h.component<AudioSource>("far");
    src->clip = constant(0.5f, 100);
    src->loop = true;
    // Full blend makes distance count. The listener stays at the origin, 10 units from the source,
    // which gives 0.5 / 10 = 0.05.
    src->spatialBlend = 1;
    src->play();
    h.frames(1);
    auto out = h.runtime.audio().render(50);
    EXPECT_NEAR(out.back(), 0.05f, 1e-4f); // 1/10 at ten times the minimum distance
}

TEST(Audio, WithoutASoundDeviceFallsBackToTheNullBackendWithOneWarning) {
    // No such driver: opening the device fails as it does on a machine without sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Declared before the audio object, so the log and context outlive it.
    Log log;
    log.setEcho(false);
    Context ctx;
    ctx.log = &log;
    Audio audio(ctx, {}, /*headless=*/false);
    // Cleared as soon as the constructor has tried the device, so that later tests in this process
    // do not inherit the driver name.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_STREQ(audio.backendName(), "null");
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    // It still mixes.
    audio.mixer().play(makeClip("dc", std::vector<float>(4000, 0.5f)));
    auto out = audio.render(1000);
    // Index 1000 in a render of 1000 frames needs more than one channel, so this relies on the
    // default mixer settings.
    EXPECT_NEAR(out[1000], 0.5f, 1e-4f);
}

TEST(AudioSource, SpatialSourcesArePannedByWhereTheListenerSeesThem) {
    // Stereo, and no listener component: the main camera hears.
    RuntimeOptions o = quietMixer();
    o.audio.mixer.channels = 2;
    Harness h(
        [](Scene& s) {
            s.createObject("Main Camera")->tag = "MainCamera";
            // Each spatial source is sqrt(3 * 3 + 4 * 4) = 5 away, exactly the minimum distance,
            // so distance takes nothing off and panning alone shapes the levels. The music shares
            // the right source's spot, so that only its blend sets it apart.
            for (auto [name, x] : {std::pair{"right", 3.0f}, std::pair{"left", -3.0f}, std::pair{"music", 3.0f}}) {
                auto* obj = s.createObject(name);
                obj->transform().setPosition({x, 0, 4});
                obj->addComponent<AudioSource>()->configure(makeClip("dc", std::vector<float>(5000, 0.2f), 1000),
                                                            {.loop = true, .spatialBlend = 1, .minDistance = 5});
            }
        },
        std::move(o));
    // A sound with no place in the world, as the music and the menus' clicks are, stays centred.
    h.component<AudioSource>("music")->spatialBlend = 0;
    // Leaves just the named source sounding and returns the left and right samples of frame 90, by
    // which time the ramps of the sources stopped here have died away.
    auto channels = [&](const char* playing) {
        for (const char* n : {"right", "left", "music"}) {
            auto* s = h.component<AudioSource>(n);
            if (std::string(n) == playing) s->play();
            else s->stop();
        }
        h.frames(1);
        auto out = h.runtime.audio().render(100);
        return std::pair{out[180], out[181]};
    };
    auto [rl, rr] = channels("right");
    EXPECT_GT(rr, 1.5f * rl) << "a source to the right is louder on the right";
    // Panning keeps the power constant: the squares add up to 0.08, the same as for a centred
    // sound with 0.2 on both sides.
    EXPECT_NEAR(rl * rl + rr * rr, 2 * 0.2f * 0.2f, 1e-3f) << "within the minimum distance: panned, not fainter";
    auto [ll, lr] = channels("left");
    // The left source mirrors the right one, so the two channels swap.
    EXPECT_NEAR(ll, rr, 1e-5f);
    EXPECT_NEAR(lr, rl, 1e-5f);
    auto [ml, mr] = channels("music");
    EXPECT_NEAR(ml, 0.2f, 1e-5f);
    EXPECT_NEAR(mr, 0.2f, 1e-5f);

    // The camera turned round: what was on its right is on its left.
    h.find("Main Camera")->transform().setLocalRotation(Quaternion::euler(0, 180, 0));
    // Seen from the turned camera, (3, 0, 4) becomes (-3, 0, -4): still 5 away, but to the left
    // and behind. Being behind does not change the levels, so the channels simply swap.
    auto [tl, tr] = channels("right");
    EXPECT_NEAR(tl, rr, 1e-4f);
    EXPECT_NEAR(tr, rl, 1e-4f);
}
