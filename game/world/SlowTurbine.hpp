#pragma once
// A wind turbine whose blades play at a fifth of their speed.
#include "engine/scene/Component.hpp"

namespace game {

class animhiastaja : public engine::Behaviour {
public:
    void start() override;
};

} // namespace game
