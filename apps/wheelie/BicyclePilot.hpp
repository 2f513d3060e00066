#pragma once
// Scripted riding for the bicycle, through the keys a desktop player uses: `pedal` sprints
// down the path keeping to its middle; `bikewheelie` pedals up to speed and holds wheelies of
// 30 to 45 degrees, landing each after a few seconds so that it is paid.
#include <string>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace game {
class bicycle_code;
}

namespace wheelie {

enum class BicyclePlan { Pedal, BikeWheelie };

bool bicyclePlanFromName(const std::string& name, BicyclePlan& out);

class BicyclePilot : public engine::Behaviour {
public:
    BicyclePlan plan = BicyclePlan::Pedal;

    // What the ride did, for the report.
    float maxSpeed = 0;
    float maxWheelie = 0;
    float distance = 0;   // metres ridden
    bool crashed = false; // the rider came off or the ride ended in a game over
    int stunts = 0;       // pushes the stunts gave the bicycle
    float wheelieRecord = 0;

    void fixedUpdate() override;

private:
    void steerToPath(game::bicycle_code& b);
    void wheelie(game::bicycle_code& b);
    void release();
    engine::Ref<game::bicycle_code> bike_;
    bool seen_ = false;
    bool up_ = true;
    int phase_ = 0; // steps into the current wheelie cycle
    engine::Vector3 last_;
};

} // namespace wheelie
