/*
 * Finds the bike 0.4 s after the start, then compares marker and bike along one direction each
 * frame and moves the marker's parent, not the marker itself.
 */
#include "game/modes/tarkastuspiste.hpp"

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
    // With the default values a marker at x 100 waits until the bike is past 300, then lands at
    // 1299 with its piece.
    if (Vector3::dot(transform().position(), along) < Vector3::dot(bike->transform().position(), along) - behind)
        if (Transform* piece = transform().parent()) piece->setPosition(piece->position() + along * leap);
}

} // namespace game
