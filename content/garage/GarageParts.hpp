#pragma once
// The pieces the garage scene is built from.
#include "content/garage/GarageLayout.hpp"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content::garage {

// The room, the turntable, the camera on its pivot and the light.
void buildRoom(engine::Scene& scene);
// The canvas with every panel; returns it.
engine::SceneObject* buildGarageCanvas(engine::Scene& scene, engine::SceneObject* renderplace,
                                       engine::SceneObject* garage);

} // namespace content::garage
