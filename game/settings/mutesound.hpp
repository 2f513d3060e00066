#pragma once
// The sound switch and the music switch (one behaviour on each button, told apart by
// `ismusic`); the button's label is the text of its child 0.
#include "engine/scene/Component.hpp"

namespace game {

class mutesound : public engine::Behaviour {
public:
    int ismusic = 0;  // 1: the music switch; 0: the sound switch
    int muteison = 0; // 1: off or muted now

    void start() override;
    void changevoice();

    const engine::MessageTable* messages() const override;

private:
    void setLabel(const char* text);
    void music(bool play);
};

} // namespace game
