#include "game/bike/BikeCamera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"

namespace game {

using namespace engine;

void BikeCamera::start() {
    startRoutine(findparts());
    maa = prefs().getInt("maa");
}

Routine BikeCamera::findparts() {
    co_await WaitSeconds{1.0f};
    target.reset(scene().find("mopo"));
    BikerMan.reset(scene().find("Player"));
    bikeScript.reset(target ? target->getComponent<BikeControl>() : nullptr);
    co_await WaitSeconds{0.1f};
}

// Serves the trick buttons when no bike script is bound: the press itself is lost, but a new
// search starts.
void BikeCamera::lookupAgain() { startRoutine(findparts()); }

float BikeCamera::shakeFor(float fallSpeed, float cap) {
    // A drop of about half a metre (3 m/s) is riding, not landing.
    if (fallSpeed <= 3.0f) return 0.0f;
    return std::min(cap, (fallSpeed - 3.0f) * 0.025f);
}

void BikeCamera::kick(float metres) {
    metres = std::clamp(metres, 0.0f, framing.shakeCap);
    if (metres <= shake) return;
    shakeStart_ = shake = metres;
    shakeAge_ = 0;
}

Vector3 BikeCamera::shakeOffset() const {
    if (shake <= 0) return {};
    // Two unrelated wobbles a few times a second: a jolt, not a sway. The size of the offset never
    // passes `shake`, which only falls.
    float t = shakeAge_;
    float x = std::sin(t * 47.0f + 0.3f), y = std::sin(t * 61.0f + 1.7f);
    float n = std::sqrt(x * x + y * y);
    if (n > 1) x /= n, y /= n;
    return Vector3{x * 0.4f, y, 0} * shake;
}

void BikeCamera::watchLanding(float dt) {
    BikeControl* b = bikeScript.get();
    if (!b || !myRigidbody) return;
    if (!b->drive().grounded) {
        airTime_ += dt;
        fallSpeed_ = std::max(0.0f, -myRigidbody->velocity().y);
        return;
    }
    // A bump in the road leaves the wheels for a moment; only a real flight ends in a landing.
    if (airTime_ > 0.15f) kick(shakeFor(fallSpeed_, framing.shakeCap));
    airTime_ = 0;
    fallSpeed_ = 0;
}

void BikeCamera::followCrash(float dt) {
    SceneObject* rider = BikerMan.get();
    if (!rider) return;
    // From beside the rider and a little above, wherever the fall throws him: closing on that place
    // and turning to him smoothly, so the view never jumps and never loses him.
    // The view rests a little ahead of him, as it did on the bike, which keeps him left of the end
    // window.
    Vector3 r = rider->transform().position();
    Vector3 focus = r + Vector3{framing.side * 0.25f, 0, 0};
    Vector3 want{focus.x, r.y + framing.height * 0.8f, r.z - framing.side};
    float k = 1.0f - std::exp(-framing.crashFollow * dt);
    Vector3 p = Vector3::lerp(transform().position(), want, k);
    transform().setPosition(p);
    Vector3 look = focus - p;
    if (look.sqrMagnitude() > 1e-6f)
        transform().setRotation(Quaternion::slerp(transform().rotation(), Quaternion::lookRotation(look.normalized()),
                                                  1.0f - std::exp(-4.0f * dt)));
}

void BikeCamera::update() {
    SceneObject* bike = target.get();
    if (!bike) return;
    bikeScript.reset(bike->getComponent<BikeControl>());
    myRigidbody = bike->getComponent<RigidBody>();
    restTime = math::moveTowards(restTime, 0.0f, time().deltaTime());
    BikeControl* b = bikeScript.get();
    if (Text* t = bikeUI.speedText.get(); t && b) t->text = std::to_string(static_cast<int>(b->drive().speed));
    if (!rotationKept_) {
        rideRotation_ = transform().rotation();
        rotationKept_ = true;
    }
    const float dt = time().deltaTime();
    if (shake > 0) {
        shakeAge_ += dt;
        float left = 1.0f - shakeAge_ / framing.shakeTime;
        shake = left > 0 ? shakeStart_ * left * left : 0.0f;
    }
    if (b && b->live.crash) {
        followCrash(dt);
        if (SceneObject* helmet = scene().find("helmet"))
            if (auto* r = helmet->getComponent<MeshRenderer>()) r->enabled = true;
        return;
    }
    watchLanding(dt);
    // Back on the bike after a fall: the view turns back to the road.
    if (Quaternion now = transform().rotation(); now != rideRotation_)
        transform().setRotation(Quaternion::angle(now, rideRotation_) < 0.05f
                                    ? rideRotation_
                                    : Quaternion::slerp(now, rideRotation_, 1.0f - std::exp(-5.0f * dt)));
    Vector3 p = bike->transform().position();
    if (maa == 1000) {
        transform().setPosition(Vector3{p.x - xarvo, p.y + yarvo, p.z - zarvo} + shakeOffset());
        return;
    }
    // The framing eases toward the speed so that a gear change or a bump never jerks the view.
    float wanted = b ? math::clamp01(b->drive().speed / framing.fullSpeed) : 0.0f;
    speedShare = math::lerp(speedShare, wanted, 1.0f - std::exp(-framing.settle * dt));
    if (!lens_) lens_ = object().getComponent<Camera>();
    float fov = math::lerp(framing.fovAtRest, framing.fovAtSpeed, speedShare);
    const float aspect = 16.0f / 9.0f;
    if (lens_) lens_->fieldOfView = fov;
    float halfWidth = framing.side * std::tan(fov * 0.5f * math::Deg2Rad) * aspect;
    float ahead = halfWidth * math::lerp(framing.aheadAtRest, framing.aheadAtSpeed, speedShare);
    transform().setPosition(Vector3{p.x + ahead, p.y + framing.height, p.z - framing.side} + shakeOffset());
}

void BikeCamera::BikeAccelForward(float amount) {
    if (auto* b = bikeScript.get()) b->input.accelFwd = amount;
}
void BikeCamera::BikeAccelBack(float amount) {
    if (auto* b = bikeScript.get()) b->input.accelBack = amount;
}
void BikeCamera::BikeShift(int shifting) {
    if (auto* b = bikeScript.get()) b->input.shift = shifting != 0;
}
void BikeCamera::BikeShift2(int shifting2) {
    if (auto* b = bikeScript.get()) b->input.shift2 = shifting2 != 0;
}
void BikeCamera::gearupp() {
    if (auto* b = bikeScript.get()) b->ShiftUp();
}
void BikeCamera::geardownn() {
    if (auto* b = bikeScript.get()) b->ShiftDown();
}
void BikeCamera::checkpauke() {
    if (camshaftmaara != 5) return;
    if (auto* b = bikeScript.get()) b->call("paukkuu");
}
void BikeCamera::BikeStunt() {
    if (auto* b = bikeScript.get()) b->call("createstunt");
    else lookupAgain();
}
void BikeCamera::BikeStuntnew(const std::string& numbers) {
    if (auto* b = bikeScript.get()) b->call("createstuntnew", numbers);
    else lookupAgain();
}

void BikeCamera::RestBike() {
    if (restTime != 0.0f) return;
    // Upright along the track, never turned to the camera: the bike may only run along its road.
    BikeControl* b = bikeScript.get();
    if (b && b->resetUpright()) restTime = 2;
}

const MessageTable* BikeCamera::messages() const {
    static const MessageTable t = Messages<BikeCamera>()
                                      .on("BikeAccelForward", &BikeCamera::BikeAccelForward)
                                      .on("BikeAccelBack", &BikeCamera::BikeAccelBack)
                                      .on("BikeShift", &BikeCamera::BikeShift)
                                      .on("BikeShift2", &BikeCamera::BikeShift2)
                                      .on("gearupp", &BikeCamera::gearupp)
                                      .on("geardownn", &BikeCamera::geardownn)
                                      .on("checkpauke", &BikeCamera::checkpauke)
                                      .on("BikeStunt", &BikeCamera::BikeStunt)
                                      .on("BikeStuntnew", &BikeCamera::BikeStuntnew)
                                      .on("RestBike", &BikeCamera::RestBike)
                                      .table;
    return &t;
}

} // namespace game
