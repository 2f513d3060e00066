#pragma once
// Freezes the scene it stands in.
#include "engine/scene/Component.hpp"

namespace game {

class stopall : public engine::Behaviour {
public:
    void start() override;
};

} // namespace game
