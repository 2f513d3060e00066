#include "game/settings/fadeIn.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"
#include "engine/scene/Time.hpp"
#include "engine/ui/Gui.hpp"

namespace game {

using namespace engine;

void fadeIn::onDraw() {
    if (!fadeTexture) fadeTexture = std::make_shared<Image>(1, 1, Color::black());
    // The screen's own clock: a ride that starts stopped (an overlay waiting for OK, the pause)
    // must still come up out of black.
    alpha = std::clamp(alpha + fadeSpeed * static_cast<float>(fadeDir) * time().unscaledDeltaTime(), 0.0f, 1.0f);
    if (alpha <= 0) return;
    const int before = gui().depth;
    gui().depth = drawDepth;
    gui().drawTexture({0, 0, static_cast<float>(input().screenWidth()), static_cast<float>(input().screenHeight())},
                      fadeTexture.get(), Color(0, 0, 0, alpha));
    gui().depth = before;
}

} // namespace game
