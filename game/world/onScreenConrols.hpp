#pragma once
// The endless road's live settings: five vertical sliders in the upper right (100 at the top,
// 0 at the bottom) for the curvature, the hills, the traffic, the obstacles and the side props;
// each time the panel is drawn their rounded values go to the generator on the same object.
#include "engine/scene/Component.hpp"

namespace game {

class onScreenConrols : public engine::Behaviour {
public:
    float curvature = 25, hills = 5, traffic = 10, spoilers = 0, sideProps = 80;
    // Tab shows and hides the panel; hidden, the generator keeps the values last set.
    bool shown = true;
    // Folded, the panel still drives the generator but only a one-line hint is drawn. It starts
    // folded unless the on-screen buttons are pinned on; Tab, or a click on the ride while they
    // are on auto, unfolds it.
    bool folded = true;

    void start() override;
    void update() override;
    void onDraw() override;
};

} // namespace game
