#pragma once
#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

// The drag strip's finish line.
class DragFinish : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
