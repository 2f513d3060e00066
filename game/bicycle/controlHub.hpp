#pragma once
// The bicycle's inputs in one plain record on "gameScenario": the controls write it, the
// bicycle, its camera and its rider read it.
#include "engine/scene/Component.hpp"

namespace game {

class controlHub : public engine::Component {
public:
    float Vertical = 0;            // pedalling above 0, front brake below
    float Horizontal = 0;          // steering, -2 to 2
    float VerticalMassShift = 0;   // rider's weight forward (+) or back (-)
    float HorizontalMassShift = 0; // rider's weight sideways
    bool rearBrakeOn = false;
    bool restartBike = false;
    bool fullRestartBike = false;
    bool reverse = false; // toggle request, taken when the bicycle stands
};

} // namespace game
