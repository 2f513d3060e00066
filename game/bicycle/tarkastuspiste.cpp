/*
 * Looks up "mopo" after 0.4 seconds, then checks each frame whether the bike has left this marker
 * behind along X. The marker's parent is what moves, carrying the marker along, so the test turns
 * false again.
 */
#include "game/bicycle/tarkastuspiste.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void tarkastuspiste::start() { startRoutine(lookForBike()); }

Routine tarkastuspiste::lookForBike() {
    co_await WaitSeconds{0.4f};
    mopo.reset(scene().find("mopo"));
    ready = 1;
}

void tarkastuspiste::update() {
    SceneObject* bike = mopo.get();
    if (ready != 1 || !bike) return;
    // With the marker at x = 100 the piece leaps once the bike passes x = 300, which puts the
    // marker at 1299.
    if (transform().position().x < bike->transform().position().x - behind)
        if (Transform* piece = transform().parent()) {
            Vector3 p = piece->position();
            piece->setPosition({p.x + leap, p.y, p.z});
        }
}

} // namespace game
