#pragma once
// A full-screen fade drawn over everything: +1 darkens, -1 clears, at `fadeSpeed` a second.
#include <memory>

#include "engine/core/Image.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class fadeIn : public engine::Behaviour {
public:
    float fadeSpeed = 0.8f;
    int drawDepth = -1000;
    float alpha = 0;
    int fadeDir = 1;

    void onDraw() override;

private:
    // "Textures/black_texture": one black pixel stretched over the screen.
    std::shared_ptr<engine::Image> fadeTexture;
};

} // namespace game
