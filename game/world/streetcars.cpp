/*
 * Moves cars by hand along X and puts those that have dropped out of reach back near the bike.
 * car, car2 and car2b hold still until findparts has waited a second, looked the bike up and set
 * `ready`. Movement then runs per frame or per physics step, while the distance checks of car2,
 * car2b and animcar run as repeating messages, found by name through the messages() tables.
 * animcar leaves its travel to its animator, which it switches on and off by distance.
 */
#include "game/world/streetcars.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

void StreetCarBase::start() { startRoutine(findparts()); }

Routine StreetCarBase::findparts() {
    co_await WaitSeconds{1.0f};
    mopo.reset(world::findMopo(scene()));
    // Set even when findMopo gives null, so the methods that use the bike test both.
    ready = 1;
}

void car::update() {
    SceneObject* player = mopo.get();
    if (ready != 1 || !player) return;
    Vector3 at = transform().position();
    float px = player->transform().position().x;
    // With the car at 100 and the bike at 121 it lands at 471; y and z are kept.
    if (px > at.x + 20) transform().setPosition({px + 350, at.y, at.z});
    transform().translate(Vector3{25 * time().deltaTime(), 0, 0});
}

void car2::start() {
    mopo1 = prefs().getInt("mopo");
    StreetCarBase::start();
    repeatEvery("Updateposition", 1.0f, 1.0f);
}

void car2::fixedUpdate() {
    if (ready != 1) return;
    transform().translate(Vector3{stepFor(mopo1), 0, 0});
    if (Transform* body = transform().getChild(0))
        for (int i : {4, 1, 2, 3})
            if (Transform* w = body->getChild(i)) w->rotate(Vector3{-5, 0, 0});
}

void car2::Updateposition() {
    SceneObject* player = mopo.get();
    if (ready != 1 || !player) return;
    Vector3 at = transform().position();
    float px = player->transform().position().x;
    // With the bike at 100 and the car at 151 it lands at -250.
    if (px < at.x - 50) transform().setPosition({px - 350, at.y, at.z});
}

void car2b::Updateposition() {
    SceneObject* player = mopo.get();
    if (ready != 1 || !player) return;
    Vector3 at = transform().position();
    float px = player->transform().position().x;
    if (px > at.x + 50) transform().setPosition({px + 350, at.y, at.z});
}

const MessageTable* car2::messages() const {
    // The pointer names a virtual method, so this table also reaches car2b's override.
    static const MessageTable table = Messages<car2>().on("Updateposition", &car2::Updateposition).table;
    return &table;
}

void animcar::start() {
    repeatEvery("checkifgo", 2.0f, 3.0f);
    animator = object().getComponent<Animator>();
    if (animator) {
        AnimatorStateInfo now = animator->getCurrentStateInfo(0);
        if (!now.name.empty()) animator->play(now.name, 0, animationstartposition);
    }
    startRoutine(findparts());
}

Routine animcar::findparts() {
    co_await WaitSeconds{0.7f};
    mopo.reset(world::findMopo(scene()));
}

Routine animcar::findparts2() {
    // Stops checkifgo and fixedUpdate until the new lookup is in.
    ready2 = 0;
    isgoing = 0;
    co_await WaitSeconds{1.7f};
    mopo.reset(world::findMopo(scene()));
    ready2 = 1;
}

void animcar::startfindparts2() { startRoutine(findparts2()); }

void animcar::checkifgo() {
    if (ready2 != 1 || !object().activeInHierarchy()) return;
    // Without a bike distancee keeps its last value, 0 at first, which counts as near.
    if (SceneObject* player = mopo.get())
        distancee = Vector3::distance(transform().position(), player->transform().position());
    else startRoutine(findparts());
    const bool near = distancee < 150;
    if (animator) animator->setEnabled(near);
    isgoing = near ? 1 : 0;
}

void animcar::fixedUpdate() {
    if (ready2 == 1 && object().activeInHierarchy()) world::spinChildren(&transform(), 1, 4, {-5, 0, 0});
}

const MessageTable* animcar::messages() const {
    static const MessageTable table =
        Messages<animcar>().on("checkifgo", &animcar::checkifgo).on("findparts2", &animcar::startfindparts2).table;
    return &table;
}

void animcarnew::fixedUpdate() { world::spinChildren(&transform(), 1, 4, {5, 0, 0}); }

} // namespace game
