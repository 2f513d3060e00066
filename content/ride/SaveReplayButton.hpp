#pragma once
// The pause menu's "Save replay" button, carrying the behaviour the game reads the request from.
#include "engine/core/Vector.hpp"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content::ride {

// The button under `parent` at `at`.
engine::SceneObject* saveReplayButton(engine::Scene& s, engine::SceneObject* parent, engine::Vector2 at);

} // namespace content::ride
