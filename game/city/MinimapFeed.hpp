#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// Asks the minimap to place the rider every frame.
class MinimapFeed : public engine::Behaviour {
public:
    void update() override;
};

} // namespace game
