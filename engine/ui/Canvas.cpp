#include "engine/ui/Canvas.hpp"

#include <cmath>

namespace engine {

float Canvas::scaleFor(int windowWidth, int windowHeight) const {
    if (windowWidth <= 0 || windowHeight <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 1.0f;
    if (expand) return std::fmin(windowWidth / referenceWidth, windowHeight / referenceHeight);
    // Blending on a log scale keeps a 2x wider window and a 2x taller one symmetric.
    float w = std::log2(windowWidth / referenceWidth);
    float h = std::log2(windowHeight / referenceHeight);
    return std::exp2(w + (h - w) * math::clamp01(matchWidthOrHeight));
}

} // namespace engine
