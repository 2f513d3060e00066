#pragma once
// The cars dropped in at "carplace" by a switch.
#include <string>

#include "game/world/PigsDropIn.hpp"

namespace game {

class tunneliin : public sikalaan {
public:
    std::string autot;
    void hitnow();
    const engine::MessageTable* messages() const override;
};

} // namespace game
