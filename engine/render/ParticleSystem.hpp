#pragma once
// Simple CPU particles: emitted from the object's position in a cone around its up, they fly,
// fall with gravity, fade and die; the renderer draws them as camera-facing billboards.
#include <cstdint>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

struct Particle {
    Vector3 position, velocity;
    Color color;
    float size = 0.2f;
    float age = 0, lifetime = 1;
};

// What an emitter is, apart from its particles: set whole with designated initialisers,
// `ps->configure({.emissionRate = 40, .coneAngle = 15})`, every field left out keeping its default.
struct ParticleSettings {
    float emissionRate = 10.0f; // particles per second while playing
    Color startColor = Color::white();
    float startSize = 0.3f;     // metres across
    float endSize = -1.0f;      // metres across at the end of a life; below 0: as at the start
    float startSpeed = 2.0f;    // metres per second
    float startLifetime = 1.5f; // seconds
    float gravityScale = 0.0f;  // 1: falls like a stone; below 0 rises
    float drag = 0.0f;          // per second: how fast the air takes a particle's speed
    float coneAngle = 25.0f;    // degrees around the object's up
    int maxParticles = 500;
    bool loop = true;
    float duration = 5.0f; // seconds of emission when not looping
    bool playOnStart = true;
    bool fadeOut = true; // alpha falls to 0 over a particle's life
    // 0: the stream is drawn from the world's. Effects that only show set their own, so whether a
    // window draws them never moves the world's random numbers.
    std::uint32_t seed = 0;
};

class ParticleSystem : public Component, public ParticleSettings {
public:
    using Settings = ParticleSettings;
    bool enabled = true;

    // Replaces every setting at once (the particles in flight keep theirs).
    void configure(const Settings& settings) { static_cast<Settings&>(*this) = settings; }
    const Settings& settings() const { return *this; }

    void play();
    // Stops emitting; the particles in flight live out their lives unless `clear`.
    void stop(bool clear = false);
    bool isPlaying() const;
    void emit(int count);
    // As emit(), each particle also carrying `push` (m/s, in the world): what it was thrown with.
    void emit(int count, Vector3 push);
    void clear() { particles_.clear(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the particles by dt seconds; the renderer calls it once a frame.
    void simulate(float dt);

private:
    enum class State { Unstarted, Playing, Stopped };
    void spawnOne(Vector3 push = {});
    State state_ = State::Unstarted;
    std::vector<Particle> particles_;
    float owed_ = 0; // fractional particles carried to the next frame
    float playedFor_ = 0;
    Random rng_;
    bool seeded_ = false;
};

} // namespace engine
