#include "content/city/CityParts.hpp"

#include <cmath>
#include <string>

#include "engine/scene/Scene.hpp"
#include "game/world/vehicleScript.hpp"

namespace content::city {

using namespace engine;

namespace {
const char* const kLanecars[] = {"city/lanecar0", "city/lanecar1", "city/lanecar2", "city/lanecar3"};
constexpr float kLaneZ[] = {15, 18.5f};
} // namespace

void lanetraffic::fixedUpdate() {
    if (++steps_ < everySteps) return;
    steps_ = 0;
    SceneObject* bike = scene().find("mopo");
    if (!bike) return;
    const float x = bike->transform().position().x;
    for (int lane = 0; lane < 2; ++lane) {
        auto& list = cars_[lane];
        std::erase_if(list, [](const Ref<SceneObject>& r) { return !r.get(); });
        // One new car a lane at a time, so the lane fills over a few seconds.
        if (static_cast<int>(list.size()) < perLane) spawn(lane == 0, x);
    }
}

void lanetraffic::spawn(bool right, float bikeX) {
    // Right-hand cars go with the bike and come in behind it or ahead; the others come towards it.
    float want = right ? bikeX + ((made_ % 2) ? 110.0f : -90.0f) : bikeX + 160.0f;
    float k = std::round((want - origin) / spacing);
    float wp = origin + k * spacing;
    // A few units short of a waypoint of its lane, so that one is the nearest and lies ahead.
    Vector3 at{right ? wp - 4 : wp + 4, 0.2f, kLaneZ[right ? 0 : 1]};
    Quaternion facing = Quaternion::euler(0, right ? 90.0f : -90.0f, 0);
    SceneObject* car = scene().instantiate(kLanecars[made_++ % 4], at, facing);
    if (!car) return;
    if (auto* v = car->getComponent<game::vehicleScript>()) v->nameWP_GO = right ? "laneR1" : "laneL1";
    cars_[right ? 0 : 1].push_back(Ref<SceneObject>(car));
}

} // namespace content::city
