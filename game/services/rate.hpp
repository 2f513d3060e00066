#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// The rating prompt: shown once, to a player with more than 50 000 km of wheelies.
class rate : public engine::Behaviour {
public:
    int israted = 0;
    void start() override;
    void openmylink();
    void killme();
    const engine::MessageTable* messages() const override;
};

} // namespace game
