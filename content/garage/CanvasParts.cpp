/*
 * Wraps the engine's ui builders in the garage's look and ties buttons to menu states. Label and
 * button restyle what the ui call returns, and stateButton builds on button. keepOffsetWhenOpened
 * works on a finished panel and leaves one without a UiRect as it is.
 */
#include "content/garage/CanvasParts.hpp"

#include <algorithm>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/showoptions2.hpp"

namespace content::garage {

using namespace engine;

Text* label(Scene& s, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string text, float font,
            TextAnchor align, Color color) {
    Text* t = ui::text(s, std::move(name), parent, pos, size, std::move(text), font, align);
    t->color = color;
    return t;
}

Button* button(Scene& s, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string text,
               Color color, float font) {
    Button* b = ui::button(s, std::move(name), parent, pos, size, std::move(text), color);
    if (Transform* t = b->object().transform().find("Text"))
        if (auto* tx = t->object().getComponent<Text>()) {
            tx->color = Color::white();
            tx->bold = true;
            // A height of 50 gives 21; from about 62 up the cap of 26 holds.
            tx->fontSize = font > 0 ? font : std::min(26.0f, size.y * 0.42f);
        }
    return b;
}

Button* stateButton(Scene& s, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string text,
                    int number, bool close, Color color) {
    Button* b = button(s, std::move(name), parent, pos, size, std::move(text), color);
    b->object().addComponent<game::showoptions2>()->shownumber = number;
    b->onClick.addCall(&b->object(), close ? "hideoptions" : "showopti");
    return b;
}

void keepOffsetWhenOpened(SceneObject& panel, const Place& place) {
    auto* r = panel.getComponent<UiRect>();
    if (!r || place.size.x <= 0 || place.size.y <= 0) return;
    // With y offset -30 and height 600 the pivot is 0.55, so at position 0 the rect's centre lies
    // 0.05 * 600 = 30 lower. The test above keeps a zero size out of the division.
    r->pivot = {0.5f - place.pos.x / place.size.x, 0.5f - place.pos.y / place.size.y};
}

} // namespace content::garage
