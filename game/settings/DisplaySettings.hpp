#pragma once
// The desktop's window switches: windowed or fullscreen ("fullscreen") and vsync ("vsync",
// on unless stored 0), kept in the progress store beside the other settings and applied when
// the scene starts. Without a window (headless) only the store and the labels change. Beside
// them the render scale (see RenderScale.hpp), stepped by `changerenderscale`.
#include "engine/scene/Component.hpp"

namespace game {

class DisplaySettings : public engine::Behaviour {
public:
    int fullscreen = 0;
    int vsync = 1;
    int renderscale = 100;

    void start() override;
    void changewindow();
    void changevsync();
    void changerenderscale();

    const engine::MessageTable* messages() const override;

private:
    void showLabels();
};

} // namespace game
