#pragma once
// Another player's bicycle on this client: moved by the network only. It is drawn a little in
// the past, between the two received states around that moment, so twenty states a second look
// like smooth riding; when states stop coming it rides on along its last velocity for a moment
// and then waits.
#include <cstdint>

#include "engine/scene/Component.hpp"

namespace game {

class RaceBicycle : public engine::Behaviour {
public:
    int view = 0;
    float delayMs = 100;       // how far in the past it is drawn
    float extrapolateMs = 250; // how long it rides on without news

    void start() override;
    void update() override;
};

} // namespace game
