#pragma once
// Floating texts: a copy of the text template under "Canvas" at a local position.
#include <string>

#include "engine/core/Vector.hpp"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace game {

// The new text's object, or nullptr when the template or "Canvas" is missing. `life` is where
// its step counter starts (below 0 makes it last longer); NaN leaves the template's.
engine::SceneObject* floatingText(engine::Scene& scene, const std::string& path, engine::Vector3 local,
                                  const std::string& text, float life);

} // namespace game
