#pragma once
// The bicycle scenes (by index and name), the bicycles and their rider.
#include "content/common/Scenes.hpp"
#include "content/common/TemplatePaths.hpp"

namespace engine {
class Runtime;
class Scene;
class SceneObject;
class TemplateRegistry;
} // namespace engine

namespace content {

void registerBicycleContent(engine::Runtime& runtime);

// Scene builders, for tests that build them into their own world.
void buildBicycleScene(engine::Scene& scene);
void buildBicycleScene2(engine::Scene& scene);

namespace bicycle {
// The bicycle template: root "rigid_bike" carrying bicycle_code, its wheels, frame, pedals and
// rider. `swingArm` builds the full-suspension frame.
engine::SceneObject* buildBicycle(engine::Scene& scene, bool swingArm);
// The rider "char_anim" on the frame (parent), and the ragdoll template's figure.
engine::SceneObject* buildBicycleRider(engine::Scene& scene, engine::SceneObject* parent, engine::SceneObject* bike);
engine::SceneObject* buildRagdoll(engine::Scene& scene);
void registerBicycleTemplates(engine::TemplateRegistry& templates);
} // namespace bicycle

} // namespace content
