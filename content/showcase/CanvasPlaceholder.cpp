/*
 * Adds one quad per late update to the overlay's draw list, scaling x and y separately, so a
 * window that isn't 16:9 stretches it.
 */
#include "content/showcase/CanvasPlaceholder.hpp"

#include "engine/input/Input.hpp"

namespace content {

void CanvasPlaceholder::lateUpdate() {
    engine::DrawList2D* overlay = context().overlay;
    if (!overlay) return;
    float sx = input().screenWidth() / 1280.0f, sy = input().screenHeight() / 720.0f;
    engine::Quad2D q;
    q.rect = {rect.x * sx, rect.y * sy, rect.width * sx, rect.height * sy};
    q.color = color;
    overlay->add(q);
}

} // namespace content
