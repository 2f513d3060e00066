#pragma once
// A tutorial overlay that stops the game behind it until it is closed.
#include "engine/scene/Component.hpp"

namespace engine {
class UiImage;
}

namespace game {

class stuntbuttonnewclosee : public engine::Behaviour {
public:
    // Set: the overlay waits only where a player can see it and press OK. With no window, or
    // with the scene's "autopilot" riding, it closes at once instead of stopping the ride.
    bool onlyWhenWatched = false;
    void start() override;
    // While it waits the game stays stopped, even if something else (the pause menu's Resume)
    // sets the clock going behind it.
    void update() override;
    void closemeee();
    const engine::MessageTable* messages() const override;

private:
    bool waiting_ = false;
};

} // namespace game
