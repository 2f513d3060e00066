#pragma once
#include <array>

#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

// On the wheelie challenge's marker: a touch counts while the front wheel is up (the first touch
// always), a wheelie that ends for more than a second after the start ends the attempt, and the
// marker's points are kept on the road ahead of the bike.
class WheelieMarker : public engine::Behaviour {
public:
    std::array<float, 5> ahead{140, 200, 260, 320, 380};
    // The most markers reached after the start in one attempt this ride.
    int bestMarkers = 0;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    int grounded_ = 0;
};

} // namespace game
