#pragma once
// The bicycle scenes (by index and name), the bicycles and their rider, and the pieces of the
// main ride the bicycle work adds: the trick training, the test-drive bike and the daily event.
namespace engine {
class Runtime;
class Scene;
class SceneObject;
class TemplateRegistry;
} // namespace engine

namespace content {

namespace bicyclepaths {
// "bicycles/mopo" + number: 0 the hardtail, 1 the full suspension with its swing arm.
inline constexpr const char* bicyclePrefix = "bicycles/mopo";
inline constexpr int bicycleCount = 2;
inline constexpr const char* ragdoll = "bicycles/char_ragDoll";
// The test-drive motorbike the garage's test-drive button rides.
inline constexpr const char* testDriveBike = "freestylemopot/mopo14";
inline constexpr const char* testDrivePrefix = "freestylemopot/mopo";
inline constexpr int testDriveNumber = 14;
inline constexpr const char* dailyEvent = "modes/dailyevent";
// The first-start hints of the bicycle scenes: two lines, wide and short, above the rider.
inline constexpr const char* hint = "bicycles/hint";
} // namespace bicyclepaths

// The two bicycle maps: the park and the hills.
inline constexpr int kBicycleScene = 15;
inline constexpr int kBicycleScene2 = 16;

void registerBicycleContent(engine::Runtime& runtime);

// Scene builders, for tests that build them into their own world.
void buildBicycleScene(engine::Scene& scene);
void buildBicycleScene2(engine::Scene& scene);

// The main ride's additions: "trainingmode" in the test drive ("maa" 3000), the
// spawner of the test-drive bike, the daily event's place and its "timeattacktext". Call after
// the ride canvas exists.
void addRideModes(engine::Scene& scene);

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
