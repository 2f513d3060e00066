#pragma once
#include "engine/scene/Component.hpp"

namespace game {

class BikeControl;
class distanceCounter;

// The distance record is checked the moment the rider goes down, and when the ride ends without
// a fall (the scene closes).
class EndlessWatch : public engine::Behaviour {
public:
    int checked = 0;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void check();

private:
    engine::Ref<distanceCounter> counter_;
    engine::Ref<BikeControl> bike_;
};

} // namespace game
