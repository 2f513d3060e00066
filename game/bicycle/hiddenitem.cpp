/*
 * Shows a collectable that spins near the bicycle and can be found once, with the find kept in the
 * store. start() removes an item already found, koskee() records a new find and removes the item,
 * and checkifgo() switches the spin by distance.
 */
#include "game/bicycle/hiddenitem.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "game/bicycle/floatingtext.hpp"

namespace game {

using namespace engine;

void hiddenitem::start() {
    howmanyfound = prefs().getInt("howmanyhiddenfound");
    if (prefs().getInt(foundKey(itemnumber)) == 1) {
        collected_ = true;
        scene().destroy(&object());
        return;
    }
    startRoutine(lookForBike());
    pyorii = 1;
}

Routine hiddenitem::lookForBike() {
    co_await WaitSeconds{1.0f};
    mopo.reset(scene().find("mopo"));
}

void hiddenitem::fixedUpdate() {
    if (pyorii == 1) transform().rotate(Vector3::up(), 1);
}

void hiddenitem::koskee() {
    // The bicycle can touch it again before the end of the frame removes it: once is all.
    if (collected_) return;
    collected_ = true;
    Store& p = prefs();
    p.setInt(foundKey(itemnumber), 1);
    // The total is read again because other items may have been found since start().
    howmanyfound = engine::addSaturating(p.getInt("howmanyhiddenfound"), 1);
    p.setInt("howmanyhiddenfound", howmanyfound);
    floatingText(scene(), coinprefab, {0, -140, 0}, "Hidden item!  " + std::to_string(howmanyfound) + "/10", NAN);
    scene().destroy(&object());
}

void hiddenitem::checkifgo() {
    if (SceneObject* bike = mopo.get())
        distance = Vector3::distance(bike->transform().position(), transform().position());
    else startRoutine(lookForBike());
    // With a positive itemnumber the spin follows the distance on each call; until the bicycle is
    // found, distance keeps its last value.
    if (distance < 800 || itemnumber > 0) pyorii = distance < 800 ? 1 : 0;
}

const MessageTable* hiddenitem::messages() const {
    static const MessageTable t =
        Messages<hiddenitem>().on("koskee", &hiddenitem::koskee).on("checkifgo", &hiddenitem::checkifgo).table;
    return &t;
}

} // namespace game
