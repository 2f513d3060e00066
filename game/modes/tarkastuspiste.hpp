#pragma once
// A marker on a road piece: once the bike is 200 past it, the piece leaps 1199 ahead, so a few
// pieces make a road without end.
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class tarkastuspiste : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> mopo;
    engine::SceneObject* reflection = nullptr; // not used
    int ready = 0;
    float leap = 1199;
    float behind = 200;
    // The way the road runs: along x, unless its scene lays the road another way.
    engine::Vector3 along{1, 0, 0};

    void start() override;
    void update() override;

private:
    engine::Routine lookForBike();
};

} // namespace game
