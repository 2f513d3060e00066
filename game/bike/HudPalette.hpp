#pragma once
// The colours of the ride's state signals: the speed and angle bars (fine / at the limit) and
// the trick buttons (waiting / sequence missed). The standard set is green and red; the
// colour-blind-safe set is blue and orange, which read apart under protanopia, deuteranopia and
// tritanopia alike, and it also puts a word on each limit state so colour is never the only cue.
#include <string_view>

#include "engine/core/Color.hpp"

namespace engine {
class Store;
}

namespace game {

struct HudPalette {
    engine::Color ok, limit;              // a bar's fill: within bounds / at the limit
    engine::Color trickIdle, trickMissed; // the trick buttons
    bool labelled = false;                // the bars say "LIMIT" as well as changing colour

    static const HudPalette& standard();
    static const HudPalette& colourBlindSafe();
    // The one the player chose in the controls panel.
    static const HudPalette& chosen(const engine::Store& prefs);
};

// The store key of the choice: 1 colour-blind safe, anything else the standard colours.
inline constexpr std::string_view kPaletteKey = "display.colourblind";

} // namespace game
