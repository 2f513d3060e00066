#pragma once
// A hint that removes itself after 12 seconds, or at once from its button.
#include "engine/scene/Component.hpp"

namespace engine {
class UiImage;
}

namespace game {

class tutotimer : public engine::Behaviour {
public:
    int mytimer = 0;
    void fixedUpdate() override;
    void tuhoo();
    const engine::MessageTable* messages() const override;
};

} // namespace game
