#pragma once
// A hint shown until it is clicked once, ever.
#include "engine/scene/Component.hpp"

namespace game {

class move : public engine::Behaviour {
public:
    int showed = 0;
    void start() override;
    void clickme();
    const engine::MessageTable* messages() const override;
};

} // namespace game
