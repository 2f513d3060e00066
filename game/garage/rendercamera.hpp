#pragma once
// The garage's bike display on "renderplace": puts the chosen bike on the turntable as
// "mopo33", without its riding parts, and keeps the coin counter.
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"

namespace game {

class rendercamera : public engine::Behaviour {
public:
    int mopo = 0;
    // Bike templates by bike number.
    std::vector<std::string> mopos;
    std::string coinobject = "coins";

    void start() override;
    void activate();
    void disable();
    // The next and the previous bike of the list on the turntable.
    void nextbike();
    void previousbike();
    // Asks the garage to wipe every key of the progress store, which asks the player first.
    void deletee();
    const engine::MessageTable* messages() const override;

    // A bike number as the display can show it: the nearest of the table's.
    int validBike(int n) const;
};

} // namespace game
