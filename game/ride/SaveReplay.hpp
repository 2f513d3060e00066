#pragma once
// "Save replay" in a ride's pause menu: asks the game to keep the ride so far as a recording,
// and shows on its button what became of it. The game (which holds the recording) looks for
// this behaviour after each frame.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class SaveReplay : public engine::Behaviour {
public:
    int asked = 0;
    std::string said;
    void ask();
    void update() override;
    const engine::MessageTable* messages() const override;

private:
    std::string shown_;
};

} // namespace game
