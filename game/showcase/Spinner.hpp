#pragma once
// Turns its object about the world's up and walks its own material copy through the hues:
// the showcase's proof that a renderer's instance changes leave the shared material alone.
#include "engine/scene/Component.hpp"

namespace game {

class Spinner : public engine::Behaviour {
public:
    float degreesPerSecond = 45.0f;
    float huePerSecond = 0.1f;

    void update() override;

private:
    float hue_ = 0;
};

} // namespace game
