#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// On "gameScenario": once the counted distance passes `placeAt`, the finish gate is put once at
// the end of the road as it stands (it is then a little ahead of the rider).
class gatesCreator : public engine::Behaviour {
public:
    const char* finishGates = "endless/finishgate";
    int placeAt = 800;
    int placed = 0;
    void update() override;
};

} // namespace game
