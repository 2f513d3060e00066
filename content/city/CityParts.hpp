#pragma once
// The city's own small behaviours and templates.
#include <array>
#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {
class TemplateRegistry;
}

namespace content::city {

// Keeps lane traffic round the bike: lane cars drive off and remove themselves 200 from the
// bike, so new ones are put on each lane a little ahead of the bike whenever a lane runs short.
class lanetraffic : public engine::Behaviour {
public:
    float spacing = 15;   // of the lane waypoints, which start at `origin`
    float origin = 0;
    int perLane = 2;
    int everySteps = 100;
    void fixedUpdate() override;

private:
    void spawn(bool right, float bikeX);
    std::array<std::vector<engine::Ref<engine::SceneObject>>, 2> cars_;
    int steps_ = 0;
    int made_ = 0;
};

// "city/lanecar0" … "city/lanecar3".
void registerCityTemplates(engine::TemplateRegistry& templates);

} // namespace content::city
