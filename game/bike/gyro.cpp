#include "game/bike/gyro.hpp"

#include "engine/input/Input.hpp"

namespace game {

// Tilting the top of the phone away (acceleration x negative) pulls the bike back.
void gyro::update() {
    gyropower = -input().acceleration().x;
}

} // namespace game
