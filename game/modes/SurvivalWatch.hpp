#pragma once
#include <array>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace game {

// Keeps the survival ride's four starting places on the bike's line behind it, and tells
// survival when the rider is down.
class SurvivalWatch : public engine::Behaviour {
public:
    std::array<engine::Vector3, 4> offsets{engine::Vector3{-80, 0, 0}, {-120, 0, 0}, {-160, 0, 0}, {-200, 0, 0}};
    // The survival clock when the rider went down; below 0 while the ride goes on.
    float survived = -1;
    void fixedUpdate() override;

private:
    bool told_ = false;
};

} // namespace game
