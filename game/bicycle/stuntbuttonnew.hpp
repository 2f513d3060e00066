#pragma once
// A stunt button of the tutorial that greys out once it is pressed.
#include "engine/scene/Component.hpp"

namespace engine {
class UiImage;
}

namespace game {

class stuntbuttonnew : public engine::Behaviour {
public:
    void clickmenow();
    const engine::MessageTable* messages() const override;
};

} // namespace game
