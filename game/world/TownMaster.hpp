#pragma once
// Shows the town (child 0) on the free ride in the city, "maa" 0 or less.
#include "engine/scene/Component.hpp"

namespace game {

class townmaster : public engine::Behaviour {
public:
    void start() override;
};

} // namespace game
