#pragma once
// The phone's sideways tilt as the bike's lean input: above 0.05 asks for a wheelie, below
// -0.05 for an endo. Lives on "Main Camera"; BikeControl reads gyropower every physics step.
#include "engine/scene/Component.hpp"

namespace game {

class gyro : public engine::Behaviour {
  public:
    float gyropower = 0;

    void update() override;
};

} // namespace game
