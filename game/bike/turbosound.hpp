#pragma once
// Bike 12's turbo: a whistle that climbs while the throttle is held, and a blow-off with a
// backfire when it is let go. On any other bike the object removes itself.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class turbosound : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> kaasupolin; // the bike
    engine::Ref<engine::SceneObject> sound3;     // the one-shot player
    int laskuri = 0;                             // throttle-held steps, 0..100
    float pitch = 0, volume = 0;
    int toimii = 0;
    // The fall and the pause clear this to silence the turbo's logic; resuming sets it again.
    int ready = 0;

    void start() override;
    void fixedUpdate() override;

    void toimiinyt2();
    void resettt();
    const engine::MessageTable* messages() const override;

private:
    engine::Routine findBike();
};

} // namespace game
