#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// "Restart" in a mode ride rides the same scene again.
class ModeAgain : public engine::Behaviour {
public:
    void again();
    const engine::MessageTable* messages() const override;
};

} // namespace game
