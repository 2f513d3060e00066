#pragma once
// Survival: the clock runs from the start of the ride, hostile cars waiting in the queue leave
// one about every second from four starting places in turn, every wrecked car lets more come
// (more the longer the ride has gone on), and the longest survival is kept.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class survival : public engine::Behaviour {
public:
    float mytimer = 0;
    float ennatys = 0;
    engine::Ref<engine::SceneObject> laptime;
    // Template paths of the four hostile cars.
    std::string tyhmaauto1, tyhmaauto2, tyhmaauto3, tyhmaauto4;
    int noww = 0;
    int randomm = 0;
    int autotjonos = 0;
    float autolaskuri = 0;
    int moneskoauto = 0;

    void start() override;
    void fixedUpdate() override;
    void teeauto();
    void hajoo();
    void kuolee();

    const engine::MessageTable* messages() const override;

    // Cars a wreck adds to the queue once `sent` cars have gone out.
    static int carsPerWreck(int sent) { return sent <= 20 ? 1 : sent <= 50 ? 2 : sent <= 100 ? 3 : 4; }
};

} // namespace game
