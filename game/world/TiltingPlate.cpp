/*
 * A one-way tilt: the "kaantyy" message starts it, each physics step adds a degree, and at the end
 * angle liikkunut is set so that later messages do nothing.
 */
#include "game/world/TiltingPlate.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void ridiglaatta::kaantyy() {
    if (liikkunut == 0) liikkuu = 1;
}

void ridiglaatta::fixedUpdate() {
    if (liikkuu != 1) return;
    const float x = transform().localEulerAngles().x;
    // A reading above 300 counts as still short of the end, for a plate that starts tilted back:
    // with loppukulma 10, one at 355 turns on through 0 and stops at the first reading of 10 or
    // more.
    if (x < loppukulma || x > 300) {
        transform().rotate(Vector3{1, 0, 0});
    } else {
        liikkuu = 0;
        liikkunut = 1;
    }
}

const MessageTable* ridiglaatta::messages() const {
    static const MessageTable table = Messages<ridiglaatta>().on("kaantyy", &ridiglaatta::kaantyy).table;
    return &table;
}

} // namespace game
