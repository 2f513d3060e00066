#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace game {

// Keeps lane traffic round the bike. A lane car removes itself once 200 from the bike, so before
// it gets that far it is taken off the road and put back on its lane near the bike, and a lane
// that runs short gets a new car: after the first seconds the traffic is the same cars going round.
class LaneTraffic : public engine::Behaviour {
public:
    float spacing = 15; // of the lane waypoints, which start at `origin`
    float origin = 0;
    int perLane = 2;
    int everySteps = 100; // a new car on a short lane at most this often
    float recycleAt = 170;
    void fixedUpdate() override;

private:
    void place(engine::SceneObject* car, bool right, engine::Vector3 bike);
    void spawn(bool right, engine::Vector3 bike);
    // Whether a car of `lane` put at `at`, short of its waypoint at `wp`, would stay on the road.
    bool canStand(std::string_view lane, float wp, engine::Vector3 at, engine::Vector3 bike);
    // Whether the lane `name` has its waypoint at `x` (one of those `spacing` apart from `origin`).
    bool waypointAt(std::string_view name, float x);
    std::array<std::vector<engine::Ref<engine::SceneObject>>, 2> cars_;
    int steps_ = 0;
    int made_ = 0;
};

} // namespace game
