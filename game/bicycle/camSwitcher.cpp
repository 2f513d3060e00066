/*
 * Eases a camera along behind the bicycle named "mopo", or holds it at the side. start() picks the
 * camera and launches a short delayed lookup of the target; until that sets ready to 1,
 * lateUpdate() only takes the view key. The messages act on the same target, and stopfollowing()
 * freezes the camera by setting ready back to 0.
 */
#include "game/bicycle/camSwitcher.hpp"

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "game/bicycle/controlHub.hpp"

namespace game {

using namespace engine;

void camSwitcher::start() {
    ctrlHub = scene().find("gameScenario");
    if (ctrlHub) outsideControls.reset(ctrlHub->getComponent<controlHub>());
    if (backCamera) {
        backCamera->enabled = true;
        currentCamera = backCamera;
    }
    if (auto* rb = object().getComponent<RigidBody>()) rb->setFreezeRotation(true);
    const int index = scene().index();
    // In scenes 6 to 8 no lookup is started, so cameraTarget and ready must be set from elsewhere
    // before the camera moves.
    if (index >= 6 && index <= 8) return;
    startRoutine(etsiimopo());
}

Routine camSwitcher::etsiimopo() {
    co_await WaitSeconds{0.1f};
    cameraTarget.reset(scene().find("mopo"));
    if (SceneObject* t = cameraTarget.get()) currentTargetAngle = t->transform().eulerAngles().z;
    // Set whether or not the target was found; lateUpdate() tests the target separately.
    ready = 1;
}

void camSwitcher::lateUpdate() {
    Input& in = input();
    if (in.bindings.pressed(in, Action::SideView)) sideView = !sideView;
    SceneObject* target = cameraTarget.get();
    if (ready != 1 || !backCamera || !target) return;
    const float t = time().deltaTime();
    backCamera->enabled = true;
    backCamera->object().setActive(true);
    currentCamera = backCamera;

    // Pedalling widens the view up to 85 degrees; it drifts back to 60.
    float f = backCamera->fieldOfView;
    // A Vertical of 1 adds 20 degrees per second against a drift of 10, so the view goes from 60
    // to 85 in about 2.5 s.
    f += (outsideControls ? outsideControls->Vertical : 0.0f) * 20 * t;
    if (f > 85) f = 85;
    if (f < 50) f = 50;
    if (f < 60) f += 10 * t;
    if (f > 60) f -= 10 * t;
    backCamera->fieldOfView = f;

    Transform& cam = backCamera->transform();
    Transform& tt = target->transform();
    const Vector3 targetEuler = tt.eulerAngles();
    // A 0.02 s frame closes 6 percent of the heading gap and 4 percent of the height gap. The
    // horizontal distance is not eased and stays at dist.
    const float heading = math::lerpAngle(cam.eulerAngles().y, targetEuler.y, 3 * t);
    const float y = math::lerp(cam.position().y, tt.position().y + height, 2 * t);
    Vector3 p = tt.position() - Quaternion::euler(0, heading, 0) * Vector3::forward() * dist;
    p.y = y;
    cam.setPosition(p);
    if (sideView) {
        const Vector3 side = Quaternion::euler(0, heading, 0) * Vector3::right();
        cam.setPosition(tt.position() + side * sideDistance + Vector3{0, 0.6f, 0});
        cam.lookAt(tt.position() + Vector3{0, 0.5f, 0});
        return;
    }
    const float z = targetEuler.z;
    // A tenth of the roll, with its sign: 30 gives 3, and 340 gives -2. At exactly 0 or 180 the
    // last value stays.
    if (z > 0 && z < 180) currentTargetAngle = z / 10;
    else if (z > 180) currentTargetAngle = -(360 - z) / 10;
    cam.setRotation(Quaternion::euler(height * 10, heading, currentTargetAngle));
}

void camSwitcher::sendstarttii() {
    if (SceneObject* t = cameraTarget.get()) t->sendMessage("adminkisanappia");
}

void camSwitcher::targettospawnplace() {
    SceneObject* t = cameraTarget.get();
    SceneObject* place = scene().find("spawnplace");
    if (!t || !place) return;
    t->transform().setPosition(place->transform().position());
    // Both velocities are cleared, or the bicycle would carry its old motion away from the spawn
    // place.
    if (auto* rb = t->getComponent<RigidBody>()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
}

void camSwitcher::stopfollowing() { ready = 0; }

const MessageTable* camSwitcher::messages() const {
    static const MessageTable t = Messages<camSwitcher>()
                                      .on("sendstarttii", &camSwitcher::sendstarttii)
                                      .on("targettospawnplace", &camSwitcher::targettospawnplace)
                                      .on("stopfollowing", &camSwitcher::stopfollowing)
                                      .table;
    return &t;
}

} // namespace game
