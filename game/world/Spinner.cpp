/*
 * Turns the object every frame, in one of two modes chosen by degreesPerSecond.
 */
#include "game/world/Spinner.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"

namespace game {

using namespace engine;

void pyorii::update() {
    if (degreesPerSecond > 0) {
        // Unscaled time keeps this turn going while the time scale is 0. A suunta of 111 turns the
        // positive way, other values the negative.
        const float sign = suunta == 111 ? 1.0f : -1.0f;
        transform().rotate(Vector3::up(), sign * degreesPerSecond * time().unscaledDeltaTime(), Space::World);
        return;
    }
    // Here suunta picks the axis and the turn is a fixed number of degrees per frame.
    if (suunta == 0) transform().rotate(Vector3{0, 0, -1});
    else if (suunta == 11) transform().rotate(Vector3{15, 0, 0});
    else transform().rotate(Vector3{0, 1, 0});
}

} // namespace game
