#pragma once
// The frame-rate read-out: the smoothed frame time and its rate, in red at a third of the
// screen's height. Shown while "showfps" is 1 (the settings' switch).
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class FPSDisplay : public engine::Behaviour {
public:
    float deltaTime = 0;
    bool visible = false;

    void start() override;
    void update() override;
    void onDraw() override;
    // "16.7 ms (60 fps)".
    std::string label() const;
    // The settings' switch: flips "showfps".
    void toggle();

    const engine::MessageTable* messages() const override;
};

} // namespace game
