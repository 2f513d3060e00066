#pragma once
#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

// The gate: the bike passing it finishes the run for the ghost.
class gatesScript : public engine::Behaviour {
public:
    int passed = 0;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
