#pragma once
// The graphics switch: Low or High, stored under "shadow" and applied 0.3 s after the scene
// starts and after each change: the sun's shadows, the camera's far clip and, on a desktop, the
// shadow map's size.
#include "engine/scene/Component.hpp"

namespace game {

class shadowsettings : public engine::Behaviour {
public:
    int shadowison = 0;
    // What the two values give; set by the scene where it differs.
    float lowFarClip = 100, highFarClip = 300;
    int highShadowMap = 2048;

    void start() override;
    void change();
    // The apply routine's body: reads "shadow" and sets the scene up for it.
    void apply();

    const engine::MessageTable* messages() const override;
};

} // namespace game
