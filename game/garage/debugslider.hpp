#pragma once
// The developer's wheel-friction panel of the ride: each slider sets one parameter of the
// sideways friction of both wheels. The panel (DeveloperPanel) shows only while the store's
// "developermode" is 1, which no menu sets: it is for tuning, off for players.
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class debugslider : public engine::Behaviour {
public:
    engine::WheelFrictionCurve myWfc;

    void saadanyt();  // extremum value
    void saadanyt2(); // asymptote slip
    void saadanyt3(); // asymptote value
    void saadanyt4(); // stiffness

    const engine::MessageTable* messages() const override;

private:
    void set(float engine::WheelFrictionCurve::*parameter);
};

class DeveloperPanel : public engine::Behaviour {
public:
    void start() override;
};

} // namespace game
