#pragma once
// The pedal stick: how far it moved in the last tenth of a second. Circling it faster pedals
// harder (keyboardControls turns the travel into pedalling).
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class pedalgas : public engine::Behaviour {
public:
    float speed = 0;
    engine::Vector3 lastPosition;               // world origin until the first sample
    engine::Transform* rotateympyraa = nullptr; // a dial turned with the stick
    engine::SceneObject* sound1 = nullptr;

    void start() override;
    void polkeenyt();
    const engine::MessageTable* messages() const override;
};

} // namespace game
