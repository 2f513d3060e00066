#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// The mode scenes lay their own street: the ride start's track section is taken away again.
class OwnRoad : public engine::Behaviour {
public:
    void start() override;
};

} // namespace game
