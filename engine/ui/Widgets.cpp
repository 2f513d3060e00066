#include "engine/ui/Widgets.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Gui.hpp"

namespace engine {

Vector2 Text::preferredSize(float width) const {
    // A world without a Gui (a bare test scene) has nothing to measure with.
    Gui* g = context().gui;
    if (!g) return {0, 0};
    return g->measureText(text, shownFontSize(), bold, wrap ? width : 0.0f);
}

float Text::shownFontSize() const {
    Gui* g = context().gui;
    if (!g || g->textScale <= 1.0f || text.empty()) return fontSize;
    const UiRect* r = object().getComponent<UiRect>();
    if (!r) return fontSize * g->textScale;
    const Rect& box = r->localRect();
    // A grown text keeps a little of its box free, so neighbours filled edge to edge stay apart.
    float w = (box.width > 0 ? box.width : r->size.x) * 0.94f, h = box.height > 0 ? box.height : r->size.y;
    // From the full scale down in tenths of the base size: the largest that fits wins.
    const float top = fontSize * g->textScale, step = fontSize * 0.1f;
    for (float size = top; size > fontSize + step * 0.5f; size -= step) {
        Vector2 m = g->measureText(text, size, bold, wrap ? w : 0.0f);
        if (m.x <= w + 0.5f && m.y <= h + 0.5f) return size;
    }
    return fontSize;
}

} // namespace engine
