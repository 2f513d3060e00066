#pragma once
// The look-up most world behaviours share: the ridden bike is the scene object "mopo".
#include <string_view>

#include "engine/scene/Scene.hpp"

namespace game::world {

inline engine::SceneObject* findMopo(engine::Scene& scene) { return scene.find("mopo"); }

// Turns children `first` to `last` of `parent` by `euler` degrees about their own axes: the
// wheels of the cheap scripted cars.
inline void spinChildren(engine::Transform* parent, int first, int last, engine::Vector3 euler) {
    if (!parent) return;
    for (int i = first; i <= last; ++i)
        if (engine::Transform* c = parent->getChild(i)) c->rotate(euler);
}

} // namespace game::world
