/*
 * Looks up the rider a second after the start, then compares distances each frame and hands a far
 * object to its generator, or destroys it when it has none.
 */
#include "game/world/roadDestruction.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "game/world/roadGenerate.hpp"

namespace game {

using namespace engine;

void roadDestruction::start() { startRoutine(findPlayer()); }

Routine roadDestruction::findPlayer() {
    co_await WaitSeconds{1.0f};
    const auto& all = scene().objects();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (*it && !(*it)->destroyed() && (*it)->name == "mopo") {
            playerDriver.reset(it->get());
            break;
        }
    // An object parked during that second must stay idle; the rider is kept, so the generator can
    // set ready when placing it.
    ready = parked ? 0 : 1;
}

void roadDestruction::update() {
    if (ready != 1) return;
    SceneObject* rider = playerDriver.get();
    if (!rider) return;
    if (Vector3::distance(transform().position(), rider->transform().position()) <= destroyInMeters) return;
    if (roadGenerate* g = owner.get()) g->recycle(object());
    else scene().destroy(&object());
}

} // namespace game
