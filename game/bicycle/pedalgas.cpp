/*
 * A repeating sample compares the stick's position with the last one, turns the dial by half the
 * distance and stops the sound when nothing moved.
 */
#include "game/bicycle/pedalgas.hpp"

#include "engine/scene/Scene.hpp"
#include "game/bicycle/cyclesound.hpp"

namespace game {

using namespace engine;

void pedalgas::start() {
    sound1 = scene().find("sound1");
    // Sets lastPosition; the speed it yields is replaced by the next sample 0.1 s later.
    polkeenyt();
    repeatEvery("polkeenyt", 0.1f, 0.1f);
}

void pedalgas::polkeenyt() {
    const Vector3 now = transform().position();
    speed = Vector3::distance(now, lastPosition);
    lastPosition = now;
    if (rotateympyraa) rotateympyraa->rotate(Vector3::forward(), 0.5f * speed);
    if (speed == 0 && sound1)
        if (auto* s = sound1->getComponent<cyclesound>()) s->stopall();
}

const MessageTable* pedalgas::messages() const {
    static const MessageTable t = Messages<pedalgas>().on("polkeenyt", &pedalgas::polkeenyt).table;
    return &t;
}

} // namespace game
