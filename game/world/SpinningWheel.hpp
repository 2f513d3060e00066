#pragma once
// A wheel that spins about two axes at once, every frame.
#include "engine/scene/Component.hpp"

namespace game {

class pyoriirengas : public engine::Behaviour {
public:
    void update() override;
};

} // namespace game
