#pragma once
// Pins its object at a fixed point and keeps it upright.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class tyontopiste : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> mopo; // "helmet"; not used further
    int ready = 0;

    void start() override;
    void update() override;

private:
    engine::Routine lookForHelmet();
};

} // namespace game
