/*
 * Moves a car by a fixed distance per physics step while `ready` is 1. `findparts` sets that flag
 * a second after it is started, and a lost bike or a knock clears it and starts the wait again. A
 * check repeated every second destroys the car once the bike has passed. `challengecar2` shares
 * the start and the check but has its own step and ignores collisions.
 */
#include "game/modes/challengecar.hpp"

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"

namespace game {

using namespace engine;

float challengecar::laneStep(int kaista) { return kaista == 0 ? -0.7f : kaista == 1 ? -0.45f : -0.4f; }

void challengecar::start() {
    // Slows the first kind on level 8: lane 0 then moves -0.7 + 0.2 = -0.5 a step.
    if (!second() && prefs().getInt("maa") == 8) minus = 0.2f;
    mopo1 = prefs().getInt("mopo");
    // It drives in world space, whatever it was placed under.
    transform().setParent(nullptr, true);
    startRoutine(findparts());
    repeatEvery("Updateposition", 1.0f, 1.0f);
}

void challengecar2::start() { challengecar::start(); }

Routine challengecar::findparts() {
    co_await WaitSeconds{1.0f};
    mopo.reset(scene().find("mopo"));
    // Set even when no bike was found; the next `Updateposition` then clears it and starts another
    // look-up.
    ready = 1;
}

void challengecar::spinWheels() {
    Transform* model = transform().getChild(0);
    if (!model) return;
    for (int i = 1; i <= 4; ++i)
        if (Transform* w = model->getChild(i)) w->rotate(Vector3{-15, 0, 0});
}

void challengecar::fixedUpdate() {
    if (ready != 1) return;
    transform().translate(Vector3{minus + laneStep(kaista), 0, 0});
    spinWheels();
}

void challengecar2::fixedUpdate() {
    if (ready == 1) transform().translate(Vector3{-0.3f, 0, 0});
    spinWheels();
}

void challengecar::Updateposition() {
    if (ready != 1) return;
    SceneObject* bike = mopo.get();
    if (!bike) {
        // Lost the bike: stop and look again in a second.
        ready = 0;
        startRoutine(findparts());
        return;
    }
    // A car at Z 50 goes once the bike is beyond 60.
    if (bike->transform().position().z > transform().position().z + 10) scene().destroy(&object());
}

void challengecar::onCollisionEnter(const Collision& c) {
    // Contacts during the wait are ignored, so one knock with several contacts starts only one
    // `findparts`.
    if (ready != 1 || c.tag() == "Street") return;
    // Something behind the car along Z does not stop it, unless it is the bike.
    if (c.transform().position().z > transform().position().z || c.name() == "mopo") {
        ready = 0;
        startRoutine(findparts());
    }
}

const MessageTable* challengecar::messages() const {
    static const MessageTable table =
        Messages<challengecar>().on("Updateposition", &challengecar::Updateposition).table;
    return &table;
}

} // namespace game
