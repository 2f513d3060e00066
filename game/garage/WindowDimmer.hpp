#pragma once
// The shade under the garage's top window: the windows stack (the bike list over the level
// grid over the level window, a question over settings), and only the top one should read as
// live. Each frame the shade sits right below the top open window among `windows`, dimming and
// blocking everything under it; with none open it is off. It is the object it lives on.
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"

namespace game {

class WindowDimmer : public engine::Behaviour {
public:
    // The windows that stack, by name; all are children of the shade's parent.
    std::vector<std::string> windows;
    // What belongs to the home screen only and stays out of the way while a window is open
    // (the chase banner), by tag.
    std::string homeonlytag;

    void lateUpdate() override;
    // The open window the shade lies under; null when none is open.
    engine::SceneObject* topWindow() const;

private:
    bool windowOpen_ = false;
};

} // namespace game
