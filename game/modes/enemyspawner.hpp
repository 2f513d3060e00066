#pragma once
// A roadside spawner of the survival ride: on a trigger it may release one city car (two times
// in three), then rests for a minute (3000 physics steps). `enemyspawner2` does nothing.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class enemyspawner : public engine::Behaviour {
public:
    // Template paths of the two cars.
    std::string normalcar, normalcar2;
    int moneskonumero = 0;
    float mytimer = 0;
    int calculate = 0;
    int tiet2 = 0;

    void fixedUpdate() override;
    void spawnnow();
    void enablenow() {}

    const engine::MessageTable* messages() const override;
};

class enemyspawner2 : public engine::Behaviour {};

} // namespace game
