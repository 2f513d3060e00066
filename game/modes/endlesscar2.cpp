#include "game/modes/endlesscar2.hpp"

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/world/findmopo.hpp"
#include "game/world/roadGenerate.hpp"

namespace game {

using namespace engine;

void endlesscar2::start() {
    mybody = object().getComponent<RigidBody>();
    mopo1 = prefs().getInt("mopo");
    maxspeed = topSpeed(isbike, mopo1);
    transform().setParent(nullptr, true);
    if (SceneObject* g = scene().find("roadGenerator")) pool_.reset(g->getComponent<roadGenerate>());
    // One the generator made to wait in its pool stays parked until it is driven.
    if (parked_) park();
    else lookupAfter(0.2f);
    repeatEvery("Updateposition", 0.2f, 1.0f);
}

void endlesscar2::lookupAfter(float seconds) {
    ready = 0;
    lookupIn_ = seconds;
}

void endlesscar2::update() {
    if (lookupIn_ >= 0) {
        lookupIn_ -= time().deltaTime();
        if (lookupIn_ <= 0) {
            lookupIn_ = -1;
            mopo.reset(world::findMopo(scene()));
            ready = 1;
        }
    }
    if (mybody) speed = mybody->velocity().magnitude() * 2.7f;
}

void endlesscar2::fixedUpdate() {
    if (parked_) {
        // The push of the step it was parked in still comes through once: it is taken back.
        if (mybody) mybody->setVelocity({}), mybody->setAngularVelocity({});
        return;
    }
    if (ready != 1) return;
    if (mybody && speed < maxspeed) mybody->addRelativeForce(Vector3{force, 0, 0});
    // The wheels turn about the axle, which for a vehicle along X is its Z.
    Transform* root = &transform();
    if (isbike == 1) world::spinChildren(root, 0, 1, {0, 0, -15});
    else if (Transform* model = root->getChild(0))
        for (int i : {4, 1, 2, 3})
            if (Transform* w = model->getChild(i)) w->rotate(Vector3{0, 0, -15});
}

void endlesscar2::Updateposition() {
    if (ready != 1) return;
    SceneObject* bike = mopo.get();
    if (!bike) {
        lookupAfter(0.2f);
        return;
    }
    const float bx = bike->transform().position().x, x = transform().position().x;
    distancetomopo = bx - x;
    if (bx - x > (isbike == 1 ? 300.0f : 50.0f) || bx < x - 2000) {
        if (roadGenerate* g = pool_.get()) g->parkVehicle(object());
        else scene().destroy(&object());
    }
}

void endlesscar2::park() {
    parked_ = true;
    ready = 0;
    lookupIn_ = -1;
    speed = 0;
    // Still and out of every contact while it waits (the generator moves it far off the road):
    // asleep it costs the step nothing, and it stays in the physics world (leaving and coming
    // back would build it anew each time).
    if (mybody) mybody->sleep();
}

void endlesscar2::Respawn() {
    parked_ = false;
    tormas = 0;
    distancetomopo = 0;
    if (mybody) { // from rest
        mybody->wakeUp();
        mybody->setVelocity({});
        mybody->setAngularVelocity({});
    }
    lookupAfter(0.2f);
}

void endlesscar2::onCollisionEnter(const Collision& c) {
    if (ready != 1 || c.tag() == "Street") return;
    if (c.transform().position().x > transform().position().x || c.transform().root().object().name == "mopo") {
        tormas = 1;
        lookupAfter(0.2f);
    }
}

const MessageTable* endlesscar2::messages() const {
    static const MessageTable table = Messages<endlesscar2>()
                                          .on("Updateposition", &endlesscar2::Updateposition)
                                          .on("Respawn", &endlesscar2::Respawn)
                                          .on("park", &endlesscar2::park)
                                          .table;
    return &table;
}

} // namespace game
