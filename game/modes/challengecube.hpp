#pragma once
// A block that removes itself 90 seconds (4500 physics steps) after it has been armed.
#include "engine/scene/Component.hpp"

namespace game {

class challengecube : public engine::Behaviour {
public:
    int destroynow = 0;
    float mytimer = 0;

    void fixedUpdate() override;
};

} // namespace game
