#pragma once
// On every endless-road tile and on what stands on it: once the rider ("mopo", the last one when
// there are several) is farther than `destroyInMeters`, the object goes with its children.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class roadDestruction : public engine::Behaviour {
public:
    float destroyInMeters = 300;
    engine::Ref<engine::SceneObject> playerDriver;
    int ready = 0;

    void start() override;
    void update() override;
    engine::Routine findPlayer();
};

} // namespace game
