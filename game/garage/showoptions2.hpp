#pragma once
// A menu button of the garage and the ride's pause button: `shownumber` picks what opening and
// closing do. The ride scenes use state 11, pause and resume; the garage's states come with
// the garage.
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class showoptions2 : public engine::Behaviour {
public:
    int shownumber = 1;

    void showopti();
    void hideoptions();
    const engine::MessageTable* messages() const override;

private:
    void pauseRide();
    void resumeRide();
    engine::Vector3 pausedVelocity_, pausedSpin_;
};

} // namespace game
