#pragma once
// The sliding tutorial menu with its wheelie and endo trick lists.
#include "engine/scene/Component.hpp"

namespace engine {
class UiImage;
}

namespace game {

class tutomenu : public engine::Behaviour {
public:
    void avaamenu();
    void suljemenu();
    void naytawheelietemput();
    void naytaendotemput();
    const engine::MessageTable* messages() const override;
};

} // namespace game
