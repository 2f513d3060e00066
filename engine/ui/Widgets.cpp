#include "engine/ui/Widgets.hpp"

#include "engine/ui/Gui.hpp"

namespace engine {

Vector2 Text::preferredSize(float width) const {
    // A world without a Gui (a bare test scene) has nothing to measure with.
    Gui* g = context().gui;
    if (!g) return {0, 0};
    return g->measureText(text, fontSize, bold, wrap ? width : 0.0f);
}

} // namespace engine
