/*
 * Places another rider's bicycle each frame from the states received for its view, at a moment
 * delayMs in the past. It blends the two states around that moment, runs on from the last one when
 * no newer has come, or holds the earliest when all are newer.
 */
#include "game/race/RaceBicycle.hpp"

#include <algorithm>
#include <chrono>

#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/Services.hpp"
#include "game/race/RoomAccess.hpp"
#include "game/race/rooms/RoomClient.hpp"

namespace game {

using namespace engine;

void RaceBicycle::start() {
    // Kinematic, so that physics does not pull against the poses update sets.
    if (auto* body = object().getComponent<RigidBody>()) body->setKinematic(true);
}

void RaceBicycle::update() {
    net::RoomClient* rooms = roomsOf(*this);
    const auto* states = rooms ? rooms->states(view) : nullptr;
    if (!states || states->empty()) return;
    using namespace std::chrono;
    // Received times are on the steady clock, like the client's stamps.
    double now = static_cast<double>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    double at = now - delayMs;
    const net::NetState* before = nullptr;
    const net::NetState* after = nullptr;
    // Relies on the states being ordered oldest first.
    for (auto& s : *states) {
        if (s.receivedMs <= at) before = &s;
        else if (!after) after = &s;
    }
    Vector3 p;
    Quaternion q;
    if (before && after) {
        // With states at 1000 and 1050 ms and a drawn moment of 1030, t is 0.6.
        float t = static_cast<float>((at - before->receivedMs) /
                                     std::max<double>(1.0, after->receivedMs - before->receivedMs));
        p = Vector3::lerp(before->position, after->position, t);
        q = Quaternion::slerp(before->rotation, after->rotation, t);
    } else if (before) {
        float ahead = static_cast<float>(std::min<double>(at - before->receivedMs, extrapolateMs)) / 1000.0f;
        p = before->position + before->velocity * ahead;
        q = before->rotation;
    } else {
        p = after->position;
        q = after->rotation;
    }
    object().transform().setPositionAndRotation(p, q);
}

} // namespace game
