#include "game/city/LaneTraffic.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/world/vehicleScript.hpp"

namespace game {

using namespace engine;

namespace {
const char* const kLanecars[] = {"city/lanecar0", "city/lanecar1", "city/lanecar2", "city/lanecar3"};
constexpr float kLaneZ[] = {15, 18.5f};
} // namespace

bool LaneTraffic::waypointAt(std::string_view name, float x) {
    for (auto& o : scene().objects())
        if (!o->destroyed() && o->activeInHierarchy() && o->name == name &&
            std::abs(o->transform().position().x - x) < spacing * 0.25f)
            return true;
    return false;
}

void LaneTraffic::fixedUpdate() {
    ++steps_;
    if (steps_ % 10 != 0) return;
    SceneObject* bike = scene().find("mopo");
    if (!bike) return;
    const Vector3 at = bike->transform().position();
    for (int lane = 0; lane < 2; ++lane) {
        auto& list = cars_[lane];
        std::erase_if(list, [](const Ref<SceneObject>& r) { return !r.get(); });
        for (auto& r : list)
            if (Vector3::distance(r->transform().position(), at) > recycleAt) place(r.get(), lane == 0, at.x);
        // One new car a lane at a time, so the lane fills over a few seconds.
        if (steps_ >= everySteps && static_cast<int>(list.size()) < perLane) spawn(lane == 0, at.x);
    }
    if (steps_ >= everySteps) steps_ = 0;
}

void LaneTraffic::place(SceneObject* car, bool right, float bikeX) {
    float want = right ? bikeX + ((made_++ % 2) ? 110.0f : -90.0f) : bikeX + 160.0f;
    float k = std::round((want - origin) / spacing);
    float wp = origin + k * spacing;
    Vector3 at{right ? wp - 4 : wp + 4, 0.2f, kLaneZ[right ? 0 : 1]};
    Quaternion facing = Quaternion::euler(0, right ? 90.0f : -90.0f, 0);
    car->transform().setPositionAndRotation(at, facing);
    if (auto* body = car->getComponent<RigidBody>()) {
        body->setPosition(at);
        body->setRotation(facing);
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    if (auto* v = car->getComponent<vehicleScript>()) {
        // On the road again: driving, and heading for the next waypoint of its lane.
        v->standardMotorPower = 500;
        v->brakePower = 0;
        v->steering = 0;
        v->scanNext();
    }
}

void LaneTraffic::spawn(bool right, float bikeX) {
    // Right-hand cars go with the bike and come in behind it or ahead; the others come towards it.
    float want = right ? bikeX + ((made_ % 2) ? 110.0f : -90.0f) : bikeX + 160.0f;
    float k = std::round((want - origin) / spacing);
    float wp = origin + k * spacing;
    // A few units short of a waypoint of its lane, so that one is the nearest and lies ahead.
    Vector3 at{right ? wp - 4 : wp + 4, 0.2f, kLaneZ[right ? 0 : 1]};
    Quaternion facing = Quaternion::euler(0, right ? 90.0f : -90.0f, 0);
    const char* const lane = right ? "laneR1" : "laneL1";
    const char* const kind = kLanecars[made_++ % 4];
    // Past the ends of its lane a car would stand off the street, with no waypoint ahead, and
    // be gone within a step or two: a car that could never be seen is not built (the next one
    // keeps its paint).
    if (!waypointAt(lane, wp)) return;
    SceneObject* car = scene().instantiate(kind, at, facing);
    if (!car) return;
    if (auto* v = car->getComponent<vehicleScript>()) v->nameWP_GO = lane;
    cars_[right ? 0 : 1].push_back(Ref<SceneObject>(car));
}

} // namespace game
