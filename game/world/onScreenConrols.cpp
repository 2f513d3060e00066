/*
 * Holds the road settings as floats and copies them, rounded, to the `roadGenerate` beside it.
 * `start` and `update` decide between hidden, folded and open, and `onDraw` acts on that. The copy
 * comes before the sliders are drawn, so a dragged value reaches the generator on the next draw.
 * While the panel is shown, these fields overrule whatever else sets the generator's values.
 */
#include "game/world/onScreenConrols.hpp"

#include <cmath>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/scene/Context.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Gui.hpp"
#include "game/settings/TouchButtons.hpp"
#include "game/world/roadGenerate.hpp"

namespace game {

using namespace engine;

void onScreenConrols::start() { folded = TouchButtons::stored(prefs()) != TouchButtons::kOn; }

void onScreenConrols::update() {
    if (input().getKeyDown(Key::Tab)) {
        // From folded, the first Tab opens the panel, the second hides it and the third shows it
        // open again, since hiding leaves `folded` alone.
        if (shown && folded) folded = false;
        else shown = !shown;
    }
    // One new press from any pointer is enough: once false, `folded` stays false for the rest of
    // the loop. `shown` is not asked, so a press also unfolds a hidden panel.
    if (folded && TouchButtons::stored(prefs()) == TouchButtons::kAuto)
        for (const Pointer& p : input().pointers()) folded = folded && !p.pressedThisFrame;
}

void onScreenConrols::onDraw() {
    // Leaving before the copy is what lets the generator keep its values while hidden.
    if (!shown) return;
    if (auto* road = object().getComponent<roadGenerate>()) {
        // Rounded to the nearest whole number, so 24.6 counts as 25, the same figure the label
        // under the slider shows.
        road->roadHardess = static_cast<int>(std::lround(curvature));
        road->hillsPercentage = static_cast<int>(std::lround(hills));
        road->traffic = static_cast<int>(std::lround(traffic));
        road->spoilers = static_cast<int>(std::lround(spoilers));
        road->sideProps = static_cast<int>(std::lround(sideProps));
    }
    // Nobody sees a world without a window: the values hold, nothing is drawn.
    if (!context().window) return;
    Gui& g = gui();
    const float s = g.canvasScale();
    const float w = static_cast<float>(input().screenWidth());
    if (folded) {
        // Where the panel would stand, one short line says how to bring it.
        LabelStyle hint;
        hint.fontSize = 13 * s;
        hint.alignment = TextAnchor::UpperRight;
        hint.wrap = false;
        // Starting 300 from the right edge and 280 wide, the line ends 20 short of it, all times
        // the canvas scale.
        const Rect at{w - 300 * s, 150 * s, 280 * s, 18 * s};
        // The dark copy, one pixel right and down, is drawn first so that the white text lies over
        // it.
        hint.color = Color(0, 0, 0, 0.7f);
        g.label({at.x + 1, at.y + 1, at.width, at.height}, "Tab: road settings", hint);
        hint.color = Color::white();
        g.label(at, "Tab: road settings", hint);
        return;
    }
    // Pointers to the fields, so the loop writes each slider's result straight back; `names` must
    // keep the same order.
    float* values[] = {&curvature, &hills, &traffic, &spoilers, &sideProps};
    const char* names[] = {"Curvature", "Hills", "Traffic", "Spoilers", "SideProps"};
    // Below the menu buttons of the upper right corner.
    const float left = w - 330 * s, top = 150 * s, step = 64 * s;
    LabelStyle small;
    small.fontSize = 13 * s;
    small.alignment = TextAnchor::UpperCenter;
    small.wrap = false;
    for (int i = 0; i < 5; ++i) {
        const float x = left + step * static_cast<float>(i);
        *values[i] = g.verticalSlider({x + 22 * s, top, 16 * s, 130 * s}, *values[i], 100, 0);
        g.label({x, top + 134 * s, step, 18 * s}, names[i], small);
        g.label({x, top + 152 * s, step, 18 * s}, std::to_string(static_cast<int>(std::lround(*values[i]))), small);
    }
    LabelStyle hint = small;
    hint.fontSize = 12 * s;
    hint.alignment = TextAnchor::UpperRight;
    const Rect at{w - 560 * s, top + 174 * s, 540 * s, 18 * s};
    const char* text = "Use scrolls at upper right corner to change road generation settings in realtime";
    hint.color = Color(0, 0, 0, 0.7f);
    g.label({at.x + 1, at.y + 1, at.width, at.height}, text, hint);
    hint.color = Color::white();
    g.label(at, text, hint);
}

} // namespace game
