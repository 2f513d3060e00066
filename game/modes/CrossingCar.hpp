#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// On a crossing's challenge car: it waits while the bike stands in its way, where it would
// otherwise drive on through a bike that stopped or fell on the crossing. A car already beside
// the bike (the bike ran into its side) drives on past it: waiting there, both would be stuck.
class CrossingCar : public engine::Behaviour {
public:
    float nose = 2.0f;   // from its middle to its front, less a little
    float reach = 4;     // how far beyond its front the car looks
    float across = 2.3f; // half the lane it sweeps, with the bike's length
    void fixedUpdate() override;

private:
    bool holding_ = false;
};

} // namespace game
