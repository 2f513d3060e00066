#include "game/bike/HudPalette.hpp"

#include "engine/store/Store.hpp"

namespace game {

const HudPalette& HudPalette::standard() {
    // Trick colours as the scene gives them: channels above 1 read as full (cyan, dark red).
    static const HudPalette p{
        engine::Color::green(), engine::Color::red(), {0, 255, 255, 0.5f}, {50, 0, 0, 0.5f}, false};
    return p;
}

const HudPalette& HudPalette::colourBlindSafe() {
    // Blue and orange from the Okabe-Ito set; the missed trick is dark, the waiting one light, so
    // even with no colour vision at all the two differ by brightness.
    static const HudPalette p{engine::Color::rgb8(0, 114, 178), engine::Color::rgb8(230, 159, 0),
                              engine::Color(86 / 255.0f, 180 / 255.0f, 233 / 255.0f, 0.6f),
                              engine::Color(120 / 255.0f, 50 / 255.0f, 0, 0.8f), true};
    return p;
}

const HudPalette& HudPalette::chosen(const engine::Store& prefs) {
    return prefs.getInt(kPaletteKey) == 1 ? colourBlindSafe() : standard();
}

} // namespace game
