#pragma once
// A gear button: shifts the bike up or down.
#include "engine/scene/Component.hpp"

namespace game {

class gearchange : public engine::Behaviour {
public:
    bool isup = false;

    void changegear();
    const engine::MessageTable* messages() const override;
};

} // namespace game
