#pragma once
// The bicycle game-over menu: ride the same scene again, or back to the garage.
#include "engine/scene/Component.hpp"

namespace engine {
class UiImage;
}

namespace game {

class BicycleRestart : public engine::Behaviour {
public:
    void ajauudestaan();
    void tallille();
    bool shown() const;
    void update() override;
    const engine::MessageTable* messages() const override;

private:
    // Frames to wait, with the keys up, after a sponsor card over the menu has gone: the Escape
    // or Enter that closed the card is not also a choice on the menu.
    int waitKeys_ = 0;
    bool ready() const { return shown() && waitKeys_ == 0; }
};

} // namespace game
