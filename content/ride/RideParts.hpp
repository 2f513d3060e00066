#pragma once
// The pieces the ride scene is put together from.
#include <string>

namespace engine {
class Input;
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

// The training ride's tutorial on "Canvas": the welcome card the ride waits behind, the first
// hint and the trick list ("tutomenu") that T or its button opens.
void buildTrainingTutorial(engine::Scene& scene);

// "{throttle}" and the like become the keys the player has bound to that action ("Right or D").
std::string withKeys(std::string text, const engine::Input* in);

} // namespace content::ride
