#pragma once
// The options of a world that runs with nobody looking.
#include "engine/app/Runtime.hpp"

namespace wheelie {

// A world nobody sees: null backends, no frame records for the null renderer, no canvas drawing,
// no bones posed. `wheelie --headless`, the ghost's world and the benches start from it.
inline engine::RuntimeOptions unwatched() {
    engine::RuntimeOptions o;
    o.headless = true;
    o.render.headlessStats = false;
    o.gui.draw = false;
    o.anim.poseUnseen = false;
    return o;
}

} // namespace wheelie
