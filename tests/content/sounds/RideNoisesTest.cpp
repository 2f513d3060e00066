// The bike's sounds in the real ride scene: heard runs place them on the bike and drive them
// from the ride; a run nobody hears builds none of the extras and mixes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Synth.hpp"
#include "game/bike/BikeNoises.hpp"
#include "tests/content/riding/RealRide.hpp"

namespace {

using namespace engine;
using riding::RealRide;

constexpr int kFlatLevel = 2; // two kilometres of flat road first

AudioSource* source(RealRide& r, const char* child) {
    Transform* t = r.rt.scene().find("mopo")->transform().find(child);
    return t ? t->object().getComponent<AudioSource>() : nullptr;
}

} // namespace

TEST(RideNoises, TheBikesSoundsArePlacedOnItAndFollowTheRide) {
    RealRide r(kFlatLevel, 3);
    auto* noises = r.rt.scene().find("mopo")->getComponent<game::BikeNoises>();
    ASSERT_NE(noises, nullptr);
    for (const char* name : {"Idle", "Low", "High", "gear", "Squeal", "Wind", "Thud"}) {
        AudioSource* s = source(r, name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->spatialBlend, 1.0f) << name << " is heard from where the bike is";
    }
    for (const char* layer : {"Low", "High"}) {
        AudioSource* s = source(r, layer);
        ASSERT_NE(s->crossfadeClip, nullptr) << layer;
        EXPECT_NE(s->crossfadeClip, s->clip) << layer << ": a high-rev take of its own";
    }
    EXPECT_LT(noises->windLevel, 0.01f) << "standing still";

    r.hold(Key::Right);
    r.seconds(6);
    r.hold(Key::Right, false);
    ASSERT_FALSE(r.fell());
    EXPECT_GT(r.bike().drive().speed, 60.0f);
    EXPECT_GT(noises->windLevel, 0.05f);
    EXPECT_GT(source(r, "Wind")->volume, 0.02f);
    EXPECT_GT(source(r, "High")->crossfade, 0.0f) << "the revs moved the layers on";

    // Dropped from two and a half metres: it lands with a thud.
    EXPECT_EQ(noises->lastLanding, 0.0f);
    r.body().setPosition(r.body().position() + Vector3{0, 2.5f, 0});
    r.body().setVelocity({r.body().velocity().x, 0, r.body().velocity().z});
    float t = r.until([&] { return noises->lastLanding > 0; }, 3.0f);
    EXPECT_GE(t, 0.3f) << "a landing, after the fall";
    EXPECT_GT(noises->lastLanding, 0.4f);
    EXPECT_TRUE(source(r, "Thud")->isPlaying());

    // The pause menu: no steps run, and the wind does not blow on under it.
    ASSERT_GT(source(r, "Wind")->volume, 0.0f);
    r.rt.time().timeScale = 0;
    r.seconds(0.1f);
    EXPECT_EQ(source(r, "Wind")->volume, 0.0f);
    r.rt.time().timeScale = 1;
    r.seconds(1);
    ASSERT_GT(source(r, "Wind")->volume, 0.0f) << "back with the ride";
    // A fall ends the ride: the wind dies away although the bike may still be sliding.
    r.bike().live.ready = 0;
    r.seconds(2);
    EXPECT_LT(source(r, "Wind")->volume, 0.002f);
}

TEST(RideNoises, SlideWindAndLandingFollowTheirCauses) {
    using N = game::BikeNoises;
    struct Slide {
        float side, forward;
        bool drifting;
        float speed, atLeast, atMost;
    } slides[] = {
        {0.1f, 0.1f, false, 80, 0, 0},   // rolling straight
        {1.2f, 0, false, 80, 1, 1},      // sliding sideways
        {0, 2, false, 40, 1, 1},         // a burnout
        {0.1f, 0, true, 60, 0.5f, 0.6f}, // a drift squeals even on a light slip
        {1.2f, 2, true, 3, 0, 0},        // not moving: nothing to squeal
    };
    for (const Slide& s : slides) {
        float a = N::slideAmount(s.side, s.forward, s.drifting, s.speed);
        EXPECT_GE(a, s.atLeast) << s.side << " " << s.forward << " " << s.drifting;
        EXPECT_LE(a, s.atMost) << s.side << " " << s.forward << " " << s.drifting;
    }
    EXPECT_EQ(N::windAmount(20), 0.0f);
    EXPECT_LT(N::windAmount(80), N::windAmount(150));
    EXPECT_EQ(N::windAmount(400), 1.0f);
    EXPECT_EQ(N::landingStrength(0.5f), 0.0f) << "a bump in the road";
    EXPECT_LT(N::landingStrength(2), N::landingStrength(6));
    EXPECT_EQ(N::landingStrength(30), 1.0f);
}

TEST(RideNoises, ARunNobodyHearsBuildsNoExtrasAndMixesNothing) {
    // Silence is the whole process's and its clips are kept: the run goes in a child process,
    // as the game starts a headless one, and says what went wrong on its way out.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            synth::setSilent(true);
            RealRide r(kFlatLevel, 3);
            std::string wrong;
            if (r.rt.scene().find("mopo")->getComponent<game::BikeNoises>()) wrong += "noises built; ";
            if (source(r, "Wind")) wrong += "a wind source; ";
            r.hold(Key::Right);
            r.seconds(4);
            if (r.bike().drive().speed < 30.0f) wrong += "the bike did not ride; ";
            if (!source(r, "High")->isPlaying()) wrong += "the engine's voices stopped; ";
            if (r.rt.audio().hasDevice()) wrong += "a sound device; ";
            if (r.rt.audio().mixer().mixedFrames() != 0) wrong += "frames were mixed; ";
            std::fprintf(stderr, "%s", wrong.empty() ? "quiet" : wrong.c_str());
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^quiet$");
}
