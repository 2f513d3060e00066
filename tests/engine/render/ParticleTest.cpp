/*
 * Checks when a particle system emits, stops and lets its particles die. Fountain sets up one
 * emitter with easy numbers; tests that need other settings change them before the first frame,
 * then step time by frames and count what is alive.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/render/ParticleSystem.hpp"

using namespace engine;

namespace {

struct Fountain {
    ParticleSystem* ps = nullptr;
    Harness h{[this](Scene& s) {
        SceneObject* o = s.createObject("fountain");
        o->transform().setPosition({1, 2, 3});
        ps = o->addComponent<ParticleSystem>();
        ps->emissionRate = 50;
        // Long enough that no particle dies in the tests that keep this value, so the counts there
        // show emission alone.
        ps->startLifetime = 10;
        ps->startColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
        ps->fadeOut = false;
    }};
};

} // namespace

TEST(ParticleSystem, EmitsAtItsRateWithItsStartColourWhilePlaying) {
    Fountain f;
    EXPECT_TRUE(f.ps->isPlaying()) << "plays on awake";
    f.h.frames(50, 0.02); // one second
    EXPECT_NEAR(f.ps->particleCount(), 50, 1);
    for (auto& p : f.ps->particles()) {
        EXPECT_EQ(p.color, f.ps->startColor);
        EXPECT_GT(p.position.y, 2.0f) << "flies up out of the emitter";
    }
    f.ps->stop();
    EXPECT_FALSE(f.ps->isPlaying());
    int before = f.ps->particleCount();
    f.h.frames(10);
    EXPECT_EQ(f.ps->particleCount(), before) << "stopped: no new ones, old ones live on";
    f.ps->stop(true);
    EXPECT_EQ(f.ps->particleCount(), 0);
    f.ps->play();
    EXPECT_TRUE(f.ps->isPlaying());
    f.h.frames(10);
    EXPECT_GT(f.ps->particleCount(), 0);
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifeAndFade) {
    Fountain f;
    f.ps->startLifetime = 0.5f;
    f.ps->fadeOut = true;
    f.h.frames(10);
    ASSERT_GT(f.ps->particleCount(), 0);
    for (auto& p : f.ps->particles()) EXPECT_LT(p.color.a, 1.0f);
    f.ps->stop();
    // 30 frames outlast the 0.5 s life, and with emission stopped nothing replaces the dead.
    f.h.frames(30);
    EXPECT_EQ(f.ps->particleCount(), 0);
}

TEST(ParticleSystem, ANonLoopingSystemStopsAfterItsDuration) {
    Fountain f;
    f.ps->loop = false;
    f.ps->duration = 0.5f;
    f.h.frames(20);
    EXPECT_TRUE(f.ps->isPlaying());
    f.h.frames(10);
    EXPECT_FALSE(f.ps->isPlaying());
    // 50 per second for 0.5 s makes 25, and the 10 s life keeps them alive after the stop.
    EXPECT_NEAR(f.ps->particleCount(), 25, 1);
}

TEST(ParticleSystem, NoPlayOnAwakeWaitsForPlay) {
    Fountain g;
    g.ps->playOnStart = false;
    EXPECT_FALSE(g.ps->isPlaying());
    g.h.frames(10);
    EXPECT_EQ(g.ps->particleCount(), 0);
    // emit() adds its particles at once, with no play() and no further frame.
    g.ps->emit(3);
    EXPECT_EQ(g.ps->particleCount(), 3);
}
