/*
 * A rack waits in `fixedUpdate` after `kaantyy`, while the message `kaantyy2` breaks it at once; a
 * crane acts on `kaantyy` directly. Both hand their parts to `breakLoose`, which detaches them so
 * that they outlast the object they hung on. `liikkunut` lets the break happen once, however often
 * the messages come.
 */
#include "game/world/hajoavateline.hpp"

#include <array>

#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/world/TemplatePool.hpp"
#include "game/world/coinprefab.hpp"

namespace game {

using namespace engine;

void breakLoose(SceneObject& part, float push, float mytime) {
    auto* body = part.getComponent<RigidBody>();
    if (!body) body = part.addComponent<RigidBody>();
    if (push != 0) body->addRelativeForce({push, 0, 0});
    // With the default `maxtime` of 50, a start of -300 keeps the part for 351 steps and -500 for
    // 551.
    part.addComponent<coinprefab>()->mytime = mytime;
    part.transform().setParent(nullptr, true);
}

void hajoavateline::kaantyy() { laskee = 1; }

void hajoavateline::fixedUpdate() {
    if (laskee != 1) return;
    mytimer += 1;
    // The count goes up before the test, so the break comes on step 41 after `kaantyy`.
    if (mytimer > 40 && liikkunut == 0) kaantyy2();
}

void hajoavateline::kaantyy2() {
    if (liikkunut == 1) return;
    liikkunut = 1;
    // Taken first: each part let go renumbers those after it.
    std::array<SceneObject*, 4> parts{};
    for (int i = 1; i <= 4; ++i)
        if (Transform* c = transform().getChild(i)) parts[i - 1] = &c->object();
    for (SceneObject* p : parts)
        if (p) breakLoose(*p, 1, -300);

    auto* frame = object().getComponent<RigidBody>();
    if (!frame) frame = object().addComponent<RigidBody>();
    frame->setAngularDrag(1);
    frame->setDrag(1);
    frame->setMass(10);
    frame->addRelativeTorque({0, -0.01f, 0});

    if (object().name.find("oilteline") != std::string::npos) {
        // With children 1 to 4 gone, the former child 5 now stands at index 1. Both are looked up
        // before either is let go, since freeing child 0 would shift the other.
        SceneObject* first = transform().getChild(0) ? &transform().getChild(0)->object() : nullptr;
        SceneObject* second = transform().getChild(1) ? &transform().getChild(1)->object() : nullptr;
        if (first) breakLoose(*first, -60, -500);
        if (second) breakLoose(*second, 60, -500);
    } else {
        // An empty path only skips the debris; the sound message is still sent.
        if (!brokenwood.empty()) world::make(scene(), brokenwood, transform().position());
        if (SceneObject* s = scene().find("sound1")) s->sendMessage("soitapuu");
    }
    scene().destroy(&object());
}

const MessageTable* hajoavateline::messages() const {
    static const MessageTable table =
        Messages<hajoavateline>().on("kaantyy", &hajoavateline::kaantyy).on("kaantyy2", &hajoavateline::kaantyy2).table;
    return &table;
}

void nosturi::kaantyy() {
    if (liikkunut == 1) return;
    liikkunut = 1;
    Transform* arm = transform().getChild(0);
    Transform* load = transform().getChild(1);
    // A push of 0 adds no force, so the load gets just its body and its clean-up counter.
    if (load) breakLoose(load->object(), 0, -300);
    if (arm) scene().destroy(&arm->object());
}

const MessageTable* nosturi::messages() const {
    static const MessageTable table = Messages<nosturi>().on("kaantyy", &nosturi::kaantyy).table;
    return &table;
}

} // namespace game
