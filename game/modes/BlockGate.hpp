#pragma once
#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

// A block's gate: the first time the bike passes it, the course places the next block and the
// block's challenge cube is armed.
class BlockGate : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool passed_ = false;
};

} // namespace game
