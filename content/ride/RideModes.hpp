#pragma once
// The main ride's mode pieces: "trainingmode" in the test drive ("maa" 3000), the spawner of
// the test-drive bike, the daily event's place and its "timeattacktext".
namespace engine {
class Scene;
class TemplateRegistry;
} // namespace engine

namespace content {

// Call after the ride canvas exists.
void addRideModes(engine::Scene& scene);

// The test-drive bike and the daily event, the templates `addRideModes` places.
void registerRideModeTemplates(engine::TemplateRegistry& templates);

} // namespace content
