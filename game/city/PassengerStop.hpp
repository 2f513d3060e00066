#pragma once
#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

// A passenger's height, feet to head: above the rider's when he stands on the back seat.
inline constexpr float kPassengerHeight = 1.45f;

// A stop where a passenger waits: as the bike passes he climbs on behind the rider (the stop's
// child "katumies2"), held on the back seat by a hinge and a spring of the two-dimensional world.
class PassengerStop : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> stop;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool done_ = false;
};

} // namespace game
