#pragma once
// A prop that turns a degree about its vertical axis every physics step.
#include "engine/scene/Component.hpp"

namespace game {

class testirotatee : public engine::Behaviour {
public:
    void fixedUpdate() override;
};

} // namespace game
