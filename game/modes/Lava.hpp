#pragma once
#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

// Lava: the rider who touches it falls, and the bike goes up in a blast ("Engine overheat!").
class lava : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool burnt_ = false; // each of the bike's colliders enters; one blast is enough
};

} // namespace game
