#include "game/garage/WindowDimmer.hpp"

#include <algorithm>

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

SceneObject* WindowDimmer::topWindow() const {
    Transform* parent = transform().parent();
    if (!parent) return nullptr;
    SceneObject* top = nullptr;
    // Later children draw over earlier ones.
    for (Transform* t : parent->children()) {
        SceneObject& o = t->object();
        if (!o.activeSelf() || std::find(windows.begin(), windows.end(), o.name) == windows.end()) continue;
        // A closed window is parked thousands of pixels off the canvas.
        const Vector3 p = t->localPosition();
        if (p.x > 5000 || p.x < -5000 || p.y > 5000 || p.y < -5000) continue;
        top = &o;
    }
    return top;
}

void WindowDimmer::lateUpdate() {
    SceneObject* top = topWindow();
    if ((top != nullptr) != windowOpen_) {
        if (!homeonlytag.empty())
            for (auto& o : scene().objects())
                if (!o->destroyed() && o->compareTag(homeonlytag) && o->activeSelf() == (top != nullptr))
                    o->setActive(top == nullptr);
        windowOpen_ = top != nullptr;
    }
    Transform* shade = &transform();
    if (!top) {
        // Parked rather than switched off: a behaviour that is off runs no update to come back.
        if (shade->localPosition().x < 5000) shade->setLocalPosition({9990, 0, 0});
        return;
    }
    if (shade->localPosition().x != 0 || shade->localPosition().y != 0) shade->setLocalPosition({0, 0, 0});
    const int below = top->transform().siblingIndex();
    const int now = shade->siblingIndex();
    // Taking the shade out first shifts the windows after it down by one.
    if (now != below - 1) shade->setSiblingIndex(now < below ? below - 1 : below);
}

} // namespace game
