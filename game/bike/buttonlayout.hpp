#pragma once
// Arranges the throttle, brake and trick buttons in one of four layouts, kept in "layout".
#include "engine/scene/Component.hpp"

namespace game {

class buttonlayout : public engine::Behaviour {
public:
    int layoutis = 0;

    void start() override;
    void nextlayout();
    void applylayout();
    const engine::MessageTable* messages() const override;
};

} // namespace game
