/*
 * Turns world positions into places on the map. Each "check" message copies the rider's heading
 * and position to the arrow and the finish's position to a second mark, scaled by multiplier and
 * shifted by the two offsets. A routine sets ready one second after the start; check itself does
 * not wait for it.
 */
#include "game/world/Minimap.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void minimap::start() { startRoutine(wait()); }

Routine minimap::wait() {
    co_await WaitSeconds{1.0f};
    ready = 1;
}

// An empty Ref is looked up again by name, so while nothing is found the search repeats on every
// call.
SceneObject* minimap::named(Ref<SceneObject>& ref, const char* name) {
    if (!ref) ref.reset(scene().find(name));
    return ref.get();
}

void minimap::check() {
    SceneObject* rider = named(rider_, "mopo");
    SceneObject* arrow = named(arrow_, "mylocation");
    if (!rider || !arrow) return;
    arrow->transform().setLocalEulerAngles({0, 0, -90 - rider->transform().localEulerAngles().y});
    const Vector3 at = rider->transform().position();
    minimapx = at.x;
    minimapy = -at.z;
    // With no finish found, minimapx2 and minimapy2 keep their last values and the mark is placed
    // from those.
    if (SceneObject* finish = named(finish_, "maali")) {
        minimapx2 = finish->transform().position().x;
        minimapy2 = -finish->transform().position().z;
    }
    // The axes swap: negated world z runs along the map's x, world x along its y. With the
    // defaults, a rider at x 200, z -300 lands at (300 / 10 - 10, 200 / 10 - 10) = (20, 10).
    arrow->transform().setLocalPosition({minimapy / multiplier - plusminus, minimapx / multiplier - plusminus2, 0});
    if (SceneObject* mark = named(mark_, "mylocation2"))
        mark->transform().setLocalPosition(
            {minimapy2 / multiplier - plusminus, minimapx2 / multiplier - plusminus2, 0});
}

const MessageTable* minimap::messages() const {
    static const MessageTable table = Messages<minimap>().on("check", &minimap::check).table;
    return &table;
}

} // namespace game
