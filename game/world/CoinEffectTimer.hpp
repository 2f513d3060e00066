#pragma once
// Hides the coin effect again 200 physics steps after it was started.
#include "engine/scene/Component.hpp"

namespace game {

class cointimer : public engine::Behaviour {
public:
    int playing = 0;
    float timer = 0;
    void fixedUpdate() override;
    void startt();
    const engine::MessageTable* messages() const override;
};

} // namespace game
