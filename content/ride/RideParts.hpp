#pragma once
// The pieces the ride scene is put together from.
namespace engine {
class Scene;
class SceneObject;
class TemplateRegistry;
} // namespace engine

namespace content::ride {

// Floating texts, the record marker, the loading indicator, tutorial overlays and the explosion.
void registerRideTemplates(engine::TemplateRegistry& templates);

// "Canvas" with the HUD, the controls bound to the camera and the in-ride menus. The camera
// ("Main Camera") and the menu handler ("restart") must exist already.
void buildRideCanvas(engine::Scene& scene, engine::SceneObject* camera, engine::SceneObject* restart);

} // namespace content::ride
