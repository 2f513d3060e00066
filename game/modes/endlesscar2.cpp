#include "game/modes/endlesscar2.hpp"

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

void endlesscar2::start() {
    mybody = object().getComponent<Rigidbody>();
    mopo1 = prefs().getInt("mopo");
    maxspeed = topSpeed(isbike, mopo1);
    transform().setParent(nullptr, true);
    startRoutine(lookup());
    invokeRepeating("Updateposition", 0.2f, 1.0f);
}

Routine endlesscar2::lookup() {
    co_await WaitSeconds{0.2f};
    mopo.reset(world::findMopo(scene()));
    ready = 1;
}

void endlesscar2::update() {
    if (mybody) speed = mybody->velocity().magnitude() * 2.7f;
}

void endlesscar2::fixedUpdate() {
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
        ready = 0;
        startRoutine(lookup());
        return;
    }
    const float bx = bike->transform().position().x, x = transform().position().x;
    distancetomopo = bx - x;
    if (bx - x > (isbike == 1 ? 300.0f : 50.0f) || bx < x - 2000) scene().destroy(&object());
}

void endlesscar2::onCollisionEnter(const Collision& c) {
    if (ready != 1 || c.tag() == "Street") return;
    if (c.transform().position().x > transform().position().x || c.transform().root().object().name == "mopo") {
        ready = 0;
        tormas = 1;
        startRoutine(lookup());
    }
}

const MessageTable* endlesscar2::messages() const {
    static const MessageTable table = Messages<endlesscar2>().on("Updateposition", &endlesscar2::Updateposition).table;
    return &table;
}

} // namespace game
