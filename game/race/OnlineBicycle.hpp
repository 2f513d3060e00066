#pragma once
// The online race's part of the local bicycle: the start signal the master sends through every
// bicycle's view, the place on the grid, the release and the finish on "maali".
#include "engine/scene/Component.hpp"

namespace game {

class RaceManager;

class OnlineBicycle : public engine::Behaviour {
public:
    int view = 0;      // this bicycle's networked view
    float omaaika = 0; // seconds from "Go!" to the finish
    bool finished = false;

    void adminkisanappia();
    void startracee(int mynumber);
    void alko1();
    void onTriggerEnter(engine::Collider& other) override;
    const engine::MessageTable* messages() const override;
};

} // namespace game
