#pragma once
// The endless run's distance: the way "mopo" has come, as whole units, shown on "record2" once
// past 10, and the distance record "endlessrecord2a" kept by `tarkastaenkka` (the ride calls it
// when the rider goes down).
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class distanceCounter : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> rider;
    int riderSpeed = 0;
    int passedDistance = 0;
    engine::Vector3 previousPosition;
    float cumulatedDistance = 0;
    int ready = 0;
    float record = 0;
    engine::Ref<engine::SceneObject> record2paikka;

    void start() override;
    void update() override;
    engine::Routine findRider();
    void tarkastaenkka();

    const engine::MessageTable* messages() const override;

private:
    int shown_ = -1;
};

} // namespace game
