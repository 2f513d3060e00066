#pragma once
// Blinks: the mesh renderer goes on or off every 21st physics step.
#include "engine/scene/Component.hpp"

namespace game {

class flarekoodi : public engine::Behaviour {
public:
    float mytime = 0;
    float paalla = 1;
    void fixedUpdate() override;
};

} // namespace game
