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

bool LaneTraffic::canStand(std::string_view lane, float wp, Vector3 at, Vector3 bike) {
    // Within the distance at which a lane car takes itself away (vehicleScript).
    return Vector3::distance(at, bike) < 200 && waypointAt(lane, wp);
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
        // A car that waits off the road (its lane ended where it was due) is tried again each time.
        for (auto& r : list)
            if (!r->activeSelf() || Vector3::distance(r->transform().position(), at) > recycleAt)
                place(r.get(), lane == 0, at);
        // One new car a lane at a time, so the lane fills over a few seconds.
        if (steps_ >= everySteps && static_cast<int>(list.size()) < perLane) spawn(lane == 0, at);
    }
    if (steps_ >= everySteps) steps_ = 0;
}

void LaneTraffic::place(SceneObject* car, bool right, Vector3 bike) {
    const float bikeX = bike.x;
    float want = right ? bikeX + ((made_++ % 2) ? 110.0f : -90.0f) : bikeX + 160.0f;
    float k = std::round((want - origin) / spacing);
    float wp = origin + k * spacing;
    Vector3 at{right ? wp - 4 : wp + 4, 0.2f, kLaneZ[right ? 0 : 1]};
    // Past the end of its lane, or out of the bike's reach (a bike fallen off the world), the car
    // would take itself away at once: it waits, inactive, instead of being built again later.
    if (!canStand(right ? "laneR1" : "laneL1", wp, at, bike)) {
        car->setActive(false);
        return;
    }
    car->setActive(true);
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

void LaneTraffic::spawn(bool right, Vector3 bike) {
    const float bikeX = bike.x;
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
    // out of the bike's reach it would go at once: a car that could never be seen is not built
    // (the next one keeps its paint).
    if (!canStand(lane, wp, at, bike)) return;
    SceneObject* car = scene().instantiate(kind, at, facing);
    if (!car) return;
    if (auto* v = car->getComponent<vehicleScript>()) v->nameWP_GO = lane;
    cars_[right ? 0 : 1].push_back(Ref<SceneObject>(car));
}

} // namespace game
