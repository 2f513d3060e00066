/*
 * Works out the scale from the store, steps it and hands it to the renderer. The store is only
 * read here, so a caller saves a new step itself.
 */
#include "game/settings/RenderScale.hpp"

#include <algorithm>

#include "engine/render/Renderer.hpp"
#include "engine/scene/Context.hpp"
#include "engine/store/Store.hpp"

namespace game::renderscale {

int current(engine::Store& prefs) {
    // A stored 20 is read as 50.
    if (prefs.hasKey(kKey)) return std::clamp(prefs.getInt(kKey), kMin, kMax);
    return prefs.getInt("shadow") == 1 ? kHighDefault : kLowDefault;
}

int next(int percent) {
    // Takes the first step strictly above: 60 and 70 both give 75, and 100 wraps to 50.
    for (int s : kSteps)
        if (s > percent) return s;
    return kSteps[0];
}

void apply(engine::Context& ctx, int percent) {
    if (ctx.renderer) ctx.renderer->settings.renderScale = std::clamp(percent, kMin, kMax);
}

std::string label(int percent) { return "Render scale:\n" + std::to_string(std::clamp(percent, kMin, kMax)) + " %"; }

} // namespace game::renderscale
