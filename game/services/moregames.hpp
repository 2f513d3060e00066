#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// The maker's other games.
class moregames : public engine::Behaviour {
public:
    // Without a developer page to open the button hides itself.
    void start() override;
    void showmore();
    const engine::MessageTable* messages() const override;
};

} // namespace game
