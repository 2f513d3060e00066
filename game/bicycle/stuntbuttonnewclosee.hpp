#pragma once
// A tutorial overlay that stops the game behind it until it is closed.
#include "engine/scene/Component.hpp"

namespace engine {
class UiImage;
}

namespace game {

class stuntbuttonnewclosee : public engine::Behaviour {
public:
    void start() override;
    void closemeee();
    const engine::MessageTable* messages() const override;
};

} // namespace game
