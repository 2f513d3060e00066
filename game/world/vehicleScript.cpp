/*
 * Drives lane cars from waypoint to waypoint, and a player's car from the input axes, through the
 * shared `driveAxles`. `start` picks the nearest waypoint of the lane; each `fixedUpdate` first
 * applies the steering and torque worked out in the step before, then works out new ones from the
 * bearing to the target. Coming within 5 of the target calls `scanNext`, which chooses the next
 * one or sets the brake. A lane car destroys itself when its target is gone or the bike is too far
 * away.
 */
#include "game/world/vehicleScript.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

namespace {

void place(WheelCollider* w) {
    if (!w) return;
    Transform* visual = w->transform().getChild(0);
    if (!visual) return;
    Vector3 p;
    Quaternion q;
    w->getWorldPose(p, q);
    visual->setPositionAndRotation(p, q);
}

} // namespace

void driveAxles(std::vector<AxleInfo>& axles, float steering, float motorTorque, float brakeTorque) {
    for (AxleInfo& a : axles) {
        for (WheelCollider* w : {a.leftWheel, a.rightWheel}) {
            if (!w) continue;
            if (a.steering) w->steerAngle = steering;
            // Brake torque goes to driven axles only; an axle with `motor` false rolls freely.
            if (a.motor) {
                w->motorTorque = motorTorque;
                w->brakeTorque = brakeTorque;
            }
            place(w);
        }
    }
}

int vehicleScript::torqueFor(int standard, float steering) {
    // Each whole degree costs 5: from 500, a steering of 12.7 leaves 440. Floor rounds down, so
    // -12.7 counts as 13 and leaves 435.
    int t = standard - std::abs(static_cast<int>(std::floor(steering)) * 5);
    return t < 0 ? 0 : t;
}

float vehicleScript::bearing(const Transform& self, Vector3 target) {
    Vector3 local = self.inverseTransformDirection(target - self.position());
    // x over z makes a target to the right positive: one straight along local +X gives 90.
    return std::atan2(local.x, local.z) * math::Rad2Deg;
}

void vehicleScript::collectWaypoints() {
    // The list keeps its room between scans, so the scans the lane makes as it drives allocate nothing.
    targetsWPList.clear();
    for (auto& o : scene().objects())
        if (!o->destroyed() && o->activeInHierarchy() && o->name == nameWP_GO) targetsWPList.push_back(o.get());
}

void vehicleScript::start() {
    // Any other lane name falls back to the right lane.
    if (nameWP_GO != "laneR1" && nameWP_GO != "laneL1") nameWP_GO = "laneR1";
    motorPower = standardMotorPower;
    mostClosestDist = 150;
    collectWaypoints();
    const Vector3 at = transform().position();
    for (SceneObject* wp : targetsWPList) {
        float d = Vector3::distance(wp->transform().position(), at);
        // Direction does not matter in this first search, unlike in `scanNext`. With no waypoint
        // within 150 the target stays empty, and the first `fixedUpdate` destroys the car.
        if (d < mostClosestDist) {
            mostClosestDist = d;
            mostClosestGO = wp;
        }
    }
    targetWP.reset(mostClosestGO);
    playerDriver.reset(world::findMopo(scene()));
}

void vehicleScript::fixedUpdate() {
    driveAxles(axleInfos, steering, static_cast<float>(motorPower), static_cast<float>(brakePower));
    SceneObject* target = targetWP.get();
    if (!target) {
        scene().destroy(&object());
        return;
    }
    const Vector3 to = target->transform().position();
    dir = transform().inverseTransformDirection(to - transform().position());
    angle = std::atan2(dir.x, dir.z) * math::Rad2Deg;
    // A target at 75 degrees steers at the default limit of 30, and the torque falls from 500 to
    // 350.
    steering = math::clamp(angle, -maxSteeringAngle, maxSteeringAngle);
    motorPower = torqueFor(standardMotorPower, steering);
    if (Vector3::distance(to, transform().position()) < 5) scanNext();
    // Without the bike there is nothing to measure against this step.
    SceneObject* player = playerDriver.get();
    if (!player) return;
    if (Vector3::distance(player->transform().position(), transform().position()) > 200) scene().destroy(&object());
}

void vehicleScript::scanNext() {
    collectWaypoints();
    mostClosestDist = 150;
    mostClosestGO = nullptr;
    const Vector3 at = transform().position();
    for (SceneObject* wp : targetsWPList) {
        const Vector3 p = wp->transform().position();
        float d = Vector3::distance(p, at);
        // The limit of 6 lies above the 5 that triggers the scan, so the waypoint just reached is
        // not chosen again.
        if (d <= 6 || d >= mostClosestDist) continue;
        float b = bearing(transform(), p);
        if (b > -90 && b < 90) {
            mostClosestDist = d;
            mostClosestGO = wp;
        }
    }
    if (mostClosestGO) {
        targetWP.reset(mostClosestGO);
    } else {
        // Nothing ahead: stop here for good.
        standardMotorPower = 0;
        // `brakePower` is not cleared again, and with a standard power of 0 `torqueFor` gives 0 at
        // any angle. The old target is kept, so the car is not destroyed for lacking one.
        brakePower = standardBrakePower;
    }
}

void vehiclePlayerScript::fixedUpdate() {
    const float steer = maxSteeringAngle * math::clamp(input().getAxis("Horizontal"), -1.0f, 1.0f);
    const float torque = maxMotorTorque * math::clamp(input().getAxis("Vertical"), -1.0f, 1.0f);
    driveAxles(axleInfos, steer, torque, 0);
    if (!dustGenerator || dustGenerator->destroyed()) return;
    RaycastHit hit;
    // With no ground hit, or ground without a renderer, the dust stays as it was.
    if (!physics().raycast(dustGenerator->transform().position(), Vector3::down(), hit)) return;
    Transform* t = hit.transform();
    auto* renderer = t ? t->object().getComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    const auto& mats = renderer->materials();
    const bool asphalt = !mats.empty() && mats[0] && mats[0]->name == "road_asphalt_mat (Instance)";
    if (asphalt) {
        dustGenerator->stop();
        return;
    }
    auto* body = object().getComponent<RigidBody>();
    float kmh = body ? body->velocity().magnitude() * 3.6f : 0.0f;
    // Tenths, halves to the even tenth.
    float tenths = std::nearbyint(kmh * 10.0f) / 10.0f;
    // At 10 units a second `kmh` is 36 and the rate 18; without a body the rate is 0.
    dustGenerator->emissionRate = tenths * 0.5f;
    if (!dustGenerator->isPlaying()) dustGenerator->play();
}

} // namespace game
