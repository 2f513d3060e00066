#pragma once
// The graphics switch: Low or High, stored under "shadow" and applied 0.3 s after the scene
// starts and after each change: the sun's shadows, the camera's far clip and, on a desktop, the
// shadow map's size and (while the player has not set one) the render scale.
#include "engine/scene/Component.hpp"

namespace game {

class shadowsettings : public engine::Behaviour {
public:
    int shadowison = 0;
    // What the two values give; set by the scene where it differs.
    float lowFarClip = 100, highFarClip = 300;
    // Texels a side. The sun's box is fitted to the view, so 1024 keeps edges clean at 1280x720;
    // Low draws no shadows, its size is what a forced shadow would use.
    int lowShadowMap = 512, highShadowMap = 1024;

    void start() override;
    void change();
    // The apply routine's body: reads "shadow" and sets the scene up for it.
    void apply();

    const engine::MessageTable* messages() const override;
};

} // namespace game
