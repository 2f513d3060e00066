#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// On the pause button of a mode ride: once the ride has ended on its end window there is
// nothing to pause, so the pause key (Escape) goes back to the garage as the window's Garage
// button does; before that it pauses as in every ride.
class ModePause : public engine::Behaviour {
public:
    void pauseorleave();
    const engine::MessageTable* messages() const override;
};

} // namespace game
