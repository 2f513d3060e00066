/*
 * Smooths the frame time in update() and draws it in onDraw(). The smoothing also runs while
 * hidden, so the figure has already settled when toggle() shows it.
 */
#include "game/settings/FPSDisplay.hpp"

#include <cmath>
#include <cstdio>

#include "engine/input/Input.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Gui.hpp"

namespace game {

using namespace engine;

void FPSDisplay::start() { visible = prefs().getInt("showfps") == 1; }

// Moves a tenth of the way to the newest frame: from 0.020 s, a frame of 0.030 s gives 0.021 s.
// Unscaled time keeps the reading going while the time scale is 0.
void FPSDisplay::update() { deltaTime += (time().unscaledDeltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::label() const {
    char buf[64];
    // deltaTime is 0 until the first update; this gives 0 fps instead of a division by zero.
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, std::round(fps));
    return buf;
}

void FPSDisplay::onDraw() {
    if (!visible) return;
    const int w = input().screenWidth(), h = input().screenHeight();
    LabelStyle style;
    style.color = Color::red();
    // Whole-number division before the cast: a height of 720 gives 36.
    style.fontSize = static_cast<float>(h * 2 / 40);
    style.alignment = TextAnchor::UpperLeft;
    gui().label({0, static_cast<float>(h / 3), static_cast<float>(w), static_cast<float>(h * 2 / 100)}, label(), style);
}

void FPSDisplay::toggle() {
    visible = !visible;
    prefs().setInt("showfps", visible ? 1 : 0);
}

const MessageTable* FPSDisplay::messages() const {
    static const MessageTable t = Messages<FPSDisplay>().on("toggle", &FPSDisplay::toggle).table;
    return &t;
}

} // namespace game
