/*
 * Runs a particle emitter: each simulate() spawns what the emission rate owes for the step, then
 * ages, moves and fades the particles and drops the expired ones. Both emit() calls add particles
 * whatever the play state, and every spawn passes through spawnOne(), which enforces the cap.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.hpp"

namespace engine {

void ParticleSystem::play() {
    // Calling this while already playing keeps the clock, so it does not prolong a non-looping
    // run.
    if (state_ != State::Playing) playedFor_ = 0;
    state_ = State::Playing;
}

void ParticleSystem::stop(bool clearParticles) {
    state_ = State::Stopped;
    owed_ = 0;
    if (clearParticles) particles_.clear();
}

bool ParticleSystem::isPlaying() const {
    return state_ == State::Playing || (state_ == State::Unstarted && playOnStart);
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::emit(int count, Vector3 push) {
    for (int i = 0; i < count; ++i) spawnOne(push);
}

void ParticleSystem::spawnOne(Vector3 push) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Seeding waits for the first spawn; changing `seed` after that has no effect.
    if (!seeded_) {
        // Each system draws from its own stream, seeded from the world's, so runs repeat.
        rng_.setSeed(seed != 0 ? seed : context().random ? context().random->nextU32() : 1u);
        seeded_ = true;
        // The whole budget at once, so a warm emitter never allocates again.
        particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    }
    const Transform& t = transform();
    // A direction inside the cone: tilt up by a random angle, then spin it round the axis.
    float tilt = rng_.range(0.0f, coneAngle) * math::Deg2Rad, spin = rng_.range(0.0f, 2.0f * math::PI);
    Vector3 local{std::sin(tilt) * std::cos(spin), std::cos(tilt), std::sin(tilt) * std::sin(spin)};
    Particle p;
    p.position = t.position();
    p.velocity = t.transformDirection(local) * startSpeed + push;
    p.color = startColor;
    p.size = startSize;
    // The floor keeps simulate() from dividing by zero when it works out age / lifetime.
    p.lifetime = std::fmax(0.01f, startLifetime);
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (state_ == State::Unstarted && playOnStart) play();
    // Comes after the automatic start, so even a zero step leaves Unstarted.
    if (dt <= 0) return;
    if (state_ == State::Playing && enabled) {
        playedFor_ += dt;
        if (!loop && playedFor_ > duration) {
            state_ = State::Stopped;
        } else {
            // Whole particles are spawned and the fraction carried over: at 40 per second and
            // steps of 1/60 s, 0.67 spawns none, then 1.33 spawns one and keeps 0.33.
            owed_ += emissionRate * dt;
            int n = static_cast<int>(owed_);
            owed_ -= static_cast<float>(n);
            emit(n);
        }
    }
    Vector3 g{0, -9.81f * gravityScale * dt, 0};
    // Exponential decay, so two half steps slow a particle by the same factor as one whole step.
    const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g) * keep;
        p.position += p.velocity * dt;
        float life = math::clamp01(p.age / p.lifetime);
        if (fadeOut) p.color.a = startColor.a * (1.0f - life);
        if (endSize >= 0) p.size = math::lerp(startSize, endSize, life);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

} // namespace engine
