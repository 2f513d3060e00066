#pragma once
// The race start sequencer on "gamelogic": "Ready", "Set", "Go!" two seconds apart, counted in
// physics steps so every client says "Go!" six seconds after its start signal; then the window
// in which the bicycle is released.
#include "engine/scene/Component.hpp"

namespace engine {
class AudioSource;
class Text;
} // namespace engine

namespace game {

class gamelogic : public engine::Behaviour {
public:
    int playing = 0;
    float mytimer = 0;
    engine::Text* textt = nullptr;
    engine::AudioSource* startsound1 = nullptr;
    engine::AudioSource* startsound2 = nullptr;
    int soi = 0;
    engine::SceneObject* mopo = nullptr; // the local player's bicycle

    void fixedUpdate() override;
    void starttii();
    const engine::MessageTable* messages() const override;
};

} // namespace game
