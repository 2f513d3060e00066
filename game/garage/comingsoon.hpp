#pragma once
// A mode whose ride is still being built: its button leads to a scene that says so, and that
// scene's button (or Escape) leads back to the garage.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class comingsoon : public engine::Behaviour {
public:
    std::string scenename = "comingsoon";
    // Stored as "maa" before the load when 0 or more: the level a mode's ride starts on.
    int maa = -1;
    // On the mode's button in the garage.
    void go();
    // In the coming-soon scene.
    void back();
    void update() override;
    bool inGarage() const;
    const engine::MessageTable* messages() const override;
};

} // namespace game
