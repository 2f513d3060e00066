#include "engine/ui/Canvas.hpp"

#include <cmath>

#include "engine/ui/Gui.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

float Canvas::scaleFor(int windowWidth, int windowHeight) const {
    if (windowWidth <= 0 || windowHeight <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 1.0f;
    // Blending on a log scale keeps a 2x wider window and a 2x taller one symmetric.
    float w = std::log2(windowWidth / referenceWidth);
    float h = std::log2(windowHeight / referenceHeight);
    return std::exp2(w + (h - w) * math::clamp01(matchWidthOrHeight));
}

Vector2 Text::preferredSize(float width) const {
    Gui* g = context().gui;
    if (!g) return {0, 0};
    return g->measureText(text, fontSize, bold, wrap ? width : 0.0f);
}

} // namespace engine
