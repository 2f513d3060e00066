#pragma once
// The garage's ride button: loads the ride scene of the stored level with the stored bike.
#include "engine/scene/Component.hpp"

namespace game {

class startride : public engine::Behaviour {
public:
    void start() override;
    void ridenow();
    const engine::MessageTable* messages() const override;
};

} // namespace game
