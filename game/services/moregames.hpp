#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// The maker's other games.
class moregames : public engine::Behaviour {
public:
    void showmore();
    const engine::MessageTable* messages() const override;
};

} // namespace game
