#pragma once
// The desktop's hand on the pedal stick. A phone player circles the stick with a finger; here
// the mouse drags it round its ring, the gamepad's right trigger circles it (deeper pulls circle
// faster) and W or Up circles it at a steady cadence, with Left Shift for a sprint. pedalgas
// measures the stick whichever moved it.
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class UiRect;
}

namespace game {

class PedalStick : public engine::Behaviour {
public:
    engine::UiRect* ring = nullptr; // the stick circles the centre of its parent ring
    float radius = 70;              // reference pixels
    // Stick travel per second each input asks for; pedalgas samples every 0.1 s, so these land
    // in the 0.9 and 1.2 bands of the pedalling table.
    float steadyTravel = 650;
    float sprintTravel = 1000;
    float triggerTravel = 1000; // at a full pull
    float angle = 0;            // degrees round the ring
    bool dragging = false;

    void update() override;
};

} // namespace game
