#pragma once
// What the bike makes besides its engine: the tyres squealing as they slide, the wind rising
// with speed and a thud when it comes down from a jump, harder the faster it fell. It sits on
// the bike beside BikeControl and reads its state each physics step. A run nobody hears (a
// headless one) switches it off at the start.
#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class BikeControl;

class BikeNoises : public engine::Behaviour {
public:
    engine::AudioSource* squeal = nullptr; // looping, silent until a tyre slides
    engine::AudioSource* wind = nullptr;   // looping, silent when standing
    engine::AudioSource* thud = nullptr;   // plays `landing` once per landing
    engine::ClipPtr landing;

    // What the step aimed the loops at, 0..1, and the last landing's strength (0: none yet).
    float squealLevel = 0, windLevel = 0, lastLanding = 0;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    // The parts of a step, for tests: how much the tyres slide (0..1), how loud the wind is at
    // `speed` km/h, and how hard a landing at `fallSpeed` m/s down sounds (0: not at all).
    static float slideAmount(float sidewaysSlip, float forwardSlip, bool drifting, float speed);
    static float windAmount(float speed);
    static float landingStrength(float fallSpeed);

private:
    BikeControl* bike_ = nullptr;
    int airSteps_ = 0;
    float fallSpeed_ = 0;
};

} // namespace game
