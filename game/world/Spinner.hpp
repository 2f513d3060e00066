#pragma once
// Spinning props: a windmill, a wheel on its axle, the garage's turntable.
#include "engine/scene/Component.hpp"

namespace game {

class pyorii : public engine::Behaviour {
public:
    int suunta = 0;
    // Ours: above 0, a turn about the vertical axis at this rate by real time (the garage's
    // turntable) instead of a fixed turn each frame.
    float degreesPerSecond = 0;
    void update() override;
};

} // namespace game
