#include "game/bicycle/PedalStick.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Time.hpp"
#include "engine/ui/Canvas.hpp"

namespace game {

using namespace engine;

void PedalStick::update() {
    Input& in = input();
    float travel = 0;
    // The mouse: a press on the ring takes the stick, which then follows the pointer round it.
    if (ring && ring->laidOut()) {
        const Rect& r = ring->screenRect();
        const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        const Vector2 mouse = in.mousePosition();
        if (const Pointer* p = in.pointer(0); p && p->pressedThisFrame && r.contains(mouse.x, mouse.y)) dragging = true;
        if (!in.mouseButton()) dragging = false;
        if (dragging) {
            const Vector2 d = mouse - centre;
            // Screen y runs down; the canvas's up.
            if (d.magnitude() > 2) angle = std::atan2(-d.y, d.x) * math::Rad2Deg;
        }
    }
    if (!dragging) {
        const bool key = in.bindings.held(in, Action::Pedal);
        const bool sprint = in.bindings.held(in, Action::Sprint);
        if (key) travel = sprint ? sprintTravel : steadyTravel;
        travel = std::max(travel, in.getAxisRaw(GamepadAxis::RightTrigger) * triggerTravel);
        // Travel along the ring turns into degrees round it.
        angle -= travel * time().deltaTime() / radius * math::Rad2Deg;
        angle = math::repeat(angle, 360);
    }
    const float a = angle * math::Deg2Rad;
    transform().setLocalPosition({std::cos(a) * radius, std::sin(a) * radius, 0});
}

} // namespace game
