#pragma once
// The helmet: chosen in the rider menu ("helmet", one for the player, not per bike) and put on
// the rider in every ride by the bike's set-up, which calls loadracehelmet on "savehelmetbutton".
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class savehelmet : public engine::Behaviour {
public:
    int helmet = 0;
    // Helmet h wears entry h of each; set by the scene.
    std::vector<engine::MaterialPtr> helmets, visors;
    engine::MaterialPtr selectedhelmet, selectedvisor;

    void start() override;
    void selecthelmet(int helmis);
    void loadmenuhelmet();
    void loadracehelmet();
    // Puts the stored helmet on the rider under `bike` (the head's shape and materials); a
    // helmet worn before comes off. False when there is no such helmet or rider.
    bool dress(engine::SceneObject* bike);

    const engine::MessageTable* messages() const override;

private:
    void tintButtons();
};

} // namespace game
