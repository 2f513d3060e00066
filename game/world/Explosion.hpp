#pragma once
// An explosion's object, gone after its 200 physics steps (pooled copies use TimedRemoval).
#include "engine/scene/Component.hpp"

namespace game {

class explosion : public engine::Behaviour {
public:
    float mytimer = 0;
    void fixedUpdate() override;
};

} // namespace game
