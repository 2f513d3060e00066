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
    // Opens the menu when it is away and puts it away when open: one key does both.
    void vaihdamenu();
    void naytawheelietemput();
    void naytaendotemput();
    const engine::MessageTable* messages() const override;
};

} // namespace game
