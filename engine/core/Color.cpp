/*
 * Packs a colour into 32 bits, red lowest, clamping and rounding each channel.
 */
#include "engine/core/Color.hpp"

namespace engine {

std::uint32_t Color::toRgba8() const {
    auto c = [](float v) { return static_cast<std::uint32_t>(math::clamp01(v) * 255.0f + 0.5f); };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

} // namespace engine
